// The rebuild of the year's batch movements from the opening stock and the documents.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/BatchStock.h"

namespace {

using maintenance::ReprocBatchStock;

class ReprocessBatches : public ReprocessTest {
protected:
    void AddMovement(int docId, double qty)
    {
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty) values ((select max(PrdEntDetId) + 1 from "
                                      "PrdEntDet), ?, 1, 1, ?, 1, ?, 0, '2025-06-10', ?, 1, ?)"),
                       {BatchOf(azit, QStringLiteral("B7")), kStore, docId, qty, qty});
    }

    QString Movements()
    {
        return Rows(year(), QStringLiteral("select PrdEntId, GdnId, DocId, SPId, SPDetId, SF1Id, SF2Id, PrdQty, BasQty, "
                                           "Rate1, Rate2 from PrdEntDet order by DocId, SPId, SPDetId"));
    }
};

// The documents' movements come back as their saves wrote them: the purchase's in its line's
// godown with its own rates, the sale's with the batch's rates; a shortage and a transfer stay.
TEST_F(ReprocessBatches, DocumentsMovementsComeBackAsTheirSavesWroteThem)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    ASSERT_GT(SaveB7Sale(5), 0);
    AddMovement(100, 1);
    AddMovement(191, 2);
    const QString saved = Movements();
    const QString batches = Rows(year(), QStringLiteral("select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt"));
    EXPECT_EQ(Rows(year(), QStringLiteral("select GdnId, Rate1, Rate2 from PrdEntDet where DocId = 93")), "2,8.5,10");

    year().Execute(QStringLiteral("delete from PrdEntDet where DocId in (92, 93)"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const lib::Result<maintenance::BatchStockRun> done = ReprocBatchStock();
        ASSERT_OK(done);
        EXPECT_EQ(done.value().movements, 2);
        EXPECT_EQ(done.value().differing, 0);
        EXPECT_EQ(Movements(), saved);
        EXPECT_EQ(Rows(year(), QStringLiteral("select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt")), batches);
    }
}

// An opening row of a batch number the product has takes that batch, typed without its expiry
// or with it in any form: no second batch of the number; its movement is dated the year's
// first day. A row of another expiry is another batch.
TEST_F(ReprocessBatches, OpeningStockOfABatchNumberTheProductHasTakesThatBatch)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    struct Case {
        const char* expiry;
        int batchesAfter;
        const char* batchExpiry;
    } cases[] = {{"", 1, "31/Mar/2027"},
                 {"31/Mar/2027", 1, "31/Mar/2027"},
                 {"2027-03-31", 1, "31/Mar/2027"},
                 {"30/Apr/2027", 2, "30/Apr/2027"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry);
        year().Execute(QStringLiteral("delete from OpStk"));
        year().Execute(QStringLiteral("delete from PrdEnt where RgPgNo <> '31/Mar/2027'"));
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, "
                                      "PrdExt1, PrdExt2, Qty, UnitId, Rate, BasQty, BasRate, RefId, Rate1, Rate2, Rate3) "
                                      "values (1, 1, 1, 1, 1, 99, 1, ?, ' b7 ', ?, 10, 1, 7, 10, 7, 1, 7.5, 9, 12)"),
                       {azit, QString::fromLatin1(c.expiry)});
        ASSERT_OK(ReprocBatchStock());
        EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from PrdEnt where PrdId = ?"), {azit}),
                  QString::number(c.batchesAfter));
        EXPECT_EQ(Rows(year(), QStringLiteral("select e.RgPgNo, d.DocDate, d.PrdQty, d.Rate1, d.Rate2 from PrdEntDet d "
                                              "join PrdEnt e on e.PrdEntId = d.PrdEntId where d.DocId = 99")),
                  QStringLiteral("%1,2025-04-01,10,7.5,9").arg(QLatin1String(c.batchExpiry)));
    }
}

} // namespace
