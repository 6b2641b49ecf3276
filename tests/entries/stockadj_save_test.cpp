// The stock adjustments' checks, save, load and delete, bare of the window.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "entries/stockadj/StockAdjLoad.h"
#include "entries/stockadj/StockAdjSave.h"
#include "lib/CollectDocIds.h"
#include "lib/MdlStock.h"
#include "stockadj_fixture.h"

#include <gtest/gtest.h>

using namespace entries::stockadj;

class StockAdjSave : public StockAdjDb {
protected:
    std::int32_t Saved(const StockAdjDoc& d)
    {
        const auto r = SaveStockAdj(d);
        EXPECT_TRUE(r.ok()) << (r.ok() ? QString() : r.refusal().text).toStdString();
        return r.ok() ? r->sf1Id : 0;
    }
    db::Recordset Read(const QString& sql) { return year().OpenRecordset(sql); }
};

// The batch shortage writes its stock voucher and the batch movement the balances sum.
TEST_F(StockAdjSave, BatchShortageWritesFullRows)
{
    const std::int32_t id = Saved(Doc(100, {Line(1, kBox)}));
    ASSERT_GT(id, 0);
    auto h = Read(QStringLiteral("select DocId, DocNo, GdnId, CostId, PartyId, UserId, NewId, OldId from SF1"));
    EXPECT_EQ(h[0].toInt(), 100);
    EXPECT_EQ(h[1].toInt(), 1);
    EXPECT_EQ(h[2].toInt(), kMain);
    EXPECT_EQ(h[3].toInt(), kGeneral);
    EXPECT_EQ(h[4].toInt(), 0);
    EXPECT_EQ(h[5].toInt(), 7);
    auto l = Read(QStringLiteral("select Qty, BasQty, PGdnId, UnitId, SF2Id, BasRate from SF2"));
    EXPECT_DOUBLE_EQ(l[0].toDouble(), 1);
    EXPECT_DOUBLE_EQ(l[1].toDouble(), 10);
    EXPECT_EQ(l[2].toInt(), kMain);
    EXPECT_EQ(l[3].toInt(), kBox);
    EXPECT_DOUBLE_EQ(l[5].toDouble(), 0.3);
    auto m = Read(QStringLiteral("select DocId, SPId, SF1Id, SF2Id, PrdQty, BasQty, GdnId, PrdRate, PrdEntId, LocId, "
                                 "CostId, UserId from PrdEntDet where DocId = 100"));
    ASSERT_FALSE(m.EOF_());
    EXPECT_EQ(m[1].toInt(), 0);
    EXPECT_EQ(m[2].toInt(), id);
    EXPECT_EQ(m[3].toInt(), l[4].toInt());
    EXPECT_DOUBLE_EQ(m[4].toDouble(), 1);
    EXPECT_DOUBLE_EQ(m[5].toDouble(), 10);
    EXPECT_EQ(m[6].toInt(), kMain);
    EXPECT_DOUBLE_EQ(m[7].toDouble(), 0);
    EXPECT_EQ(m[8].toInt(), cz9);
    EXPECT_EQ(m[9].toInt(), 1);
    EXPECT_EQ(m[10].toInt(), kGeneral);
    EXPECT_EQ(m[11].toInt(), 7);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_DOUBLE_EQ(Balance(cz9), 30);
}

// A shortage may take no more than its batch holds in the header godown at the document date,
// the lines of one batch summed and the document's own stored rows counted back.
TEST_F(StockAdjSave, ShortageBalanceTable)
{
    struct Case {
        const char* name;
        std::vector<double> strips;
        std::int32_t gdnId;
        bool saved;
    };
    const Case cases[] = {
        {"all of it", {40}, kMain, true},
        {"one more", {41}, kMain, false},
        {"two lines summed", {20, 21}, kMain, false},
        {"another godown holds none", {1}, kSide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StockAdjLine> lines;
        for (double q : c.strips)
            lines.push_back(Line(q));
        StockAdjDoc d = Doc(100, lines);
        d.header.gdnId = c.gdnId;
        const auto r = SaveStockAdj(d);
        EXPECT_EQ(r.ok(), c.saved);
        if (!r.ok()) {
            EXPECT_TRUE(r.refused(StockAdjRefused::Balance));
            EXPECT_EQ(r.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
            EXPECT_EQ(r.refusal().title, QStringLiteral("Message"));
            EXPECT_EQ(r.refusal().icon, 16);
            EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
            EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
            EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 1);
        } else {
            ASSERT_TRUE(DeleteStockAdj(100, r->sf1Id).ok());
        }
    }
    // A new batch number holds nothing: refused, and the batch the save made goes with it.
    const auto r = SaveStockAdj(Doc(100, {Line(1, kStrip, QStringLiteral("ZZ1"))}));
    EXPECT_TRUE(r.refused(StockAdjRefused::Balance));
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
}

TEST_F(StockAdjSave, ShortageEditCountsItsOwnRowsBack)
{
    StockAdjDoc d = Doc(100, {Line(30)});
    d.sf1Id = Saved(d);
    ASSERT_GT(d.sf1Id, 0);
    d.lines = {Line(4, kBox)};   // 40 strips: the 30 it holds come back
    EXPECT_TRUE(SaveStockAdj(d).ok());
    EXPECT_DOUBLE_EQ(Balance(cz9), 0);
    d.lines = {Line(41)};
    EXPECT_TRUE(SaveStockAdj(d).refused(StockAdjRefused::Balance));
    EXPECT_DOUBLE_EQ(Balance(cz9), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
}

// The checks before a save, in their order.
TEST_F(StockAdjSave, ChecksTable)
{
    struct Case {
        const char* name;
        std::function<void(StockAdjDoc&)> change;
        StockAdjRefused reason;
        QString text, title;
        int badLine;
    };
    const Case cases[] = {
        {"no line", [](StockAdjDoc& d) { d.lines.clear(); }, StockAdjRefused::NoLines,
         QStringLiteral("Please select at least one product."), QStringLiteral("Validation message"), -1},
        {"second quantity 0", [](StockAdjDoc& d) { d.lines[1].qty = 0; }, StockAdjRefused::ZeroQty,
         QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message"), 1},
        {"negative quantity", [](StockAdjDoc& d) { d.lines[2].qty = -1; }, StockAdjRefused::ZeroQty,
         QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message"), 2},
        {"no godown", [](StockAdjDoc& d) { d.header.gdnId = 0; }, StockAdjRefused::NoGodown,
         QStringLiteral("Select Godown of the product."), QStringLiteral("Validation Message"), -1},
        {"no cost centre", [](StockAdjDoc& d) { d.header.costId = 0; }, StockAdjRefused::NoCost,
         QStringLiteral("Select cost enter."), QStringLiteral("Validation Message"), -1},
        {"unit not the product's", [](StockAdjDoc& d) { d.lines[2] = Line(1, kBtl); }, StockAdjRefused::UnitNotProducts,
         QStringLiteral("The following Unit not found in master.\r\nBTL"), QStringLiteral("Informative message"), 2},
    };
    for (const int docId : {82, 101}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(docId));
            StockAdjDoc d = Doc(docId, {Line(5), Line(3), Line(2)});
            c.change(d);
            int bad = -1;
            const auto checked = CheckStockAdj(d, &bad);
            ASSERT_FALSE(checked.ok());
            EXPECT_TRUE(checked.refused(c.reason));
            EXPECT_EQ(checked.refusal().text, c.text);
            EXPECT_EQ(checked.refusal().title, c.title);
            EXPECT_EQ(bad, c.badLine);
            EXPECT_FALSE(SaveStockAdj(d).ok());
            EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
        }
    }
}

TEST_F(StockAdjSave, UnitsAreTheProductsOwn)
{
    EXPECT_EQ(ProductUnitByName(kCetz, QStringLiteral(" box ")), kBox);
    EXPECT_EQ(ProductUnitByName(kCetz, QStringLiteral("strip")), kStrip);
    EXPECT_EQ(ProductUnitByName(kCetz, QStringLiteral("BTL")), 0);   // in the unit master, not the product's
    EXPECT_EQ(UnitNotFound(QStringLiteral("BTL")).text, QStringLiteral("The following Unit not found in master.\r\nBTL"));
}

// A plain excess in boxes: quantity and rate in the base unit, the header godown on the line.
TEST_F(StockAdjSave, PlainExcessInBoxes)
{
    const std::int32_t id = Saved(Doc(83, {Line(3, kBox, QString(), QString(), 20)}));
    ASSERT_GT(id, 0);
    auto l = year().OpenRecordset(QStringLiteral("select Qty, BasQty, BasRate, PGdnId, SF2Ext, Rate from SF2"));
    EXPECT_DOUBLE_EQ(l[0].toDouble(), 3);
    EXPECT_DOUBLE_EQ(l[1].toDouble(), 30);
    EXPECT_DOUBLE_EQ(l[2].toDouble(), 2);
    EXPECT_EQ(l[3].toInt(), kMain);
    EXPECT_EQ(l[4].toString(), QString());
    EXPECT_FALSE(l[4].isNull());
    EXPECT_DOUBLE_EQ(l[5].toDouble(), 20);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 83")), 0);
}

// Prefixes are one series trimmed and in any case; a number taken meanwhile gives the next.
TEST_F(StockAdjSave, NumbersAndSeries)
{
    EXPECT_EQ(NextStockAdjNo(83, QStringLiteral(" ab")), 1);
    const std::int32_t first = Saved(Doc(83, {Line(1)}, 1, QStringLiteral(" ab")));
    EXPECT_EQ(NextStockAdjNo(83, QStringLiteral("AB")), 2);
    EXPECT_EQ(NextStockAdjNo(82, QStringLiteral("AB")), 1);   // another type is another series
    const std::int32_t second = Saved(Doc(83, {Line(1)}, 2, QStringLiteral("AB")));
    EXPECT_EQ(FindStockAdj(83, QStringLiteral("ab "), 1), first);
    EXPECT_EQ(FindStockAdj(83, QStringLiteral("Ab"), 2), second);
    EXPECT_EQ(FindStockAdj(82, QStringLiteral("AB"), 2), 0);
    auto p = year().OpenRecordset(QStringLiteral("select DocPrefix from SF1 where SF1Id = ?"), {first});
    EXPECT_EQ(p[0].toString(), QStringLiteral(" ab"));   // stored as typed

    // Two windows both proposed 3: the later save is stored as 4.
    const auto a = SaveStockAdj(Doc(83, {Line(1)}, 3, QStringLiteral("AB")));
    const auto b = SaveStockAdj(Doc(83, {Line(1)}, 3, QStringLiteral("ab")));
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a->docNo, 3);
    EXPECT_EQ(b->docNo, 4);
}

// A document is read back only under its own type, company and year.
TEST_F(StockAdjSave, LoadShowsOnlyItsOwnType)
{
    StockAdjDoc d = Doc(100, {Line(1, kBox), Line(2, kStrip, QStringLiteral("cz9 "))}, 5, QStringLiteral("S"));
    const std::int32_t id = Saved(d);
    EXPECT_FALSE(LoadStockAdj(82, id).has_value());
    EXPECT_FALSE(LoadStockAdj(101, id).has_value());
    const auto loaded = LoadStockAdj(100, id);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->header.docNo, 5);
    EXPECT_EQ(loaded->header.gdnName, QStringLiteral("MAIN"));
    EXPECT_EQ(loaded->header.costName, QStringLiteral("GENERAL"));
    EXPECT_EQ(loaded->header.docDate, QDate(2025, 6, 1));
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].unitName, QStringLiteral("BOX"));
    EXPECT_EQ(loaded->lines[0].prdCode, QStringLiteral("C010"));
    EXPECT_EQ(loaded->lines[1].batchNo, QStringLiteral("CZ9"));   // the batch found, as it is kept
    EXPECT_EQ(loaded->lines[1].expiry, QStringLiteral("31/Oct/2026"));
    EXPECT_EQ(loaded->lines[1].prdEntId, cz9);
    // Another company's year does not see it.
    App::state().intNewId = 2;
    EXPECT_FALSE(LoadStockAdj(100, id).has_value());
    App::state().intNewId = 1;
}

// The delete of a shortage gives its batch's strips back and keeps the batch.
TEST_F(StockAdjSave, DeleteShortageKeepsTheBatch)
{
    const std::int32_t id = Saved(Doc(100, {Line(1, kBox)}));
    EXPECT_DOUBLE_EQ(Balance(cz9), 30);
    EXPECT_TRUE(DeleteStockAdj(82, id).ok());   // another type's delete leaves it
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);
    ASSERT_TRUE(DeleteStockAdj(100, id).ok());
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 100")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_DOUBLE_EQ(Balance(cz9), 40);
}

// An excess whose batch a later shortage draws on may not be lowered, emptied of that line or
// deleted below what the later issue needs.
TEST_F(StockAdjSave, ExcessCoversLaterIssues)
{
    StockAdjDoc excess = Doc(101, {Line(10, kStrip, QStringLiteral("NEW1"), QString(), 2)}, 1, QString(), QDate(2025, 5, 1));
    excess.sf1Id = Saved(excess);
    auto rate = year().OpenRecordset(QStringLiteral("select PrdRate, PrdEntId from PrdEntDet where DocId = 101"));
    EXPECT_DOUBLE_EQ(rate[0].toDouble(), 2);
    const auto batch = std::int32_t(rate[1].toInt());
    Saved(Doc(100, {Line(8, kStrip, QStringLiteral("NEW1"), QString())}, 1, QString(), QDate(2025, 6, 1)));
    EXPECT_DOUBLE_EQ(Balance(batch), 2);

    StockAdjDoc lowered = excess;
    lowered.lines[0].qty = 5;
    const auto r = SaveStockAdj(lowered);
    ASSERT_TRUE(r.refused(StockAdjRefused::NegativeStock));
    EXPECT_EQ(r.refusal().text, QStringLiteral("New Quantity results in  negative stock."));
    StockAdjDoc removed = excess;
    removed.lines = {Line(1, kStrip)};   // the NEW1 line removed, another in its place
    EXPECT_TRUE(SaveStockAdj(removed).refused(StockAdjRefused::NegativeStock));
    StockAdjDoc later = excess;
    later.header.docDate = QDate(2025, 7, 1);   // moved after the issue
    EXPECT_TRUE(SaveStockAdj(later).refused(StockAdjRefused::NegativeStock));
    const auto del = DeleteStockAdj(101, excess.sf1Id);
    ASSERT_TRUE(del.refused(StockAdjRefused::InUse));
    EXPECT_EQ(del.refusal().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_DOUBLE_EQ(Balance(batch), 2);
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId = 101")), 1);

    lowered.lines[0].qty = 8;   // still covers it
    EXPECT_TRUE(SaveStockAdj(lowered).ok());
    EXPECT_DOUBLE_EQ(Balance(batch), 0);
}

// A shortage allowed only by a later excess (10 in on 1 May, 10 out on 11 December, 3 in on
// 26 December, then 3 out on 19 November): the later excess may be neither deleted nor
// lowered, though no issue lies after it, for the batch would end the year below 0.
TEST_F(StockAdjSave, ALaterExcessAnEarlierShortageReliesOnKeepsTheYearEndAtZero)
{
    const auto line = [this](double qty) { return Line(qty, kStrip, QStringLiteral("NEW2"), QString(), 2); };
    Saved(Doc(101, {line(10)}, 1, QString(), QDate(2025, 5, 1)));
    Saved(Doc(100, {line(10)}, 1, QString(), QDate(2025, 12, 11)));
    StockAdjDoc later = Doc(101, {line(3)}, 2, QString(), QDate(2025, 12, 26));
    later.sf1Id = Saved(later);
    Saved(Doc(100, {line(3)}, 2, QString(), QDate(2025, 11, 19)));
    const auto batch = std::int32_t(
        year().OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = 'NEW2'"))[0].toInt());
    ASSERT_DOUBLE_EQ(Balance(batch), 0);

    EXPECT_TRUE(DeleteStockAdj(101, later.sf1Id).refused(StockAdjRefused::InUse));
    StockAdjDoc lowered = later;
    lowered.lines[0].qty = 2;
    EXPECT_TRUE(SaveStockAdj(lowered).refused(StockAdjRefused::NegativeStock));
    EXPECT_DOUBLE_EQ(Balance(batch), 0);
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId = 101")), 2);
    EXPECT_TRUE(SaveStockAdj(later).ok());
}

// An edit keeps the header's key, prefix and number and writes its lines anew; one deleted
// meanwhile is refused.
TEST_F(StockAdjSave, EditRewritesLines)
{
    StockAdjDoc d = Doc(101, {Line(1), Line(2)}, 7, QStringLiteral("x"));
    d.sf1Id = Saved(d);
    App::state().intUserId = 9;
    d.header.docNo = 99;   // an edit keeps the stored number
    d.lines = {Line(3)};
    ASSERT_TRUE(SaveStockAdj(d).ok());
    auto h = year().OpenRecordset(QStringLiteral("select SF1Id, DocNo, DocPrefix, UserId from SF1"));
    EXPECT_EQ(h[0].toInt(), d.sf1Id);
    EXPECT_EQ(h[1].toInt(), 7);
    EXPECT_EQ(h[2].toString(), QStringLiteral("x"));
    EXPECT_EQ(h[3].toInt(), 9);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 101")), 1);
    EXPECT_DOUBLE_EQ(Balance(cz9), 43);

    year().Execute(QStringLiteral("delete from SF1"));
    const auto r = SaveStockAdj(d);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
}

// Two computers load one adjustment and both save: the second is refused and the document stays
// as the first saved it; loaded again, the second edit saves.
TEST_F(StockAdjSave, TheSecondOfTwoEditsOfOneLoadedDocumentIsRefused)
{
    const std::int32_t id = Saved(Doc(101, {Line(1), Line(2)}));
    ASSERT_GT(id, 0);
    StockAdjDoc first = *LoadStockAdj(101, id);
    StockAdjDoc second = *LoadStockAdj(101, id);
    first.lines = {Line(3)};
    ASSERT_TRUE(SaveStockAdj(first).ok());

    second.lines = {Line(1)};
    const auto refused = SaveStockAdj(second);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refused(StockAdjRefused::Deleted));
    EXPECT_EQ(refused.refusal().text, QString::fromLatin1(entries::kDocChangedText));
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
    EXPECT_DOUBLE_EQ(Read(QStringLiteral("select Qty from SF2"))[0].toDouble(), 3);
    // Its delete from what it showed is refused the same way.
    const auto deleted = DeleteStockAdj(101, id, second.mark);
    ASSERT_FALSE(deleted.ok());
    EXPECT_TRUE(deleted.refused(StockAdjRefused::Deleted));
    EXPECT_EQ(deleted.refusal().text, QString::fromLatin1(entries::kDocChangedText));
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);

    StockAdjDoc again = *LoadStockAdj(101, id);
    again.lines = {Line(1)};
    EXPECT_TRUE(SaveStockAdj(again).ok());
    EXPECT_DOUBLE_EQ(Read(QStringLiteral("select Qty from SF2"))[0].toDouble(), 1);
    const StockAdjDoc shown = *LoadStockAdj(101, id);
    EXPECT_TRUE(DeleteStockAdj(101, id, shown.mark).ok());
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
}

// The plain documents move the product's stock by the direction of their type in DocIdDef.
TEST_F(StockAdjSave, PlainDocumentsMoveTheProductsStock)
{
    lib::AppState& s = App::state();
    s.cnDatSet.Open(s.strAppPath + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();
    auto position = [&] {
        return lib::GetPosOrThrow(QDate(2025, 4, 1), QDate(2026, 3, 31), kCetz, year(), QStringLiteral("CL"), 1, 1,
                                  std::int16_t(kMain), 0, 0, 0);
    };
    const double before = position();
    EXPECT_DOUBLE_EQ(before, 40);   // the opening stock
    Saved(Doc(83, {Line(3, kBox, QString(), QString(), 20)}));
    EXPECT_DOUBLE_EQ(position(), before + 30);
    Saved(Doc(82, {Line(1, kBox)}));
    EXPECT_DOUBLE_EQ(position(), before + 20);
}

// The machine's date after the open year: a stock adjustment keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(StockAdjSave, AStockAdjustmentStoresNoDateOfTheMachine)
{
    sys::SetToday(testsupport::kMachineDay);
    ASSERT_GT(Saved(Doc(100, {Line(1, kBox)})), 0);
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}

// An excess of a batch in a godown it never came into, or dated before its purchase, brings it
// in at the batch's own MRP, stockist and retail rates.
TEST_F(StockAdjSave, AnExcessBringsABatchInAtItsOwnRatesInAnyGodownAndAtAnyDate)
{
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5) "
                                  "values (2, 1, 1, 'P1', '31/Dec/2027', '', '', '')"));
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "SPDetId, SF1Id, SF2Id, DocDate, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, "
                                  "MRPRate, CostId, UserId) values (2, 2, 1, 1, 1, 1, 92, 50, 0, 0, 0, '2025-06-01', 10, 1, "
                                  "10, 10, 10, 12, 13, 15, 1, 7)"));
    const struct {
        const char* what;
        std::int32_t gdnId;
        QDate date;
    } cases[] = {
        {"in a godown the batch never came into", kSide, QDate(2025, 7, 1)},
        {"dated before the purchase", kMain, QDate(2025, 5, 1)},
        {"in another godown before the purchase", kSide, QDate(2025, 5, 1)},
        {"in its own godown after the purchase", kMain, QDate(2025, 7, 1)},
    };
    std::int32_t docNo = 0;
    for (const auto& c : cases) {
        StockAdjDoc d = Doc(101, {Line(2, kStrip, QStringLiteral("p1"), QStringLiteral("31/12/2027"))}, ++docNo,
                            QString(), c.date);
        d.header.gdnId = c.gdnId;
        const std::int32_t id = Saved(d);
        auto m = year().OpenRecordset(
            QStringLiteral("select PrdEntId, MRPRate, Rate1, Rate2, GdnId from PrdEntDet where SF1Id = ? And DocId = 101"),
            {id});
        ASSERT_FALSE(m.EOF_()) << c.what;
        EXPECT_EQ(m[0].toInt(), 2) << c.what;
        EXPECT_DOUBLE_EQ(m[1].toDouble(), 15) << c.what;
        EXPECT_DOUBLE_EQ(m[2].toDouble(), 12) << c.what;
        EXPECT_DOUBLE_EQ(m[3].toDouble(), 13) << c.what;
        EXPECT_EQ(m[4].toInt(), c.gdnId) << c.what;
    }
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 2);
}

// An excess (or a shortage) typed with a batch number the product has and no expiry moves that
// batch: no second batch of the number.
TEST_F(StockAdjSave, ABatchNumberTheProductHasTypedWithoutExpiryIsThatBatch)
{
    const struct {
        int docId;
        const char* batch;
        double balance;   // CZ9 after the document
    } cases[] = {
        {101, "CZ9", 45},
        {101, " cz9 ", 50},
        {100, "cz9", 48},
    };
    std::int32_t docNo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        const std::int32_t id = Saved(Doc(c.docId, {Line(c.docId == 101 ? 5 : 2, kStrip, QString::fromLatin1(c.batch),
                                                         QString())},
                                          ++docNo));
        auto m = year().OpenRecordset(QStringLiteral("select PrdEntId from PrdEntDet where SF1Id = ? And DocId = ?"),
                                      {id, c.docId});
        ASSERT_FALSE(m.EOF_());
        EXPECT_EQ(m[0].toInt(), cz9);
        EXPECT_DOUBLE_EQ(Balance(cz9), c.balance);
    }
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
}
