// The opening stock save: rows, batches, opening movements and the year's stock value, the
// matching of typed lines to stored rows, removed lines, refusals, a busy file, and the
// stored-batch check of a shown line.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "openstock_fixture.h"

#include "support/OtherComputerSave.h"
#include "entries/document/TradeDocWriter.h"

#include <gtest/gtest.h>
#include <tuple>

using entries::OpStkLine;
using entries::OpStkRefused;

namespace {

// The columns of one OpStk row that the tests compare. qty is in the unit the line was typed in,
// while basQty and basRate are in the product's first unit: 3 boxes of 10 strips at 40 a box are
// held as qty 3, basQty 30 and basRate 4.
struct RowOf {
    std::int64_t id;
    std::int64_t gdn;
    double qty, basQty, basRate;
};

} // namespace

// The tests save lines through the fixture's Save, or through entries::SaveOpStk where a refusal
// is wanted, and then read the stored rows back with SQL or with LoadOpStkPage. The two readers
// here look at different files: Row at the year file, StockValue at the settings file, and one
// save has to bring both up to date.
class OpStkSaveTest : public OpStkDb {
protected:
    // The fields are filled by position, so the select list and RowOf must keep the same order. A
    // missing row comes back as all zeros, so a comparison with it fails instead of reading past
    // the end.
    RowOf Row(std::int64_t id)
    {
        auto rs = year().OpenRecordset(QStringLiteral("select OpStkId, GdnId, Qty, BasQty, BasRate from OpStk where "
                                                      "OpStkId = ?"),
                                       {id});
        if (rs.EOF_())
            return {0, 0, 0, 0, 0};
        return {rs[0].toInt(), rs[1].toInt(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble()};
    }
    // The year's stock value is a single figure in the settings file, under the NewId and OldId
    // pair 1 and 1 that the year's rows also carry.
    double StockValue()
    {
        return Scalar(settings(), QStringLiteral("select OpStkValBS from StkSet where NewId = 1 and OldId = 1")).toDouble();
    }
};

TEST_F(OpStkSaveTest, FirstLineWritesRowBatchMovementAndValue)
{
    const auto ids = Save(In(kMain, {Ax1()}));
    ASSERT_EQ(ids.size(), 1u);
    auto rs = year().OpenRecordset(QStringLiteral("select * from OpStk"));
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs[QStringLiteral("OpStkId")].toInt(), ids[0]);
    EXPECT_EQ(rs[QStringLiteral("DocId")].toInt(), 99);
    EXPECT_EQ(rs[QStringLiteral("RefId")].toInt(), 1);
    EXPECT_EQ(rs[QStringLiteral("GdnId")].toInt(), kMain);
    EXPECT_EQ(rs[QStringLiteral("CostId")].toInt(), kGeneral);
    EXPECT_EQ(rs[QStringLiteral("PrdExt1")].toString(), "AX1");
    EXPECT_EQ(rs[QStringLiteral("PrdExt2")].toString(), "30/Jun/2027");
    EXPECT_EQ(rs[QStringLiteral("Qty")].toDouble(), 20);
    EXPECT_EQ(rs[QStringLiteral("Qty1")].toDouble(), 2);
    // The line is typed in strips, the product's first unit, so the base quantity equals the typed
    // one; the next test has a line where they differ.
    EXPECT_EQ(rs[QStringLiteral("BasQty")].toDouble(), 20);
    EXPECT_EQ(rs[QStringLiteral("Rate3")].toDouble(), 6);
    EXPECT_EQ(rs[QStringLiteral("TaxType")].toString(), "1");
    EXPECT_EQ(rs[QStringLiteral("TaxVal")].toDouble(), 4);
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 1);

    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    auto b = year().OpenRecordset(QStringLiteral("select PrdEntId, RgEntNo, RgPgNo from PrdEnt"));
    EXPECT_EQ(b[1].toString(), "AX1");
    EXPECT_EQ(b[2].toString(), "30/Jun/2027");

    ASSERT_EQ(Count(QStringLiteral("PrdEntDet")), 1);
    auto m = year().OpenRecordset(QStringLiteral("select * from PrdEntDet"));
    // A movement ties the two other tables together: PrdEntId names the batch, and SPId together
    // with DocId 99 names the opening stock row.
    EXPECT_EQ(m[QStringLiteral("PrdEntId")].toInt(), b[0].toInt());
    EXPECT_EQ(m[QStringLiteral("SPId")].toInt(), ids[0]);
    EXPECT_EQ(m[QStringLiteral("DocId")].toInt(), 99);
    EXPECT_EQ(m[QStringLiteral("DocDate")].toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(m[QStringLiteral("GdnId")].toInt(), kMain);
    EXPECT_EQ(m[QStringLiteral("BasQty")].toDouble(), 20);
    EXPECT_EQ(m[QStringLiteral("MRPRate")].toDouble(), 6);

    // The value is quantity times rate, 20 * 4 = 80; the tax of 4 on the line is left out.
    EXPECT_EQ(StockValue(), 80);
}

TEST_F(OpStkSaveTest, GodownsKeepTheirOwnRowsAndARetypedLineRewritesItsGodownsRow)
{
    const std::int64_t mainId = Save(In(kMain, {Ax1()})).at(0);
    OpStkLine boxes = Ax1(3);
    // Ten strips make a box, so 3 boxes at 40 have to be stored as 30 strips at 4, in the row and
    // in its movement alike.
    boxes.unitId = kBox;
    boxes.rate = 40;
    boxes.taxVal = 0;
    const std::int64_t storeId = Save(In(kStore2, {boxes})).at(0);
    ASSERT_NE(storeId, mainId);
    const RowOf store = Row(storeId);
    EXPECT_EQ(store.basQty, 30);
    EXPECT_EQ(store.basRate, 4);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select BasQty from PrdEntDet where SPId = ?"), {storeId}).toDouble(), 30);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select BasRate from PrdEntDet where SPId = ?"), {storeId}).toDouble(), 4);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1) << "one batch for both godowns";

    // Typed again in MAIN, in another case and with blanks round the batch.
    OpStkLine again = Ax1(25);
    // Matching ignores case and outer blanks, so this line finds the stored AX1 row of MAIN and
    // rewrites it. Without that the godown would hold the same stock twice, and the counts below
    // would be 3 rows, with the old movement beside a new one.
    again.batch = QStringLiteral(" ax1 ");
    const std::int64_t retyped = Save(In(kMain, {again})).at(0);
    EXPECT_EQ(retyped, mainId);
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 2);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("SPId = %1").arg(mainId)), 1);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select PrdQty from PrdEntDet where SPId = ?"), {mainId}).toDouble(), 25);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select Qty1 from OpStk where OpStkId = ?"), {mainId}).toDouble(), 2)
        << "a matched row keeps its free quantity";
    EXPECT_EQ(Row(storeId).gdn, kStore2);
    EXPECT_EQ(Row(storeId).qty, 3);
    // The value takes in both godowns although the last save held MAIN's line only: 25 * 4 + 3 *
    // 40 = 220.
    EXPECT_EQ(StockValue(), 25 * 4 + 3 * 40);
}

TEST_F(OpStkSaveTest, AnotherMrpOrExpiryIsAnotherRow)
{
    Save(In(kMain, {Ax1()}));
    OpStkLine mrp = Ax1();
    mrp.mrp = 7;
    OpStkLine day = Ax1();
    day.expiry = QStringLiteral("29/Jun/2027");
    // Neither line matches the stored one, as a row is told apart by product, batch, expiry and
    // MRP. The first row also survives a save that does not mention it: a line goes only when it
    // is named among the removed ones, so 1 + 2 makes 3 rows. The batch leaves the MRP out, so the
    // two expiry days give 2 batches.
    Save(In(kMain, {mrp, day}));
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 3);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 3);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 2) << "the MRP is no part of a batch";
}

TEST_F(OpStkSaveTest, ShownLineRewritesItsRowAndRemovedLinesGoWithTheirMovements)
{
    OpStkLine second = Ax1(5);
    second.batch = QStringLiteral("AX2");
    Save(In(kMain, {Ax1(), second}));
    auto page = entries::LoadOpStkPage(kMain, kGeneral, 0, 15);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].prdName, "AMOX 250");
    EXPECT_EQ(page[0].unit, "STRIP");
    EXPECT_EQ(page[0].taxName, "VATE");
    EXPECT_GT(page[0].moveId, 0);
    EXPECT_GT(page[0].prdEntId, 0);

    // The first line is removed; the second, shown, now stands first with a new quantity.
    OpStkLine kept = page[1];
    // The line read from the page still carries its stored row id, and that id decides which row
    // is rewritten, not the line's place in the list.
    kept.qty = 7;
    // A removed line is named by its row id and its movement id together, so that both records can
    // be deleted in the same save.
    const auto ids = Save(In(kMain, {kept}, {{page[0].opStkId, page[0].moveId}}));
    EXPECT_EQ(ids.at(0), page[1].opStkId);
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 2) << "a batch row stays";
    // The serial number follows the position in the saved list: the line that stood second is now
    // number 1, though its row id has not changed.
    EXPECT_EQ(Scalar(year(), QStringLiteral("select SrNo from OpStk")).toInt(), 1);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select PrdQty from PrdEntDet")).toDouble(), 7);
}

// A shown line takes its product's code and name, its unit's short name and its batch from
// the master and its own opening movement: a product or unit no longer in the master leaves
// its cells empty, a line whose movement is gone has neither movement nor batch, another
// document's movement that names the same row number is not the line's, and a page counts
// only the godown's own lines.
TEST_F(OpStkSaveTest, PageLinesNameTheirProductUnitAndOwnMovement)
{
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                    "(2, 1, 'CETZ 10', 'C10', 2), (3, 1, 'DOLO 650', 'D650', 1)"));
    std::vector<OpStkLine> main;
    for (const auto& [prd, unit, batch] : {std::tuple{kAmox, kStrip, "M1"}, std::tuple{2, kBox, "M2"},
                                           std::tuple{3, kStrip, "M3"}, std::tuple{kAmox, kStrip, "M4"}}) {
        OpStkLine l = Ax1();
        l.prdId = prd;
        l.unitId = unit;
        l.batch = QString::fromLatin1(batch);
        main.push_back(l);
    }
    // The four MAIN lines are saved in two goes so that a STORE2 row falls between them. Paging
    // that counted rows of other godowns would then start at the wrong line.
    const auto mainIds = Save(In(kMain, {main[0], main[1]}));
    OpStkLine other = Ax1();
    other.batch = QStringLiteral("S1");
    Save(In(kStore2, {other}));   // a row of another godown between the godown's rows
    const auto laterIds = Save(In(kMain, {main[2], main[3]}));
    ASSERT_EQ(mainIds.size(), 2u);
    ASSERT_EQ(laterIds.size(), 2u);
    const std::int64_t ids[] = {mainIds[0], mainIds[1], laterIds[0], laterIds[1]};

    // M1's movement gone; M3's product gone from the master; M4 stored in a unit the master
    // does not hold; a sale's movement naming M2's row number as its document.
    year().Execute(QStringLiteral("delete from PrdEntDet where DocId = 99 and SPId = ?"), {ids[0]});
    master().Execute(QStringLiteral("delete from PrdMst where PrdId = 3"));
    year().Execute(QStringLiteral("update OpStk set UnitId = 9 where OpStkId = ?"), {ids[3]});
    // This movement shares M2's row number but belongs to document 93 and names batch 77. A page
    // that looked movements up by SPId alone could show 77 as the batch of M2, or list M2 twice.
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                  "SPId, DocDate, PrdQty, UnitId, BasQty) values (0, 77, 1, 1, 1, 1, 93, ?, ?, 1, 1, 1)"),
                   {ids[1], QDate(2025, 5, 10)});

    struct Expected {
        const char* batch;
        const char* code;
        const char* name;
        const char* unit;
        bool moved;
    };
    // The batch text is expected even for M1, whose movement is gone, because it is stored in the
    // OpStk row itself; only the movement id and the batch id fall to 0.
    const Expected expected[] = {{"M1", "A250", "AMOX 250", "STRIP", false},
                                 {"M2", "C10", "CETZ 10", "BOX", true},
                                 {"M3", "", "", "STRIP", true},
                                 {"M4", "A250", "AMOX 250", "", true}};
    // Each pair is a zero-based start and a page size. From 1 with size 2 gives M2 and M3; from 3
    // with size 15 gives M4 alone, min(15, 4 - 3) = 1. If the STORE2 row were counted, start 3
    // would land on M3.
    for (const auto& [from, count] : {std::pair{0, 15}, std::pair{1, 2}, std::pair{3, 15}}) {
        const auto page = entries::LoadOpStkPage(kMain, kGeneral, from, count);
        ASSERT_EQ(int(page.size()), std::min(count, 4 - from)) << "from " << from;
        for (std::size_t i = 0; i < page.size(); ++i) {
            const Expected& e = expected[std::size_t(from) + i];
            const OpStkLine& l = page[i];
            SCOPED_TRACE(e.batch);
            EXPECT_EQ(l.opStkId, ids[std::size_t(from) + i]);
            EXPECT_EQ(l.batch, e.batch);
            EXPECT_EQ(l.prdCode, e.code);
            EXPECT_EQ(l.prdName, e.name);
            EXPECT_EQ(l.unit, e.unit);
            if (!e.moved) {
                EXPECT_EQ(l.moveId, 0);
                EXPECT_EQ(l.prdEntId, 0);
                continue;
            }
            // The expected id is looked up by document as well as row number, which keeps the
            // movement of document 93 out of the comparison for M2.
            EXPECT_EQ(l.moveId, Scalar(year(), QStringLiteral("select PrdEntDetId from PrdEntDet where DocId = 99 and "
                                                              "SPId = ?"),
                                       {l.opStkId})
                                    .toInt());
            EXPECT_EQ(l.prdEntId,
                      Scalar(year(), QStringLiteral("select PrdEntId from PrdEnt where PrdId = ? and RgEntNo = ?"),
                             {l.prdId, l.batch})
                          .toInt());
        }
    }
}

TEST_F(OpStkSaveTest, PagesOfStoredLinesAndTheirTotals)
{
    std::vector<OpStkLine> lines;
    // Quantities 1 to 20 add up to 210, and at a rate of 4 to 840, the figures the totals are
    // checked against.
    for (int i = 1; i <= 20; ++i) {
        OpStkLine l = Ax1(i);
        l.batch = QStringLiteral("B%1").arg(i);
        lines.push_back(l);
    }
    Save(In(kMain, lines));
    EXPECT_EQ(entries::LoadOpStkPage(kMain, kGeneral, 0, 15).size(), 15u);
    const auto rest = entries::LoadOpStkPage(kMain, kGeneral, 15, 15);
    ASSERT_EQ(rest.size(), 5u);
    // Start 15 is the sixteenth line in the order of saving. Sorting by batch text would give B5
    // here, since B10 to B19 come straight after B1.
    EXPECT_EQ(rest[0].batch, "B16");
    EXPECT_TRUE(entries::LoadOpStkPage(kStore2, kGeneral, 0, 15).empty());
    // The totals cover all the stored lines of the godown and cost centre, not just the 15 of a
    // page.
    const entries::OpStkTotals t = entries::LoadOpStkTotals(kMain, kGeneral);
    EXPECT_EQ(t.qty, 210);
    EXPECT_EQ(t.amount, 840) << "Show's amount leaves the tax out";
    EXPECT_EQ(t.lines, 20);
}

TEST_F(OpStkSaveTest, RefusedSavesWriteNothing)
{
    OpStkLine noBatch = Ax1();
    // A batch of blanks alone counts as empty, in keeping with the trimming used when lines are
    // matched.
    noBatch.batch = QStringLiteral("  ");
    OpStkLine twin = Ax1(3);
    // The twin differs from AX1 in case only, so two lines of one save are compared by the same
    // rule as a typed line and a stored row. Otherwise both would claim the same row.
    twin.batch = QStringLiteral("ax1");
    // A quantity whose value (quantity times rate) would be infinite, and a rate beyond what
    // the totals hold.
    OpStkLine huge = Ax1(1e308);
    OpStkLine dear = Ax1();
    // The limit of 1000000000000 applies to each field by itself: this rate is ten times the limit
    // and is refused whatever the quantity.
    dear.rate = 1e13;
    const QString beyond = QStringLiteral(" of product AMOX 250 is beyond the largest quantity, rate or amount taken "
                                          "(1000000000000).");
    struct Case {
        const char* name;
        entries::OpStkSaveInput in;
        OpStkRefused why;
        QString text;
    } cases[] = {
        {"no godown", In(0, {Ax1()}), OpStkRefused::NoGodown, QStringLiteral("Select Godown of the product.")},
        {"no cost centre", [] { auto in = In(kMain, {Ax1()}); in.costId = 0; return in; }(),
         OpStkRefused::NoCostCentre, QStringLiteral("Select cost enter.")},
        {"empty batch", In(kMain, {noBatch}), OpStkRefused::NoBatch,
         QStringLiteral("Please enter Batch No. for Product - AMOX 250 (line 1)")},
        {"twin lines", In(kMain, {Ax1(), twin}), OpStkRefused::TwinLines,
         QStringLiteral("Lines 1 and 2 have the same product, batch, expiry date and MRP: AMOX 250 ax1")},
        {"a quantity of 1e308", In(kMain, {huge}), OpStkRefused::Beyond, QStringLiteral("Line 1, Qty: 1e+308") + beyond},
        {"a rate of 1e13", In(kMain, {dear}), OpStkRefused::Beyond, QStringLiteral("Line 1, Rate: 10000000000000") + beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = entries::SaveOpStk(c.in);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refused(c.why));
        EXPECT_EQ(r.refusal().text, c.text);
        EXPECT_EQ(r.refusal().title, "Validation Message");
    }
    // These checks stand after the loop, so they hold for all the cases together: none of them
    // left a row.
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 0);
    // The settings file has no stock value row at all, not even a zero one, so a refused save does
    // not reach the second file.
    EXPECT_TRUE(Scalar(settings(), QStringLiteral("select count(*) from StkSet")).toInt() == 0);
}

TEST_F(OpStkSaveTest, LinesWithoutProductAreSkippedAndCostCentreZeroBecomesOne)
{
    // A row of another document, 85, with cost centre 0. It shows that a save also touches rows it
    // was not given.
    year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, DocId, PrdId, Qty, Rate, CostId) "
                                  "values (50, 1, 1, 1, 85, 1, 2, 10, 0)"));
    OpStkLine emptied = Ax1();
    // With product id 0 the line is dropped before the batch check or any writing, but the save
    // itself still runs and succeeds.
    emptied.prdId = 0;
    emptied.prdCode.clear();
    emptied.prdName.clear();
    Save(In(kMain, {emptied}));
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 0);
    EXPECT_EQ(Scalar(year(), QStringLiteral("select CostId from OpStk where OpStkId = 50")).toInt(), 1);
    // The one row, 2 at a rate of 10, gives 20, so the value is summed over rows of other
    // documents too and not over document 99 alone.
    EXPECT_EQ(StockValue(), 20) << "every row of the year counts";
}

TEST_F(OpStkSaveTest, ProductWithoutFirstUnitRollsEverythingBack)
{
    // A first unit of 0 leaves nothing to convert the quantity into, and this is found only while
    // saving, not among the validation refusals.
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                    "(2, 1, 'NO UNIT', 'NU', 0)"));
    OpStkLine bad = Ax1();
    bad.prdId = 2;
    bad.prdName = QStringLiteral("NO UNIT");
    // The good line stands first on purpose: whatever was written for it has to be undone when the
    // second line fails, its batch row included.
    const auto r = entries::SaveOpStk(In(kMain, {Ax1(), bad}));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.refused(OpStkRefused::Database));
    EXPECT_TRUE(r.refusal().text.startsWith("(Saving): The product NO UNIT has no first unit."));
    EXPECT_EQ(r.refusal().title, "Informative message");
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 0);
}

TEST_F(OpStkSaveTest, AnotherComputerHoldingTheYearFileGetsTheBusyBox)
{
    testsupport::OtherComputerSave other(year().Path());
    // A short wait makes the save give up soon while the file is still held, so the test does not
    // sit through the usual waiting time.
    year().SetBusyTimeout(50);
    const auto r = entries::SaveOpStk(In(kMain, {Ax1()}));
    // Released ahead of the assertions, because a failed ASSERT leaves the test at once and the
    // count below needs to read the file.
    other.Release();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, "Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time.");
    EXPECT_EQ(r.refusal().title, "Help message - Save bill after some time");
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 0);
}

TEST_F(OpStkSaveTest, StoredBatchCheckTakesTheLinesOwnMovement)
{
    OpStkLine inBoxes = Ax1(3);
    inBoxes.unitId = kBox;
    inBoxes.rate = 40;
    // STORE2 is saved first so that the batch's first movement is not the one of the line under
    // test. A check that took the first movement it found would reckon with 30 strips instead of
    // MAIN's 25.
    Save(In(kStore2, {inBoxes}));   // the batch's first opening movement: 30 strips in STORE2
    Save(In(kMain, {Ax1(25)}));
    const OpStkLine shown = entries::LoadOpStkPage(kMain, kGeneral, 0, 15).at(0);
    Sale(shown.prdEntId, 15, QStringLiteral("AX1"), QStringLiteral("30/Jun/2027"));

    struct Case {
        double qty;
        bool allowed;
    } cases[] = {{16, true}, {15, true}, {10, false}, {0, false}};
    // MAIN's 25 strips less 15 sold leave 10. Changing the line to 15 brings the stock to exactly
    // 0, which is allowed; changing it to 10 would bring it to -5, which is refused. The 30 strips
    // in STORE2 do not make up for the shortage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        if (!c.allowed)
            this->boxes.Expect(QStringLiteral("Stock of batch No. AX1 30/Jun/2027 will go negative."));
        EXPECT_EQ(entries::OpStkBatchAllows(shown, kMain, kStrip, c.qty), c.allowed);
    }
    // Two boxes for the two refused quantities, so the allowed ones passed without any message.
    EXPECT_EQ(this->boxes.boxes().size(), 2);
}

// The machine's date after the open year: an opening stock keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(OpStkSaveTest, AnOpeningStockStoresNoDateOfTheMachine)
{
    sys::SetToday(testsupport::kMachineDay);
    // The size is asserted first, since an empty save would leave no rows to search and the check
    // of the date columns would pass for nothing.
    ASSERT_EQ(Save(In(kMain, {Ax1()})).size(), 1u);
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}

// Another computer saves the opening lines of a godown and cost centre after this one showed
// them: this save is refused and writes nothing; a change to another godown is no concern of it.
TEST_F(OpStkSaveTest, AnEditOfLinesAnotherComputerChangedSinceTheyWereShownIsRefused)
{
    // The added line leaves the shown row as it was, so the mark has to cover the whole set of
    // rows and not just the shown ones. The last two cases guard the other side: a mark that is
    // too wide would refuse saves that clash with nothing.
    struct Case {
        const char* what;
        const char* other;   // run on the other connection between Show and Save
        bool refused;
    } cases[] = {
        {"quantity changed", "update OpStk set Qty = 7 where GdnId = 1", true},
        {"line removed", "delete from OpStk where GdnId = 1", true},
        {"line added", "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, RefId, CostId, PrdId, Qty) "
                       "values (90, 1, 1, 1, 1, 99, 1, 1, 1, 3)",
         true},
        {"other godown changed", "update OpStk set Qty = 7 where GdnId = 2", false},
        {"nothing changed", "select 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same two lines. Rows are cleared from the year file by hand,
        // while the batch rows stay and are found again.
        year().Execute(QStringLiteral("delete from OpStk"));
        year().Execute(QStringLiteral("delete from PrdEntDet"));
        Save(In(kMain, {Ax1(20)}));
        Save(In(kStore2, {Ax1(5)}));
        entries::OpStkSaveInput edit = In(kMain, entries::LoadOpStkPage(kMain, kGeneral, 0, 15));
        // The mark stands for the stored lines as they were when shown; the save compares it with
        // the lines as they are then and refuses when they differ.
        edit.mark = entries::OpStkMark(year(), kMain, kGeneral);
        ASSERT_FALSE(edit.mark.isEmpty());
        edit.lines.at(0).qty = 12;

        // A connection of its own to the same file makes the change arrive from outside, as
        // another computer's would.
        db::Connection other;
        other.Open(App::state().strYearPath);
        other.Execute(QString::fromLatin1(c.other));
        // Taken after the other change and before the save, so an equal mark afterwards shows that
        // the refused save left the other computer's lines as they were.
        const QByteArray before = entries::OpStkMark(year(), kMain, kGeneral);

        const auto r = entries::SaveOpStk(edit);
        if (c.refused) {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.refused(OpStkRefused::Changed));
            EXPECT_EQ(r.refusal().text, QString::fromLatin1(entries::kDocChangedText));
            EXPECT_EQ(entries::OpStkMark(year(), kMain, kGeneral), before);
        } else {
            ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
            // MAIN's row goes from 20 to the edited 12, so the edit was stored and not merely
            // accepted.
            EXPECT_EQ(Scalar(year(), QStringLiteral("select Qty from OpStk where GdnId = 1")).toDouble(), 12);
        }
    }
}
