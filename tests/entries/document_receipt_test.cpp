// The batch of a receipt line written through the document writer: the batch made or found
// inside the save, and the rates its inward movement gives it, as the batch's readers see them.

#include "entries/document/DocLines.h"
#include "lib/BatchRates.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

namespace receipt {

// One purchase line as typed: the expiry is free text in several date forms, and `rates` lists the
// MRP, rate 1 and rate 2 per strip, in that order.
struct Received {
    const char* batch;
    const char* expiry;
    double strips;
    double rate;   // per strip
    ReceiptRates rates;
};

class ReceiptBatch : public SalesDb {
protected:
    // A purchase of product 1 in strips, one line per receipt, written in one company save.
    std::optional<lib::Refusal> Purchase(int docNo, const std::vector<Received>& lines, bool failAfter = false)
    {
        lib::CompanySaveRun run;
        run.busyId = [] { return std::int64_t(0); };
        // Batches, movements and the document are all written through the connection of this one
        // run, so a failure in it takes back the batches as well.
        run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
            TradeDoc doc;
            doc.stamp = DocStamp::Current(lib::doc::kPurchase, kDate, QString(), docNo, 1, 1);
            doc.sf1 = SF1Row{};
            int srNo = 0;
            for (const Received& r : lines) {
                TradeDocLine line;
                // The stock line and the bill line carry the same number, product, quantity, unit
                // and rate, so each is set on both together.
                line.det.srNo = line.sf2.srNo = ++srNo;
                line.det.prdId = line.sf2.prdId = 1;
                line.det.qty = line.sf2.qty = r.strips;
                line.det.unitId = line.sf2.unitId = kStrip;
                line.det.rate = line.sf2.rate = r.rate;
                // The movement is kept in the product's first unit as well as in strips: 2 strips
                // at 50 become 20 tablets at 5.
                const FirstUnit first = ToFirstUnit(cn, 1, 1, kStrip, r.strips, r.rate);
                // The batch is made or found before WriteTradeDoc runs, because the movement
                // stored with the line must already name it.
                line.batch = InwardBatchMove(cn, doc.stamp,
                                             {1, QString::fromLatin1(r.batch), QString::fromLatin1(r.expiry)}, kStrip,
                                             r.strips, r.rate, first, r.rates);
                doc.lines.push_back(line);
            }
            TradeDocKeys keys;
            if (auto refused = WriteTradeDoc(cn, doc, keys))
                return refused;
            // The document's rows are already written when this statement fails, so the run has a
            // batch and a document to undo.
            if (failAfter)
                cn.Execute(QStringLiteral("insert into NoSuchTable values (1)"));   // a later step fails
            return std::nullopt;
        };
        return lib::RunCompanySave(run);
    }

    double Rate(std::int32_t prdEntId, std::int32_t which, std::int16_t unitId)
    {
        return lib::GetBatchRateOrThrow(1, 1, prdEntId, kDate, unitId, 1, 1, which);
    }
    // Gives 0 when no batch has exactly this number, which is how the failed save is told from a
    // stored one.
    std::int32_t BatchId(const char* no)
    {
        auto rs = year().OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = ?"),
                                       {QString::fromLatin1(no)});
        return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
    }

    static inline const QDate kDate = QDate(2010, 6, 1);
};

TEST_F(ReceiptBatch, ThePurchaseLineMakesItsBatchAndGivesItItsRates)
{
    ASSERT_FALSE(Purchase(1, {{"B2", "2013-06-30", 2, 50, {80, 60, 70}}}));
    const std::int32_t b2 = BatchId("B2");
    ASSERT_GT(b2, 0);
    // The expiry typed as 2013-06-30 is stored in the day/month name/year form.
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select RgPgNo from PrdEnt where PrdEntId = ?"), {b2})[0].toString(),
              QStringLiteral("30/Jun/2013"));

    struct Case {
        std::int32_t which;
        double perStrip;
    } cases[] = {{lib::kBatchPrdRate, 50}, {lib::kBatchMRPRate, 80}, {lib::kBatchRate1, 60}, {lib::kBatchRate2, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_DOUBLE_EQ(Rate(b2, c.which, kStrip), c.perStrip);
        // A strip holds 10 tablets, so the MRP of 80 a strip must read as 8 a tablet.
        EXPECT_DOUBLE_EQ(Rate(b2, c.which, kTab), c.perStrip / 10);
    }
    auto moved = year().OpenRecordset(QStringLiteral("select DocId, BasQty, BasRate, SPId > 0 from PrdEntDet where "
                                                     "PrdEntId = ?"),
                                      {b2});
    ASSERT_FALSE(moved.EOF_());
    EXPECT_EQ(moved[0].toInt(), lib::doc::kPurchase);
    EXPECT_DOUBLE_EQ(moved[1].toDouble(), 20);   // tablets
    EXPECT_DOUBLE_EQ(moved[2].toDouble(), 5);
    EXPECT_TRUE(moved[3].toBool());
}

TEST_F(ReceiptBatch, ABatchReceivedAgainIsTheSameBatch)
{
    // Two lines of one purchase and a later purchase, typed differently, and B1 of the fixture.
    ASSERT_FALSE(Purchase(1, {{"B2", "30/06/2013", 1, 50, {}}, {" b2", "2013-06-30", 1, 50, {}}}));
    // Case, outer spaces and the form of the date must not make a new batch: " b2" and "B2 " both
    // find B2, and "b1" with 31/12/2012 finds the fixture's B1.
    ASSERT_FALSE(Purchase(2, {{"B2 ", "30/Jun/2013", 1, 55, {}}, {"b1", "31/12/2012", 1, 40, {}}}));
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 2);
    // B2 has one movement for each of its three receipt lines, two from the first purchase and one
    // from the second; B1 has the fixture's own and one more.
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntId = %1").arg(BatchId("B2"))), 3);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntId = %1").arg(batch)), 2);
}

TEST_F(ReceiptBatch, ASaveThatFailsLeavesNoBatch)
{
    EXPECT_TRUE(Purchase(1, {{"B2", "2013-06-30", 2, 50, {80, 60, 70}}}, true).has_value());
    EXPECT_EQ(BatchId("B2"), 0);
    // The one batch left is the fixture's B1.
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

} // namespace receipt
