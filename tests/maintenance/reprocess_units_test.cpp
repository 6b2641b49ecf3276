// The base-unit quantities and rates recomputed from the products' conversions.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/UnitConversion.h"
#include "schema/Schema.h"

namespace {

class ReprocessUnits : public ReprocessTest {};

// A sale of 3 + 1 free STRIP at 50.00 of a product kept in TAB: its line, stock line and batch
// movement follow the conversion as it stands at each run.
TEST_F(ReprocessUnits, DocumentLineStockLineAndMovementFollowTheConversion)
{
    master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                    "(1, 1, ?, 2, 1, 10)"),
                     {azit});
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "DocDate, PrdQty, UnitId, BasQty) values (900, ?, 1, 1, ?, 1, 101, 0, '2025-04-02', "
                                  "100, 1, 100)"),
                   {BatchOf(azit, QStringLiteral("B7")), kStore});
    const std::int32_t sale = SaveB7Sale(3, 1, 2, 50);
    ASSERT_GT(sale, 0);
    const auto bases = [&] {
        return Rows(year(), QStringLiteral("select d.BasQty, d.BasRate, t.BasQty, t.BasRate, e.BasQty, e.BasRate from "
                                           "SPDet d join SF2 t on t.PrdId = d.PrdId and t.SrNo = d.SrNo and t.SF1Id = "
                                           "(select SF1Id from SF1 where DocId = 93) join PrdEntDet e on e.SPDetId = "
                                           "d.SPDetId where d.SPId = ?"),
                    {sale});
    };
    EXPECT_EQ(bases(), "40,5,40,5,40,5");
    // A run leaves the rows that hold their values as they are and brings back one that does
    // not (a movement spoilt since), its batch's kept balance with it.
    struct Case {
        int factor;
        const char* spoilt;
        const char* bases;
    } cases[] = {{15, nullptr, "60,3.33,60,3.33,60,3.33"},
                 {15, nullptr, "60,3.33,60,3.33,60,3.33"},
                 {10, nullptr, "40,5,40,5,40,5"},
                 {10, "update PrdEntDet set BasQty = 7 where DocId = 93", "40,5,40,5,40,5"},
                 {10, "update SF2 set BasRate = null where SF1Id = (select SF1Id from SF1 where DocId = 93)",
                  "40,5,40,5,40,5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " " << (c.spoilt ? c.spoilt : ""));
        master().Execute(QStringLiteral("update UnitCnv set Factor = ?"), {c.factor});
        if (c.spoilt)
            year().Execute(QString::fromLatin1(c.spoilt));
        ASSERT_OK(maintenance::ReprocessUnitCnv());
        EXPECT_EQ(bases(), c.bases);
        EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty());
        // The purchase in the first unit keeps its quantity and rate, free quantity included.
        EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from SPDet where SPId <> ?"), {sale}), "20,40");
    }
}

// Opening stock converts its quantity without the free goods; a stock adjustment's stock line
// and its movement convert alike.
TEST_F(ReprocessUnits, OpeningStockAndAdjustmentsConvertTheirOwnQuantity)
{
    master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                    "(1, 1, ?, 2, 1, 12)"),
                     {cotton});
    year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                  "UnitId, Rate, BasQty, BasRate, RefId, Qty1) values (1, 1, 1, 1, 1, 99, 1, ?, 2, 2, "
                                  "60, 2, 60, 1, 1)"),
                   {cotton});
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "SPDetId, SF2Id, DocDate, PrdQty, UnitId, BasQty) values (1, 1, 1, 1, 1, 1, 99, 1, 0, "
                                  "0, '2025-04-01', 2, 2, 2), (2, 1, 1, 1, 1, 1, 100, 0, 0, 7, '2025-05-01', 1, 2, 1)"));
    year().Execute(QStringLiteral("insert into SF1 (SF1Id, NewId, OldId, DocId, DocDate) values (5, 1, 1, 100, "
                                  "'2025-05-01')"));
    year().Execute(QStringLiteral("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate) values "
                                  "(7, 5, 1, ?, 1, 2, 24, 1, 24)"),
                   {cotton});
    ASSERT_OK(maintenance::ReprocessUnitCnv());
    EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from OpStk")), "24,5");
    EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from SF2")), "12,2");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocId, BasQty, BasRate from PrdEntDet order by PrdEntDetId")),
              "99,24,5;100,12,2");
}

} // namespace
