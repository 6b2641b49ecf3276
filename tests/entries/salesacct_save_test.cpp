// The sales with sales accounts as documents and saves: the totals of the footer, the line
// shares of the per-line bill, the checks, the rows each bill writes, the batch re-tested
// inside the save, edit, load and delete, and a save that fails anywhere leaving nothing.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "platform/ui/MsgBox.h"
#include "salesacct_fixture.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"
#include "typed_sp_columns.h"

#include <functional>
#include <gtest/gtest.h>

using namespace entries;

namespace {

// A footer on a gross (one line of that total), the box typed in last and its value.
struct FooterCase {
    const char* name;
    double gross;
    int typed;                  // the box typed in (ChgBox), kChgLines for a line change
    std::vector<std::pair<int, double>> boxes;   // what the boxes hold before
    std::vector<std::pair<int, double>> expect;  // what they hold after
    double net;
};

SalesAcctDoc FooterDoc(double gross)
{
    SalesAcctDoc d;
    SalesAcctLine l;
    l.prdId = 1;
    l.qty = 1;
    l.rate = gross;
    RecalcLine(l);
    d.lines = {l};
    return d;
}

} // namespace

TEST(SalesAcctTotals, FooterBoxesFollowTheBoxTypedInLast)
{
    const FooterCase cases[] = {
        {"per cents on a gross of 1000", 1000, kChgLines,
         {{kChgDiscRate, 5}, {kChgSTaxRate, 4}, {kChgAORate, 1}, {kChgLORate, 2}},
         {{kChgDiscVal, 50}, {kChgSTaxVal, 38}, {kChgAOVal, 9.5}, {kChgLOVal, 19}}, 978.50},
        {"a discount amount gives its per cent", 3000, kChgDiscVal, {{kChgDiscVal, 100}}, {{kChgDiscRate, 3.33}}, 2900},
        {"a tax amount gives its per cent over gross less discount", 1000, kChgSTaxVal,
         {{kChgDiscVal, 50}, {kChgSTaxVal, 19}}, {{kChgSTaxRate, 2}}, 969},
        {"a tax per cent leaves the other charges", 1000, kChgSTaxRate,
         {{kChgSTaxRate, 5}, {kChgAORate, 3}, {kChgAOVal, 7}}, {{kChgSTaxVal, 50}, {kChgAOVal, 7}}, 1057},
        {"a less-other amount over a base of 0 keeps its per cent", 100, kChgLOVal,
         {{kChgDiscVal, 100}, {kChgLORate, 4}, {kChgLOVal, 10}}, {{kChgLORate, 4}}, -10},
        {"a charge amount typed without lines changes nothing", 0, kChgAOVal, {{kChgAORate, 3}, {kChgAOVal, 9}},
         {{kChgAORate, 3}}, 9},
    };
    for (const FooterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SalesAcctDoc d = c.gross > 0 ? FooterDoc(c.gross) : SalesAcctDoc{};
        for (auto [code, v] : c.boxes)
            d.footer.Box(code) = v;
        d.footer.chgBox = c.typed;
        CalcTotal(d);
        EXPECT_DOUBLE_EQ(d.footer.gross, c.gross);
        for (auto [code, v] : c.expect)
            EXPECT_DOUBLE_EQ(d.footer.Box(code), v) << "box " << code;
        EXPECT_DOUBLE_EQ(d.footer.net, c.net);
    }
}

// After a typed discount amount, the next line change derives the amount from the per cent.
TEST(SalesAcctTotals, ATypedAmountLivesOnAsItsPerCent)
{
    SalesAcctDoc d = FooterDoc(3000);
    d.footer.Box(kChgDiscVal) = 100;
    d.footer.chgBox = kChgDiscVal;
    CalcTotal(d);
    d.footer.chgBox = kChgLines;
    CalcTotal(d);
    EXPECT_DOUBLE_EQ(d.footer.Box(kChgDiscRate), 3.33);
    EXPECT_DOUBLE_EQ(d.footer.Box(kChgDiscVal), 99.90);
    EXPECT_DOUBLE_EQ(d.footer.net, 2900.10);
}

TEST(SalesAcctTotals, LineArithmeticOfTheCommittedCell)
{
    SalesAcctLine l;
    l.qty = 4;
    l.rate = 10;
    RecalcLine(l);
    ASSERT_TRUE(SetLineAmount(l, 250));
    EXPECT_DOUBLE_EQ(l.rate, 62.50);
    SetLineDiscVal(l, 25);
    EXPECT_DOUBLE_EQ(l.discRate, 10.00);
    EXPECT_DOUBLE_EQ(l.totAmt, 225.00);
    ASSERT_TRUE(SetLineQty(l, 2));
    EXPECT_DOUBLE_EQ(l.amount, 125.00);
    EXPECT_DOUBLE_EQ(l.totAmt, 112.50);
    // 0 or less is refused without a box and changes nothing.
    EXPECT_FALSE(SetLineQty(l, 0));
    EXPECT_FALSE(SetLineRate(l, -1));
    EXPECT_FALSE(SetLineAmount(l, 0));
    EXPECT_DOUBLE_EQ(l.qty, 2);
    // A discount above 100 per cent gives a negative total.
    SetLineDiscRate(l, 120);
    EXPECT_LT(l.totAmt, 0);
}

TEST(SalesAcctTotals, LineSharesAddUpToTheNet)
{
    struct Case {
        const char* name;
        std::vector<double> totals;
        double discRate;
        double net;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {"even", {100, 50}, 10, 135.00, {90.00, 45.00}},
        {"a paisa over goes to the last line", {100, 50}, 10, 135.01, {90.00, 45.01}},
        {"thirds", {100, 100, 100}, 3.33, 290.00, {96.67, 96.67, 96.66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesAcctDoc d;
        d.docId = kDocSalesAcctLine;
        for (double t : c.totals) {
            SalesAcctLine l;
            l.totAmt = t;
            d.lines.push_back(l);
        }
        d.footer.Box(kChgDiscRate) = c.discRate;
        d.footer.net = c.net;
        LineShares(d);
        for (size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_DOUBLE_EQ(d.lines[i].share, c.shares[i]) << i;
    }
}

class SalesAcctSaveTest : public SalesAcctDb {};

// 120: P40 30 strips at 10.00 from PT1, CR1 2 at 25.00, footer sales tax 5 %.
TEST_F(SalesAcctSaveTest, HeaderAccountBillWritesItsRowsAndLowersTheBatch)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(30, 10), Cotton(2)});
    d.footer.Box(kChgSTaxRate) = 5;
    d.footer.chgBox = kChgSTaxRate;
    CalcTotal(d);
    EXPECT_DOUBLE_EQ(d.footer.gross, 350.00);
    EXPECT_DOUBLE_EQ(d.footer.net, 367.50);
    ASSERT_FALSE(CheckBill(d));
    const SalesAcctKeys k = SaveOk(d);

    EXPECT_EQ(Rows(QStringLiteral("select DocId, Grp2Id, Act2Id, File1Id, Act1Id, UpStk from SP where SPId = ?"), {k.spId}),
              (QList<QStringList>{{"120", "6", "2", "0", "32", "1"}}));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActEffect, DocAmt, DocId from File1 where File1Id = ?"), {k.file1Id}),
              (QList<QStringList>{{"32", "1", "367.50", "120"}}));
    EXPECT_EQ(Rows(QStringLiteral("select GrpId, ActId, ActEffect, Amt from File2 where File1Id = ?"), {k.file1Id}),
              (QList<QStringList>{{"6", "33", "2", "367.50"}}));
    // One batch row: P40's, in strips, in MAIN; the cotton roll has none.
    EXPECT_EQ(Rows(QStringLiteral("select PrdEntId, BasQty, GdnId, LocId, CostId, UserId, DocId from PrdEntDet "
                                  "where SPId = ?"),
                   {k.spId}),
              (QList<QStringList>{{QString::number(pt1), "30.00", "1", "1", "1", "-1", "120"}}));
    EXPECT_EQ(Rows(QStringLiteral("select EngnId, EngnFrTrnId from MdlsDefM where MdlToTrnId = ? order by EngnId"),
                   {k.spId}),
              (QList<QStringList>{{"1", QString::number(k.file1Id)}, {"2", QString::number(k.sf1Id)}}));
    EXPECT_EQ(Count(QStringLiteral("SF2"), QStringLiteral("SF1Id = %1").arg(k.sf1Id)), 2);
    EXPECT_DOUBLE_EQ(Pt1Balance(), 70);
    EXPECT_DOUBLE_EQ(Pt1Balance(kG2), 0);
}

// 118: three lines of 100.00 on SALES - OTC, the sales account and SALES - OTC (the last of
// PT1); a discount of 10.00 typed.
TEST_F(SalesAcctSaveTest, LineAccountBillPostsEachLineItsShare)
{
    SalesAcctDoc d = Bill(kDocSalesAcctLine, {Line(kCotton, "CR1", "COTTON ROLL", "0", 4, 25, kOtc),
                                              Line(kBandage, "BD1", "BANDAGE", "0", 1, 100, kSalesAct),
                                              Pant(10, 10, kOtc)});
    d.footer.Box(kChgDiscVal) = 10;
    d.footer.chgBox = kChgDiscVal;
    CalcTotal(d);
    EXPECT_DOUBLE_EQ(d.footer.Box(kChgDiscRate), 3.33);
    EXPECT_DOUBLE_EQ(d.footer.net, 290.00);
    ASSERT_FALSE(CheckBill(d));
    const SalesAcctKeys k = SaveOk(d);
    EXPECT_EQ(Rows(QStringLiteral("select ActId, Amt from File2 where File1Id = ? order by File2Id"), {k.file1Id}),
              (QList<QStringList>{{"33", "96.67"}, {"2", "96.67"}, {"33", "96.66"}}));
    EXPECT_EQ(Rows(QStringLiteral("select PrdExt3 from SPDet where SPId = ? order by SrNo"), {k.spId}),
              (QList<QStringList>{{"33"}, {"2"}, {"33"}}));
    EXPECT_EQ(Rows(QStringLiteral("select DocId, File1Id, Act2Id from SP where SPId = ?"), {k.spId}),
              (QList<QStringList>{{"118", "0", "2"}}));
}

TEST_F(SalesAcctSaveTest, ChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        int docId;
        std::function<void(SalesAcctDoc&)> change;
        const char* text;
        const char* title;
        const char* focus;
        int line;
    };
    const Case cases[] = {
        {"no party", kDocSalesAcctHeader, [](SalesAcctDoc& d) { d.header.partyId = 0; }, "Please select the party.",
         "Validation message", "TxtParty", -1},
        {"no header account", kDocSalesAcctHeader, [](SalesAcctDoc& d) { d.salesActId = 0; },
         "Please select the sales account.", "Validation message", "txtActCode", -1},
        {"a line without account", kDocSalesAcctLine, [](SalesAcctDoc& d) { d.lines[1].actId = 0; },
         "Enter Account Name.", "Validation Message", "FG", 1},
        {"a line total of 0", kDocSalesAcctLine,
         [](SalesAcctDoc& d) {
             SetLineDiscRate(d.lines[0], 100);
             CalcTotal(d);
         },
         "Total Amount can not be zero.", "Validation Message", "FG", 0},
        {"no line", kDocSalesAcctHeader,
         [](SalesAcctDoc& d) {
             d.lines.clear();
             CalcTotal(d);
         },
         "Please select at least one product.", "Validation message", "FG", -1},
        {"due date before the date", kDocSalesAcctHeader, [](SalesAcctDoc& d) { d.header.dueDate = QDate(2025, 5, 9); },
         "The due date should be greather than or equal to document date", "Validation message", "DTPDueDate", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesAcctDoc d = Bill(c.docId, {Cotton(2, kOtc), Cotton(1, kOtc)});
        c.change(d);
        int line = -2;
        const std::optional<lib::Refusal> refused = CheckBill(d, &line);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text, QString::fromLatin1(c.text));
        EXPECT_EQ(refused->title, QString::fromLatin1(c.title));
        EXPECT_EQ(refused->focus, QString::fromLatin1(c.focus));
        EXPECT_EQ(line, c.line);
    }
    // The due days follow the due date; the same day is accepted.
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Cotton(2)});
    d.header.dueDate = QDate(2025, 5, 25);
    EXPECT_FALSE(CheckBill(d));
    EXPECT_EQ(d.header.dueDays, 15);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (118, 120)")), 0);
}

// Another bill takes PT1 between the picker and the save: the save re-tests the batch inside its
// transaction and writes nothing; the bill's own saved rows count as its own.
TEST_F(SalesAcctSaveTest, TheBatchIsTestedAgainInsideTheSave)
{
    Sale(pt1, QDate(2025, 5, 5), 55);
    SalesAcctDoc late = Bill(kDocSalesAcctHeader, {Pant(50, 10)});
    const lib::Result<SalesAcctKeys> refused = SaveSalesAcct(late, {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refused(SalesAcctRefused::Balance));
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Message"));
    EXPECT_EQ(refused.refusal().icon, ui::vbCritical);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);   // the purchase's

    // Two lines of the batch count together; 45 is what is left.
    SalesAcctDoc split = Bill(kDocSalesAcctLine, {Pant(25, 10, kOtc), Pant(21, 10, kOtc)});
    int line = -1;
    EXPECT_TRUE(SalesAcctBalanceRefusal(year(), split, 0, &line));
    split.lines[1].qty = 20;
    RecalcLine(split.lines[1]);
    CalcTotal(split);
    const SalesAcctKeys k = SaveOk(split);
    EXPECT_DOUBLE_EQ(Pt1Balance(), 0);
    // Saved again as it is: its own 45 are its own.
    EXPECT_TRUE(SaveSalesAcct(split, k));
    EXPECT_DOUBLE_EQ(LineBatchBalance(pt1, QDate(2026, 3, 31), kMain, k.spId, kDocSalesAcctLine), 45);
    EXPECT_DOUBLE_EQ(LineBatchBalance(pt1, QDate(2026, 3, 31), kMain, 0, kDocSalesAcctLine), 0);
}

TEST_F(SalesAcctSaveTest, ABatchNotInTheListIsRefused)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(5, 10)});
    d.lines[0].expiry = QStringLiteral("28/Feb/2027");
    const lib::Result<SalesAcctKeys> r = SaveSalesAcct(d, {});
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.refused(SalesAcctRefused::BatchMissing));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 0);
}

// "Don't Update Stock": no stock voucher, the batch row written all the same, no stock taken.
TEST_F(SalesAcctSaveTest, DontUpdateStockWritesNoStockVoucher)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(150, 10)});
    d.header.dontUpdateStock = true;
    const SalesAcctKeys k = SaveOk(d);
    EXPECT_EQ(k.sf1Id, 0);
    EXPECT_EQ(Rows(QStringLiteral("select UpStk from SP where SPId = ?"), {k.spId}), (QList<QStringList>{{"2"}}));
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId = 120")), 0);
    EXPECT_EQ(Rows(QStringLiteral("select SF1Id, SF2Id from PrdEntDet where SPId = ?"), {k.spId}),
              (QList<QStringList>{{"0", "0"}}));
    EXPECT_EQ(Rows(QStringLiteral("select EngnFrTrnId from MdlsDefM where MdlToTrnId = ? and EngnId = 2"), {k.spId}),
              (QList<QStringList>{{"0"}}));
    EXPECT_DOUBLE_EQ(Pt1Balance(), 100);
}

// A saved bill loads as it was saved; an edit keeps its keys and rewrites its rows in place; a
// number another bill of the type holds moves on, another type's does not count; the delete
// removes every row.
TEST_F(SalesAcctSaveTest, LoadEditNumberAndDelete)
{
    SalesAcctDoc first = Bill(kDocSalesAcctLine, {Pant(10, 10, kOtc), Cotton(2, kSalesAct)});
    const SalesAcctKeys k = SaveOk(first);
    SalesAcctDoc other = Bill(kDocSalesAcctHeader, {Cotton(1)});
    const SalesAcctKeys ko = SaveOk(other);
    EXPECT_EQ(other.header.docNo, 1);
    SalesAcctDoc clash = Bill(kDocSalesAcctLine, {Cotton(1, kOtc)});
    clash.header.docPref = QStringLiteral(" sa ");
    const SalesAcctKeys kc = SaveOk(clash);
    EXPECT_EQ(clash.header.docNo, 2);

    std::optional<LoadedSalesAcct> loaded = LoadSalesAcct(kDocSalesAcctLine, k.spId);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(LoadSalesAcct(kDocSalesAcctHeader, k.spId));
    SalesAcctDoc& d = loaded->doc;
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].actName, QStringLiteral("SALES - OTC"));
    EXPECT_EQ(d.lines[1].actId, kSalesAct);
    EXPECT_EQ(d.lines[0].prdEntId, pt1);
    EXPECT_DOUBLE_EQ(d.lines[0].batchBal, 100);   // its own 10 added back
    EXPECT_DOUBLE_EQ(d.footer.net, 150.00);
    EXPECT_EQ(loaded->keys.file1Id, k.file1Id);
    EXPECT_EQ(loaded->keys.partyActId, kClinic);

    d.lines.pop_back();
    d.footer.chgBox = kChgLines;
    CalcTotal(d);
    const SalesAcctKeys k2 = SaveOk(d, loaded->keys);
    EXPECT_EQ(k2.spId, k.spId);
    EXPECT_EQ(k2.file1Id, k.file1Id);
    EXPECT_EQ(Rows(QStringLiteral("select ActId, Amt from File2 where File1Id = ?"), {k.file1Id}),
              (QList<QStringList>{{"33", "100.00"}}));
    EXPECT_DOUBLE_EQ(Pt1Balance(), 90);

    std::optional<LoadedSalesAcct> header = LoadSalesAcct(kDocSalesAcctHeader, ko.spId);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->doc.salesActId, kOtc);
    EXPECT_EQ(header->doc.salesActName, QStringLiteral("SALES - OTC"));

    ASSERT_TRUE(DeleteSalesAcct(d, k2));
    for (const char* where : {"SP where SPId = %1", "SPDet where SPId = %1", "PrdEntDet where SPId = %1",
                              "MdlsDefM where MdlToTrnId = %1"}) {
        const QString w = QString::fromLatin1(where).arg(k.spId);
        EXPECT_EQ(year().OpenRecordset(QStringLiteral("select count(*) from ") + w)[0].toInt(), 0) << where;
    }
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("File1Id = %1").arg(k.file1Id)), 0);
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("SF1Id = %1").arg(k.sf1Id)), 0);
    EXPECT_DOUBLE_EQ(Pt1Balance(), 100);
    EXPECT_TRUE(LoadSalesAcct(kDocSalesAcctLine, kc.spId));
}

// An edited bill deleted meanwhile is refused and nothing is written.
TEST_F(SalesAcctSaveTest, AnEditOfABillDeletedMeanwhileIsRefused)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Cotton(2)});
    const SalesAcctKeys k = SaveOk(d);
    ASSERT_TRUE(DeleteSalesAcct(d, k));
    const lib::Result<SalesAcctKeys> r = SaveSalesAcct(d, k);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.refusal().text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 0);
}

TEST_F(SalesAcctSaveTest, AFailureAtAnyStatementLeavesTheFileAsItWas)
{
    const QString before = testsupport::FileContents(App::state().strYearPath);
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        SalesAcctDoc d = Bill(kDocSalesAcctLine, {Pant(10, 10, kOtc), Cotton(2, kSalesAct)});
        testsupport::StatementProbe probe;
        probe.failAt = k;
        probe.Install(year().handle());
        const lib::Result<SalesAcctKeys> r = SaveSalesAcct(d, {});
        testsupport::StatementProbe::Remove(year().handle());
        if (!probe.fired) {
            ASSERT_TRUE(r);
            break;
        }
        ASSERT_FALSE(r);
        EXPECT_FALSE(year().InTransaction());
        EXPECT_EQ(testsupport::FileContents(App::state().strYearPath), before);
        EXPECT_EQ(d.header.docNo, 1);
    }
    EXPECT_GT(k, 10);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 118")), 1);
}

// The header and footer as typed land in the bill's SP row: the sales-tax boxes, no free goods
// (the bill's footer has none) and the freight; the dispatch also names the transporter.
TEST_F(SalesAcctSaveTest, TheTypedHeaderAndFooterLandInTheirSPColumns)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Cotton(2)});
    TypeHeaderAndFooter(d.header, d.footer);
    const SalesAcctKeys k = SaveOk(d);
    EXPECT_EQ(Rows(QStringLiteral("select ") + kTypedColumns +
                       QStringLiteral(", STaxRate, STaxVal, TOTRate, TOTVal, FreightType, FreightVal, TPTName from SP "
                                      "where SPId = ?"),
                   {k.spId}),
              (QList<QStringList>{TypedValues() + QStringList{"4.00", "3.80", "0.00", "0.00", "2", "7.50", "ROAD"}}));
}

// The machine's date after the open year: a sales bill with sales accounts keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(SalesAcctSaveTest, ABillWithSalesAccountsStoresNoDateOfTheMachine)
{
    sys::SetToday(testsupport::kMachineDay);
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(30, 10), Cotton(2)});
    CalcTotal(d);
    ASSERT_FALSE(CheckBill(d));
    SaveOk(d);
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
