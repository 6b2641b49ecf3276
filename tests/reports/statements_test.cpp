// The profit and loss account and the balance sheet over a small trading year: openings of
// the cash (50000.00 Dr), the closing stock account (8000.00 Dr) and two partners (38000.00
// and 20000.00 Cr); cash vouchers for a purchase, freight inward, a sale, a sales return, rent
// and interest received. The rows of PLStd and PLStdDiff, the list windows, the stored stock
// values and profit, the partners' shares, the drill-down and the text pages.

#include "reports/final/FrmProfitShrDist11.h"
#include "reports/final/FrmStatement.h"
#include "reports/final/PLPages.h"
#include "reports/final/StatementWindow.h"
#include "reports/final/frmActTally.h"
#include "reports/RegisterForms.h"
#include "lib/ActBal.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "lib/ReportConnections.h"
#include "platform/report/ReportFile.h"
#include "lib/WorkTransaction.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "support/OtherComputerSave.h"
#include "support/Reports.h"
#include "books_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <utility>

using namespace vouchers;

// A namespace of its own: the test files share one unity source.
namespace statements {

namespace {

// Ids of accounts the voucher fixture's master already holds; the tests look their rows up by
// these numbers. The two partner ids are free because SetUp first deletes every account from 31
// upwards. The tests also put accounts 50 to 52, 60 and 61 into the same cleared range.
constexpr std::int32_t kCashAct = 1, kSalesAct = 2, kPurchaseAct = 3, kSalesReturnAct = 5, kFreightAct = 9;
constexpr std::int32_t kClStkAct = 14, kInterestAct = 19, kRentAct = 23;
constexpr std::int32_t kPartnerX = 40, kPartnerY = 41;
const QDate kYearEnd(2011, 3, 31);

// Every test starts from the same small books, opened by SetUp, and reads them either through the
// finals builders or through the windows the form registry opens. Over the full year with stocks
// of 8000 and 12000 the gross profit is 43000 + 12000 - 8000 - 30000 - 1000 = 16000 and the net
// profit 16000 + 500 - 6000 = 10500. Cash ends at 50000 + 45500 - 39000 = 56500. Changing an
// opening or a voucher in SetUp shifts nearly all expected figures below.
class Statements : public vchtest::VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        // Clears the ids from 31 up, so that the partners inserted next, and the extra accounts of
        // single tests, meet no existing account of the same id.
        master().Execute(QStringLiteral("delete from ActMst where ActId >= 31"));
        addAccount(kPartnerX, QStringLiteral("PARTNER X"), QStringLiteral("PX"), 1);
        addAccount(kPartnerY, QStringLiteral("PARTNER Y"), QStringLiteral("PY"), 1);
        // Debits are positive and credits negative. The four openings add up to nothing (50000 +
        // 8000 - 38000 - 20000), so the balance sheet can tally; a test that adds openings has to
        // keep the sum at zero.
        Opening(kCashAct, 50000);
        Opening(kClStkAct, 8000);
        Opening(kPartnerX, -38000);
        Opening(kPartnerY, -20000);
        reports::RegisterForms(shell::FormRegistry::global());
        // Payments are numbered 1 to 4 and receipts 1 and 2, each type in its own series. Tests
        // that enter more vouchers go on from there, with receipt 3 and payment 5, so a voucher
        // added here moves their numbers too.
        Cash(VchType::Payment, QDate(2010, 4, 10), kPurchaseAct, 30000, 1);
        Cash(VchType::Payment, QDate(2010, 4, 20), kFreightAct, 1000, 2);
        Cash(VchType::Receipt, QDate(2010, 5, 5), kSalesAct, 45000, 1);
        Cash(VchType::Payment, QDate(2010, 5, 6), kSalesReturnAct, 2000, 3);
        Cash(VchType::Payment, QDate(2010, 6, 1), kRentAct, 6000, 4);
        Cash(VchType::Receipt, QDate(2010, 7, 1), kInterestAct, 500, 2);
    }

    // The registry is global and outlives a test, so windows left open are unloaded here. They go
    // first because closing a report window deletes its run from the work database, which has to
    // happen before the base class takes the books down.
    void TearDown() override
    {
        for (const char* name : {"RptPNL", "RptBS", "FrmPNL", "FrmBS", "frmActTally", "FrmProfitShrDist11"})
            shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        // The builders read the year through lib::ReportYear(). It is closed before the base class
        // ends the test, so the next test does not read through a connection to the books of this
        // one.
        lib::CloseReportYear();
        VoucherTest::TearDown();
    }

    // Writes the opening straight into the year's table, past any entry window. A positive amount
    // is a debit and a negative one a credit: -38000 is a partner's 38000.00 Cr.
    void Opening(std::int32_t actId, double amount, std::int16_t costId = 1)
    {
        year().Execute(QStringLiteral("insert into OpBal (NewId, OldId, LocId, CostId, ActId, OpAmt, SttsId) "
                                      "values (1, 1, 1, ?, ?, ?, '1')"),
                       {costId, actId, amount});
    }

    // One voucher of a single line against the cash account. A payment debits the given account
    // and a receipt credits it, which is why the sales return, entered as a payment of 2000,
    // brings the sales of 45000 down to 43000. The date is set after Make, which is not given one,
    // and before the save.
    void Cash(VchType type, const QDate& date, std::int32_t actId, double amount, int no)
    {
        Voucher v = Make(type, kCashAct, {Line(actId, amount)}, type == VchType::Receipt ? QStringLiteral("R") : QStringLiteral("P"), no);
        v.h.docDate = date;
        SaveNew(v);
    }

    // Stores a partner's percentage for one cost centre. The new id is the highest plus one;
    // ifnull turns the null maximum of an empty table into 0, so the first row gets id 1 instead
    // of a null.
    void Share(std::int32_t actId, double share, std::int16_t costId = 1)
    {
        master().Execute(QStringLiteral("insert into ActExt (ActExtId, ActId, CostId, CapShare) values "
                                        "((select ifnull(max(ActExtId), 0) + 1 from ActExt), ?, ?, ?)"),
                         {actId, costId, share});
    }

    // The year pair comes from the program's state, as in a real run. Cost centre 0 stands for all
    // centres together; another number limits the figures to that centre.
    static finals::Scope Scope(std::int16_t costId = 0)
    {
        const lib::AppState& s = App::state();
        return {s.intNewId, s.intOldId, costId};
    }

    // Opens a form by its registered name, as a menu item would. The result is null if nothing
    // opened or the window is of another class, so callers assert on it before they use it.
    template <class W>
    W* Open(const char* name)
    {
        auto* w = qobject_cast<W*>(shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(name))));
        if (w)
            testsupport::Settle();
        return w;
    }
    // Finds a window that is already open and does not open one. A null result is therefore
    // evidence too: the tests of failed runs use it to show that no list window appeared.
    template <class W>
    W* Window(const char* name)
    {
        return qobject_cast<W*>(shell::FormRegistry::global().Instance(QString::fromLatin1(name)));
    }

    // Fills in the criteria for the whole year but does not run the report; the test calls
    // cmdOk_Click itself, after any change of its own. The stock values are texts because they go
    // into the boxes as typed.
    finals::RptPNL* ProfitAndLoss(const QString& op, const QString& cl)
    {
        auto* w = Open<finals::RptPNL>("RptPNL");
        if (!w)
            return nullptr;
        w->DTPFrDt->setDate(QDate(2010, 4, 1));
        w->DTPToDt->setDate(kYearEnd);
        w->TxtOpStk->setText(op);
        w->TxtClStk->setText(cl);
        return w;
    }

    // Sets the date alone. The stock boxes keep what the window itself put into them, so a test
    // that needs a certain closing stock has to store it beforehand or type it afterwards.
    finals::RptBS* BalanceSheet(const QDate& asOn)
    {
        auto* w = Open<finals::RptBS>("RptBS");
        if (w)
            w->DTPToDt->setDate(asOn);
        return w;
    }

    // "caption|amount|group|account" of a side.
    static QString Side(const finals::PLSide& s)
    {
        // Caption and amount go in with one arg call, so the amount cannot land on a marker inside
        // the caption. The two ids follow in calls that search the text again: "Add profit 60% =
        // 6300" comes through because a space, not a digit, follows its percent sign.
        return QStringLiteral("%1|%2|%3|%4").arg(s.part, lib::FmtAmt(s.val, 2)).arg(s.grpId).arg(s.actId);
    }
    // Each row as "sec: left || right".
    static QStringList Rows(const std::vector<finals::PLRow>& rows)
    {
        QStringList out;
        // The section goes in first and both sides together in one call after it, so a percent
        // sign in the left side's caption is not searched again when the right side is filled in.
        for (const auto& r : rows)
            out << QStringLiteral("%1: %2 || %3").arg(r.sec).arg(Side(r.left), Side(r.right));
        return out;
    }

    // The stock values and profit kept for the current year pair. Where no run has stored them
    // yet, found is false, which is how the tests of refused and failed runs see that nothing was
    // written.
    finals::StkSetRow Stored()
    {
        const lib::AppState& s = App::state();
        return finals::ReadStkSet(App::state().cnSetting, s.intNewId, s.intOldId);
    }

    // Gives the first line with this caption, or null. Column 0 holds the left captions and column
    // 2 the right ones, so the same caption, such as "Gross Profit", can be looked up on either
    // side. Texts are trimmed because account lines are indented under their group.
    static QTreeWidgetItem* LineOf(QTreeWidget* list, const QString& text, int col = 0)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(col).trimmed() == text)
                return list->topLevelItem(i);
        return nullptr;
    }
    static QStringList Cells(QTreeWidgetItem* item)
    {
        if (!item)
            return {QStringLiteral("<none>")};
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }

    // Both amounts of a totals line bold and magenta, the captions' cells left alone.
    static void ExpectMagentaTotals(QTreeWidgetItem* item)
    {
        // A fatal assertion leaves this helper only, and is allowed here because the helper
        // returns void. The calling test carries on after it.
        ASSERT_NE(item, nullptr);
        for (int col : {1, 3}) {
            EXPECT_EQ(item->foreground(col).color(), QColor(Qt::magenta)) << "column " << col;
            EXPECT_TRUE(item->font(col).bold()) << "column " << col;
        }
    }

    // Opened without the Text flag and read as Latin-1, so each byte becomes one character: the
    // carriage returns and the control character at the start of the print lines stay comparable.
    // A file that does not open is reported and reads as empty.
    static QString ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll());
    }

    // A table name cannot be a bound parameter, so it is built into the statement, while the run's
    // id is bound. count(*) returns one row even for an empty table, so the first field can be
    // read without checking for the end.
    int Count(const char* table, std::int64_t key)
    {
        return int(App::state()
                       .cnDataWork.OpenRecordset(QStringLiteral("select count(*) from %1 where PLStdId = ?").arg(QString::fromLatin1(table)),
                                                 {key})[0]
                       .toInt());
    }
};

} // namespace

TEST_F(Statements, ProfitAndLossRowsPairExpensesWithIncomesSectionBySection)
{
    const lib::AppState& s = App::state();
    // The whole year with an opening stock of 8000 and a closing stock of 12000; the last flag
    // asks for the account lines as well. Sales stand at 45000 less the 2000 returned.
    finals::PLCriteria c{s.dtYrFrDt, kYearEnd, s.dtYrFrDt, 8000, 12000, false};
    const auto rows = finals::BuildPLStd(lib::ReportYear(), master(), Scope(), c);
    EXPECT_EQ(Rows(rows), (QStringList{
                              "1: Opening stock|8000.00|0|0 || Sales Accounts|43000.00|6|0",
                              "1: Purchase Accounts|30000.00|7|0 || Closing stock|12000.00|0|0",
                              "1: Direct Expenses|1000.00|8|0 ||  |0.00|0|0",
                              "2: Indirect Expenses|6000.00|9|0 || Indirect Incomes|500.00|11|0",
                          }));
    // One entry per section, holding the result carried in from the sections before it. The first
    // has nothing before it, so 0; the second takes the gross profit, 43000 + 12000 on the right
    // less 8000 + 30000 + 1000 on the left = 16000.
    const auto diffs = finals::BuildPLStdDiff(rows);
    ASSERT_EQ(diffs.size(), 2u);
    EXPECT_EQ(diffs[0].sec, 1);
    EXPECT_EQ(diffs[0].preDiff, 0);
    EXPECT_EQ(diffs[1].sec, 2);
    EXPECT_EQ(diffs[1].preDiff, 16000);

    // The account lines under their groups, counted nowhere.
    c.detail = true;
    // Each side lists its own groups and accounts without regard to the other, and the rows pair
    // them by position alone. The two sales accounts therefore push the closing stock down to the
    // fourth row, beside the direct expenses.
    EXPECT_EQ(Rows(finals::BuildPLStd(lib::ReportYear(), master(), Scope(), c)),
              (QStringList{
                  "1: Opening stock|8000.00|0|0 || Sales Accounts|43000.00|6|0",
                  "1: Purchase Accounts|30000.00|7|0 || Sales Account|45000.00|6|2",
                  "1: Purchase Account|30000.00|7|3 || Sales Return Account|-2000.00|6|5",
                  "1: Direct Expenses|1000.00|8|0 || Closing stock|12000.00|0|0",
                  "1: Freight Inward|1000.00|8|9 ||  |0.00|0|0",
                  "2: Indirect Expenses|6000.00|9|0 || Indirect Incomes|500.00|11|0",
                  "2: Rent|6000.00|9|23 || Interest Received|500.00|11|19",
              }));
    // The account lines repeat amounts already in their groups. Counted as well, they would make
    // the carried result 98000 - 70000 = 28000 instead of 16000.
    EXPECT_EQ(finals::BuildPLStdDiff(finals::BuildPLStd(lib::ReportYear(), master(), Scope(), c))[1].preDiff, 16000);

    // From May: no opening, no April purchase or freight; no stock entry for 0.
    c = {QDate(2010, 5, 1), kYearEnd, s.dtYrFrDt, 0, 0, false};
    EXPECT_EQ(Rows(finals::BuildPLStd(lib::ReportYear(), master(), Scope(), c)),
              (QStringList{
                  "1:  |0.00|0|0 || Sales Accounts|43000.00|6|0",
                  "2: Indirect Expenses|6000.00|9|0 || Indirect Incomes|500.00|11|0",
              }));
    // A cost centre without vouchers: no row at all.
    master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'BRANCH', 1)"));
    // Both stock values are 0, which makes no stock entry, as in the case before. An empty list
    // then means that no group with a zero balance was given a row either.
    c = {s.dtYrFrDt, kYearEnd, s.dtYrFrDt, 0, 0, false};
    EXPECT_TRUE(finals::BuildPLStd(lib::ReportYear(), master(), Scope(2), c).empty());
}

TEST_F(Statements, RightEntriesFillFromTheTopOfTheirSectionAndAppendPastTheEnd)
{
    // A second sales group whose accounts cancel out, and one more with a balance.
    master().Execute(QStringLiteral("insert into ActGrpMst (ActGrpId, NewId, OldId, MnGrpId, ActGrpName, ActGrpType) "
                                    "values (40, 1, 1, 0, 'Export Sales', 'SALE'), (41, 1, 1, 0, 'Counter Sales', 'SALE')"));
    addAccount(50, QStringLiteral("Export A"), QStringLiteral("E1"), 40);
    addAccount(51, QStringLiteral("Export B"), QStringLiteral("E2"), 40);
    addAccount(52, QStringLiteral("Counter"), QStringLiteral("C1"), 41);
    // 700 received on one export account and 700 paid on the other leave their group at zero
    // although both accounts moved. The group has to vanish from the rows, while Counter Sales
    // with 900 takes the next free place on the right.
    Cash(VchType::Receipt, QDate(2010, 8, 1), 50, 700, 3);
    Cash(VchType::Payment, QDate(2010, 8, 2), 51, 700, 5);
    Cash(VchType::Receipt, QDate(2010, 8, 3), 52, 900, 4);
    const lib::AppState& s = App::state();
    finals::PLCriteria c{s.dtYrFrDt, kYearEnd, s.dtYrFrDt, 0, 12000, false};
    // With no opening stock the left side of the trading section has two entries and the right
    // side three. The third right entry gets a row of its own with a blank left side and stays in
    // section 1, ahead of the indirect expenses.
    EXPECT_EQ(Rows(finals::BuildPLStd(lib::ReportYear(), master(), Scope(), c)),
              (QStringList{
                  "1: Purchase Accounts|30000.00|7|0 || Sales Accounts|43000.00|6|0",
                  "1: Direct Expenses|1000.00|8|0 || Counter Sales|900.00|41|0",
                  "1:  |0.00|0|0 || Closing stock|12000.00|0|0",
                  "2: Indirect Expenses|6000.00|9|0 || Indirect Incomes|500.00|11|0",
              }));
}

TEST_F(Statements, ProfitAndLossRunStoresTheStockValuesAndShowsTheGrossAndNetResult)
{
    auto* w = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    // The run is stored under the window's run id: the four paired rows and one carried result for
    // each of the two sections, the same numbers the builders give when called directly.
    EXPECT_EQ(Count("PLStd", w->lngPLStdId), 4);
    EXPECT_EQ(Count("PLStdDiff", w->lngPLStdId), 2);
    const finals::StkSetRow stored = Stored();
    EXPECT_EQ(stored.opStkVal, 8000);
    EXPECT_EQ(stored.clStkVal, 12000);

    auto* list = Window<finals::FrmStatement>("FrmPNL");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->strPLBS, QStringLiteral("PNL"));
    EXPECT_EQ(list->lblHdng->text(), QStringLiteral("  Profit & Loss Amount As On 01-04-2010 for All cost centres"));
    QTreeWidget* lvw = list->LvwPNL;
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Opening stock"))),
              (QStringList{"Opening stock", "8000.00 Dr", "Sales Accounts", "43000.00 Cr"}));
    // The gross profit appears twice. On the left it closes the trading section, and on the right
    // it opens the next one as the amount brought down; the column given to LineOf tells the two
    // apart.
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Gross Profit"))), (QStringList{"Gross Profit", "16000.00", " ", " "}));
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Gross Profit"), 2)), (QStringList{" ", " ", "Gross Profit", "16000.00"}));
    QTreeWidgetItem* net = LineOf(lvw, QStringLiteral("Net Profit"));
    EXPECT_EQ(Cells(net), (QStringList{"Net Profit", "10500.00", " ", " "}));
    // Both sides close with the same total: rent 6000 + net profit 10500 on the left, gross profit
    // 16000 + interest 500 on the right.
    EXPECT_EQ(Cells(lvw->topLevelItem(lvw->topLevelItemCount() - 1)), (QStringList{" ", "16500.00", " ", "16500.00"}));
    ExpectMagentaTotals(lvw->topLevelItem(lvw->topLevelItemCount() - 1));
    // The totals line that closes the trading section above the gross profit brought down.
    const int gross = lvw->indexOfTopLevelItem(LineOf(lvw, QStringLiteral("Gross Profit"), 2));
    // The result brought down comes after a blank line, and that one after the totals line, so the
    // totals stand two lines above it. The check keeps the index below from going negative when
    // the line is missing or too high up.
    ASSERT_GE(gross, 2);
    ExpectMagentaTotals(lvw->topLevelItem(gross - 2));
    // The group totals: an ordinary debit blue on the left, an ordinary credit red on the right.
    QTreeWidgetItem* purchases = LineOf(lvw, QStringLiteral("Purchase Accounts"));
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->foreground(1).color(), QColor(Qt::blue));
    EXPECT_EQ(LineOf(lvw, QStringLiteral("Opening stock"))->foreground(3).color(), QColor(Qt::red));

    // A second run with a loss refills the open window; the first run's rows are gone.
    const std::int64_t first = w->lngPLStdId;
    w->TxtClStk->setText(QStringLiteral("0"));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(Count("PLStd", first), 0);
    EXPECT_EQ(Count("PLStdDiff", first), 0);
    // With no closing stock the trading result falls to 43000 - 39000 = 4000, and 4000 + 500 -
    // 6000 gives a loss of 1500. A loss stands on the right. The old list pointer still serves,
    // since the run refills the same window.
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Gross Profit"))), (QStringList{"Gross Profit", "4000.00", " ", " "}));
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Net Loss"), 2)), (QStringList{" ", " ", "Net Loss", "1500.00"}));
    EXPECT_EQ(Stored().clStkVal, 0);

    // Closing the window deletes its run.
    const std::int64_t last = w->lngPLStdId;
    shell::FormRegistry::global().Unload(QStringLiteral("RptPNL"));
    EXPECT_EQ(Count("PLStd", last), 0);
    EXPECT_EQ(Count("PLStdDiff", last), 0);
}

// The lines the profit and loss account shows and prints, from a run of two sections: a
// gross result closes the trading section on its side with the totals both sides close with,
// and is brought down on the other side; the net result and the closing totals end the account.
// A profit closes on the left (brought down on the right), a loss the other way round.
TEST(ProfitAndLossLines, ResultsAndTotalsFollowEachSectionOnTheirSides)
{
    const auto row = [](int sec, const char* left, double l, const char* right, double r) {
        finals::PLRow x;
        x.sec = sec;
        x.left.part = QString::fromLatin1(left);
        x.left.val = l;
        x.right.part = QString::fromLatin1(right);
        x.right.val = r;
        return x;
    };
    using K = finals::PLShownLine::Kind;
    // Profits: 150 - 100 = 50 gross, then 50 + 5 - 30 = 25 net, and both sides close at 55.
    // Losses: 80 - 100 leaves 20, brought down on the left, then 20 + 30 against 10 leaves 40, and
    // both sides close at 50.
    const struct Case {
        const char* what;
        double sales, incomes;
        std::vector<QString> expected;   // kind: left caption left amount | right caption right amount
    } cases[] = {
        {"profits", 150, 5,
         {"R: Purchases 100 | Sales 150", "P: Gross Profit 50 |   0", "T:   150 |   150", "B:   0 |   0",
          "P:   0 | Gross Profit 50", "R: Rent 30 | Commission 5", "P: Net Profit 25 |   0", "T:   55 |   55"}},
        {"losses", 80, 10,
         {"R: Purchases 100 | Sales 80", "P:   0 | Gross Loss 20", "T:   100 |   100", "B:   0 |   0",
          "P: Gross Loss 20 |   0", "R: Rent 30 | Commission 10", "P:   0 | Net Loss 40", "T:   50 |   50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<finals::PLRow> rows = {row(1, "Purchases", 100, "Sales", c.sales),
                                                 row(2, "Rent", 30, "Commission", c.incomes)};
        std::vector<QString> shown;
        for (const finals::PLShownLine& l : finals::PNLShownLines(rows)) {
            // One letter for each kind: R a row of the run, P a result, T the totals, B the blank
            // line between sections. An empty side has a single space as its caption and 0 as its
            // amount, which is why it reads as three spaces and a zero.
            const char kind = l.kind == K::Row ? 'R' : l.kind == K::Result ? 'P' : l.kind == K::Totals ? 'T' : 'B';
            shown.push_back(QStringLiteral("%1: %2 %3 | %4 %5")
                                .arg(QChar::fromLatin1(kind))
                                .arg(l.row.left.part)
                                .arg(l.row.left.val)
                                .arg(l.row.right.part)
                                .arg(l.row.right.val));
        }
        EXPECT_EQ(shown, c.expected);
        // Printed, the same lines in order; the results and totals marked to show their amounts.
        const std::vector<finals::PLRow> printed = finals::PNLPrintedRows(rows);
        // Fatal, because the loop below uses one index for both lists and would run past the end
        // of the shorter one.
        ASSERT_EQ(printed.size(), c.expected.size());
        for (std::size_t i = 0; i < printed.size(); ++i) {
            // The printed rows get fresh serial numbers from 1, without a gap for the lines added
            // between the rows of the run.
            EXPECT_EQ(printed[i].srNo, std::int32_t(i + 1));
            const bool marked = c.expected[i].startsWith(QLatin1Char('P')) || c.expected[i].startsWith(QLatin1Char('T'));
            EXPECT_EQ(printed[i].ext, marked ? QStringLiteral("T") : QString()) << i;
        }
        // Index 4 follows the row, the result, the totals and the blank line of the first section,
        // so it is the result brought down. It has to carry section 2, or it would be printed with
        // the trading account.
        EXPECT_EQ(printed[4].sec, 2) << "the result brought down opens the second section";
    }
}

TEST_F(Statements, ProfitAndLossRefusesAPeriodThatEndsBeforeItStarts)
{
    auto* w = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(w, nullptr);
    w->DTPFrDt->setDate(QDate(2010, 5, 1));
    w->DTPToDt->setDate(QDate(2010, 4, 30));
    // The expected message is announced before the click, since the box comes up while cmdOk_Click
    // is still running. The id of 0 and the missing stored row then show that the dates are
    // checked before anything is written.
    boxes.Expect(QStringLiteral("From Date can not be greater than To Date"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(w->lngPLStdId, 0);
    EXPECT_FALSE(Stored().found);
}

TEST_F(Statements, StockBoxesTakeDigitsAndOnePoint)
{
    auto* w = Open<finals::RptPNL>("RptPNL");
    ASSERT_NE(w, nullptr);
    // The stored values (none yet) stand in the boxes.
    EXPECT_EQ(w->TxtOpStk->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtClStk->text(), QStringLiteral("0"));
    w->TxtClStk->clear();
    // The slash, the letter and the minus sign are dropped, and so is the second point: 1, 0, 5,
    // the point, 5 and 2 remain, giving 105.52. No negative stock value can be typed this way.
    QTest::keyClicks(w->TxtClStk, QStringLiteral("10/5.5.2a-"));
    EXPECT_EQ(w->TxtClStk->text(), QStringLiteral("105.52"));
}

TEST_F(Statements, YearProfitAndGroupedBalancesEqualTheLibrarysPerAccount)
{
    const lib::AppState& s = App::state();
    // At the end of April only the purchase and the freight count, so the expected result is 12000
    // - 8000 - 31000 = -27000, a loss. The two later dates cover all the vouchers.
    for (const QDate& d : {QDate(2010, 4, 30), QDate(2010, 9, 30), kYearEnd}) {
        // Debits less credits over the income and expense accounts, so a profit makes the sum
        // negative and it is subtracted below. For the full year it is 39000 - 45500 = -6500, and
        // 4000 + 6500 = 10500.
        double sum = 0;
        for (std::int32_t id : {kPurchaseAct, kFreightAct, kSalesAct, kSalesReturnAct, kRentAct, kInterestAct})
            sum += lib::QAActOrCr(id, s.dtYrFrDt, d, QStringLiteral("DR"), year(), master(), 1, 1, QStringLiteral("1"), 1, 0) -
                   lib::QAActOrCr(id, s.dtYrFrDt, d, QStringLiteral("CR"), year(), master(), 1, 1, QStringLiteral("1"), 1, 0);
        EXPECT_DOUBLE_EQ(finals::YearProfit(lib::ReportYear(), master(), Scope(), s.dtYrFrDt, d, 8000, 12000),
                         lib::RoundAmt(12000 - 8000 - sum));
    }
    EXPECT_EQ(finals::YearProfit(lib::ReportYear(), master(), Scope(), s.dtYrFrDt, kYearEnd, 8000, 12000), 10500);

    // Each balance sheet amount is the library's closing balance of its account.
    Share(kPartnerX, 100);
    // Profit and closing stock are passed as 0, so the accounts' own balances are left to compare;
    // the last flag asks for the account lines.
    finals::BSCriteria c{kYearEnd, 0, 0, true};
    for (const auto& r : finals::BuildBSRows(lib::ReportYear(), master(), Scope(), c)) {
        for (const auto* side : {&r.left, &r.right}) {
            // Group totals, stock and blank sides have no account id and so no balance to compare
            // with. Group 1 is left out because a partner's lines show capital with the profit
            // share, or a text with no amount.
            if (side->actId == 0 || side->grpId == 1)
                continue;
            const double b = lib::QAActBal(side->actId, kYearEnd, QStringLiteral("CL"), year(), master(), 1, 1,
                                           QStringLiteral("1"), 0);
            // The left side shows credit balances as positive amounts, while the library returns a
            // credit as negative, so the sign is turned for the left side only.
            EXPECT_EQ(side == &r.left ? -side->val : side->val, b) << side->part.toStdString();
        }
    }
}

// Each step of a build announces itself with the number of its accounts, then ticks once per
// account; the windows show the messages one below the other and run the bar over each step.
TEST_F(Statements, BuildsShowTheirStepsAndTickOncePerAccount)
{
    struct Step {
        QString message;
        int accounts = 0, ticks = 0;
    };
    std::vector<Step> steps;
    finals::StepProgress progress;
    // Each announced step opens a new entry, and the ticks that follow are counted on the last
    // one. Both callbacks write to the same list, which is cleared between builds so that each
    // build is judged by itself.
    progress.step = [&](const QString& m, int n) { steps.push_back({m, n, 0}); };
    progress.tick = [&] {
        ASSERT_FALSE(steps.empty()) << "a tick before the first step";
        ++steps.back().ticks;
    };
    // Checks each step's ticks against the accounts it announced before handing back the messages,
    // so one call after a build covers both the texts and the counts.
    const auto messages = [&] {
        QStringList out;
        for (const Step& st : steps) {
            EXPECT_EQ(st.ticks, st.accounts) << st.message.toStdString();
            out << st.message;
        }
        return out;
    };
    const QStringList plSteps{"Step 1 of 5", "Step 2 of 5...", "Step 3 of 5...", "Step 4 of 5...", "Step 5 of 5..."};
    const lib::AppState& s = App::state();
    finals::PLCriteria pl{s.dtYrFrDt, kYearEnd, s.dtYrFrDt, 8000, 12000, false};
    finals::BuildPLStd(lib::ReportYear(), master(), Scope(), pl, progress);
    EXPECT_EQ(messages(), plSteps);
    // The purchase, freight, sales and rent accounts stand in steps 1 to 4.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_GT(steps[k].accounts, 0) << k;

    steps.clear();
    // The year's profit goes through the same five steps as the full account, so a window that
    // needs only the figure shows the same progress.
    EXPECT_EQ(finals::YearProfit(lib::ReportYear(), master(), Scope(), s.dtYrFrDt, kYearEnd, 8000, 12000, progress),
              10500);
    EXPECT_EQ(messages(), plSteps);

    steps.clear();
    finals::BSCriteria bs{kYearEnd, 10500, 12000, false};
    finals::BuildBSRows(lib::ReportYear(), master(), Scope(), bs, nullptr, progress);
    EXPECT_EQ(messages(), (QStringList{"Step 1 of 2 ...", "Step 2 of 2 ..."}));
    EXPECT_GE(steps[0].accounts, 2) << "the two partners at least";
    EXPECT_GE(steps[1].accounts, 1) << "the cash account at least";

    auto* w = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(w->picMsg->text(), plSteps.join(QLatin1Char('\n')));
    EXPECT_EQ(w->pg->value(), w->pg->maximum());
    // A second run starts its messages afresh.
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(w->picMsg->text(), plSteps.join(QLatin1Char('\n')));

    auto* b = BalanceSheet(kYearEnd);
    ASSERT_NE(b, nullptr);
    Share(kPartnerX, 60);
    Share(kPartnerY, 40);
    EXPECT_TRUE(b->cmdOk_Click());
    // A balance sheet run works out the year's profit first, with its five steps, and then builds
    // its own two, for the liabilities and the assets. The messages of both stand one below the
    // other in the same box.
    EXPECT_EQ(b->picMsg->text(), (plSteps + QStringList{"Step 1 of 2 ...", "Step 2 of 2 ..."}).join(QLatin1Char('\n')));
    EXPECT_EQ(b->pg->value(), b->pg->maximum());
}

TEST_F(Statements, BalanceSheetCarriesTheProfitToThePartnersAndTallies)
{
    Share(kPartnerX, 60);
    Share(kPartnerY, 40);
    // Stores the two stock values without a profit, so the 10500 found after the run can have come
    // from the run alone.
    finals::SaveStkSet(App::state().cnSetting, 1, 1, 8000, 12000, std::nullopt);
    auto* w = BalanceSheet(kYearEnd);
    ASSERT_NE(w, nullptr);
    // The opening stock is the closing stock account's opening, the closing stock the stored one.
    EXPECT_EQ(w->TxtOpStk->text(), QStringLiteral("8000"));
    EXPECT_EQ(w->TxtClStk->text(), QStringLiteral("12000.00"));
    EXPECT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    EXPECT_EQ(w->txtHidPNL->text(), QStringLiteral("10500.00"));
    // The partners share 10500 as 60 and 40 per cent: 38000 + 6300 = 44300 and 20000 + 4200 =
    // 24200, together the 68500 of their group. Cash 56500 and closing stock 12000 make the same
    // 68500 on the right. The lines explaining a share carry no amount, so nothing is counted
    // twice.
    EXPECT_EQ(Rows(finals::ReadPLRun(App::state().cnDataWork, w->lngPLStdId)),
              (QStringList{
                  "1: Capital Account|68500.00|1|0 || Cash-in-hand|56500.00|2|0",
                  "1: PARTNER X 's Capital|44300.00|1|40 ||  |0.00|0|0",
                  "1: Balance = 38000.00 Cr|0.00|1|40 ||  |0.00|0|0",
                  "1: Add profit 60% = 6300|0.00|1|40 ||  |0.00|0|0",
                  "1: PARTNER Y 's Capital|24200.00|1|41 ||  |0.00|0|0",
                  "1: Balance = 20000.00 Cr|0.00|1|41 ||  |0.00|0|0",
                  "1: Add profit 40% = 4200|0.00|1|41 ||  |0.00|0|0",
                  "1:  |0.00|0|0 || Closing stock value.|12000.00|0|0",
              }));
    EXPECT_EQ(Count("PLStdDiff", w->lngPLStdId), 1);
    EXPECT_EQ(Stored().prof, 10500);

    auto* list = Window<finals::FrmStatement>("FrmBS");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblHdng->text(), QStringLiteral("  Balance Sheet As On 31-03-2011 for All cost centres"));
    QTreeWidget* lvw = list->LvwPNL;
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Capital Account"))),
              (QStringList{"Capital Account", "68500.00 Cr", "Cash-in-hand", "56500.00 Dr"}));
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("PARTNER X 's Capital"))),
              (QStringList{"    PARTNER X 's Capital", "44300.00 Cr", " ", " "}));
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Closing stock value."), 2)),
              (QStringList{" ", " ", "Closing stock value.", "12000.00 Dr"}));
    EXPECT_EQ(Cells(lvw->topLevelItem(lvw->topLevelItemCount() - 1)), (QStringList{" ", "68500.00", " ", "68500.00"}));
    ExpectMagentaTotals(lvw->topLevelItem(lvw->topLevelItemCount() - 1));

    // A run as on the half year, or for one cost centre, leaves the year's profit alone.
    w->DTPToDt->setDate(QDate(2010, 9, 30));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(Stored().prof, 10500);
    w->DTPToDt->setDate(kYearEnd);
    // Without closing stock the year's result would be a loss of 1500, so the 10500 still stored
    // shows that a run for one cost centre does not write the profit. The closing stock typed for
    // it is stored all the same.
    w->TxtClStk->setText(QStringLiteral("0"));
    w->cboCost->setCurrentIndex(w->cboCost->findData(1));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(Stored().prof, 10500);
    EXPECT_EQ(Stored().clStkVal, 0);
}

TEST_F(Statements, CapitalStaysWithTheLiabilitiesAndALossIsDeducted)
{
    struct Case {
        const char* what;
        double clStk;
        QStringList capital;
    };
    // Half of 10500 goes to X: 38000 + 5250 = 43250. The group total still takes the full profit,
    // 58000 + 10500 = 68500, so it exceeds the two partners' lines by the 5250 nobody has a share
    // in. With the loss of 1500 the same rule gives 37250 and 56500.
    Share(kPartnerX, 50);
    // No share for Y: its whole part stays in the group entry.
    for (const Case& c : {
             Case{"a profit", 12000, {"1: Capital Account|68500.00|1|0", "1: PARTNER X 's Capital|43250.00|1|40",
                                      "1: Balance = 38000.00 Cr|0.00|1|40", "1: Add profit 50% = 5250|0.00|1|40",
                                      "1: PARTNER Y 's Capital|20000.00|1|41", "1: Balance = 20000.00 Cr|0.00|1|41",
                                      "1: Add profit 0% = 0|0.00|1|41"}},
             Case{"a loss", 0, {"1: Capital Account|56500.00|1|0", "1: PARTNER X 's Capital|37250.00|1|40",
                                "1: Balance = 38000.00 Cr|0.00|1|40", "1: Deduct loss 50% =-750|0.00|1|40",
                                "1: PARTNER Y 's Capital|20000.00|1|41", "1: Balance = 20000.00 Cr|0.00|1|41",
                                "1: Deduct loss 0% =0|0.00|1|41"}},
         }) {
        SCOPED_TRACE(c.what);
        const double n = finals::YearProfit(lib::ReportYear(), master(), Scope(), App::state().dtYrFrDt, kYearEnd, 8000,
                                            c.clStk);
        QStringList left;
        // Blank left sides, which only pad rows where the right side is longer, are passed over,
        // so the expected lists hold the capital lines alone.
        for (const auto& r : finals::BuildBSRows(lib::ReportYear(), master(), Scope(), {kYearEnd, n, c.clStk, false}))
            if (!r.left.Blank())
                left << QStringLiteral("%1: %2").arg(r.sec).arg(Side(r.left));
        EXPECT_EQ(left, c.capital);
    }

    // Capital drawn into a debit: the group still stands on the left, with the profit.
    Cash(VchType::Payment, QDate(2010, 12, 1), kPartnerX, 60000, 6);
    const auto rows = finals::BuildBSRows(lib::ReportYear(), master(), Scope(), {kYearEnd, 10500, 12000, false});
    EXPECT_EQ(Side(rows.front().left), QStringLiteral("Capital Account|8500.00|1|0"));
    EXPECT_EQ(Side(rows[1].left), QStringLiteral("PARTNER X 's Capital|-16750.00|1|40"));
}

TEST_F(Statements, BalanceSheetReadsEveryBalanceSheetGroupOnItsSideAndTheOpeningDifference)
{
    // A salesman's advance (group type EMPY), an overdraft bank group and an opening difference.
    addAccount(60, QStringLiteral("SALESMAN A"), QStringLiteral("SM"), 23);
    addAccount(61, QStringLiteral("OD BANK"), QStringLiteral("OD"), 12);
    // These three openings also add up to zero, so the sheet still tallies: 68500 + 900 on the
    // left, 56500 + 700 + 12000 + 200 on the right, 69400 each. The 200 on account 13 is what
    // appears as the opening difference.
    Opening(60, 700);
    Opening(61, -900);
    Opening(13, 200);
    const auto rows = finals::BuildBSRows(lib::ReportYear(), master(), Scope(), {kYearEnd, 10500, 12000, true});
    QStringList sides;
    for (const auto& r : rows)
        sides << Side(r.left) + QStringLiteral(" || ") + Side(r.right);
    EXPECT_EQ(sides, (QStringList{
                         "Capital Account|68500.00|1|0 || Cash-in-hand|56500.00|2|0",
                         "PARTNER X 's Capital|38000.00|1|40 || Cash Account|56500.00|2|1",
                         "Balance = 38000.00 Cr|0.00|1|40 || Salesmen|700.00|23|0",
                         "Add profit 0% = 0|0.00|1|40 || SALESMAN A|700.00|23|60",
                         "PARTNER Y 's Capital|20000.00|1|41 ||  |0.00|0|0",
                         "Balance = 20000.00 Cr|0.00|1|41 ||  |0.00|0|0",
                         "Add profit 0% = 0|0.00|1|41 ||  |0.00|0|0",
                         "Bank OD Accounts|900.00|12|0 ||  |0.00|0|0",
                         "OD BANK|900.00|12|61 ||  |0.00|0|0",
                         " |0.00|0|0 || Closing stock value.|12000.00|0|0",
                         " |0.00|0|0 || Opening Balance Difference |200.00|0|0",
                     }));
}

TEST_F(Statements, ALineOfTheBalanceSheetOpensTheDrillDownOfItsAccountOrGroup)
{
    Share(kPartnerX, 60);
    Share(kPartnerY, 40);
    auto* w = BalanceSheet(kYearEnd);
    ASSERT_NE(w, nullptr);
    w->TxtClStk->setText(QStringLiteral("12000"));
    ASSERT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    auto* list = Window<finals::FrmStatement>("FrmBS");
    ASSERT_NE(list, nullptr);
    // A child widget counts as visible only when its window is shown, so without this the checks
    // on the choice list would fail whatever the list did.
    list->show();
    testsupport::Settle();

    // The totals line and the closing stock give nothing.
    list->ShowRowChoice(list->LvwPNL->topLevelItem(list->LvwPNL->topLevelItemCount() - 1));
    EXPECT_FALSE(list->lstAct->isVisible());
    list->ShowRowChoice(LineOf(list->LvwPNL, QStringLiteral("Closing stock value."), 2));
    EXPECT_FALSE(list->lstAct->isVisible());

    // A double-click on a partner's balance line, then Enter on its account.
    QTreeWidgetItem* balance = LineOf(list->LvwPNL, QStringLiteral("Balance = 38000.00 Cr"));
    ASSERT_NE(balance, nullptr);
    // The signal is emitted directly, which takes the path of a real double-click without
    // depending on where the line lies on the screen. The line has no amount, yet it carries the
    // partner's account id, and that is enough for an entry.
    emit list->LvwPNL->itemDoubleClicked(balance, 0);
    ASSERT_TRUE(list->lstAct->isVisible());
    ASSERT_EQ(list->lstAct->count(), 1);
    EXPECT_EQ(list->lstAct->item(0)->text(), QStringLiteral("PARTNER X"));
    QTest::keyClick(list->lstAct, Qt::Key_Return);
    testsupport::Settle();
    auto* drill = Window<finals::frmActTally>("frmActTally");
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->txtAct[0]->text(), QStringLiteral("YER"));
    EXPECT_EQ(drill->txtAct[1]->text(), QString::number(kPartnerX));
    EXPECT_EQ(drill->txtActGrp->text(), QStringLiteral("1"));

    // The first line: the capital group on the left, the cash group on the right.
    list->ShowRowChoice(list->LvwPNL->topLevelItem(0));
    ASSERT_EQ(list->lstAct->count(), 2);
    // A row with a group on both sides offers both, the left one first, so entry 1 is the cash
    // group. A group opens the drill-down with ACT and its group id, an account with YER and both
    // ids. The same drill-down window is filled again, so the earlier pointer stays good.
    list->lstAct->setCurrentRow(1);
    list->OpenRowDrillDown();
    EXPECT_EQ(drill->txtAct[0]->text(), QStringLiteral("ACT"));
    EXPECT_EQ(drill->txtActGrp->text(), QStringLiteral("2"));
    // Esc hides the entries first.
    QTest::keyClick(list->lstAct, Qt::Key_Escape);
    EXPECT_FALSE(list->lstAct->isVisible());
}

TEST_F(Statements, TextPagesGoToThePrinterAndToAFile)
{
    const QString port = sys::InProgramFolder(QStringLiteral("lpt1.out"));
    {
        // Sends the printer port to a file, so the printed bytes can be read back. The settings
        // object lives in a block of its own because its destructor writes the values to disk,
        // which must happen before the report looks the port up.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port);
    }
    App::state().strCompName = QStringLiteral("TARVELO PHARMA");
    auto* p = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(p, nullptr);
    p->optPrinter->setChecked(true);
    p->optTextMode->setChecked(true);
    QStringList notices;
    // The handler refers to a local list, so the previous one is kept and put back right after the
    // run; a notice arriving later would otherwise write to a list that is gone.
    const report::FileNotice kept = report::SetFileNotice([&notices](const QString& t) { notices << t; });
    EXPECT_TRUE(p->cmdOk_Click());
    report::SetFileNotice(kept);
    // The page file is named with its full path and where it went.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Report written to ") +
                                   QDir::toNativeSeparators(sys::InProgramFolder(QStringLiteral("PNL.txt"))) +
                                   QStringLiteral(" and sent to the printer ") + lib::GetPrnName(App::state().intNewId)});
    const QString pnl = ReadFile(sys::InProgramFolder(QStringLiteral("PNL.txt")));
    EXPECT_EQ(ReadFile(port), pnl);
    const QStringList lines = pnl.split(QStringLiteral("\r\n"));
    // Every line ends with a carriage return and line feed, so the split leaves one empty piece
    // after the last of them, hence the minus one. A page is 65 lines and a footer of 3.
    EXPECT_EQ(lines.size() - 1, 68);
    // Runs of spaces are folded into one, so the checks do not depend on column widths. The
    // control character is not white space and stays at the front, which is why the expected texts
    // begin with it.
    const auto has = [](const QStringList& ls, const QString& text) {
        return std::any_of(ls.begin(), ls.end(), [&](const QString& l) { return l.simplified() == text; });
    };
    EXPECT_TRUE(pnl.contains(QStringLiteral("  Profit & Loss Amount   From 01/04/2010  To 31/03/2011")));
    EXPECT_TRUE(has(lines, QStringLiteral("\x0F Gross Profit 16000.00")));
    EXPECT_TRUE(has(lines, QStringLiteral("\x0F Net Profit 10500.00")));
    EXPECT_TRUE(has(lines, QStringLiteral("\x0F 16500.00 16500.00")));
    EXPECT_TRUE(pnl.contains(QStringLiteral("Page No : 1")));

    auto* b = BalanceSheet(kYearEnd);
    ASSERT_NE(b, nullptr);
    b->TxtClStk->setText(QStringLiteral("12000"));
    b->optPrinter->setChecked(true);
    b->optTextMode->setChecked(true);
    EXPECT_TRUE(b->cmdOk_Click());
    const QString bs = ReadFile(sys::InProgramFolder(QStringLiteral("BS.txt")));
    EXPECT_TRUE(bs.contains(QStringLiteral("  Balance Sheet As on Date :31/03/2011")));
    const QStringList bsLines = bs.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(has(bsLines, QStringLiteral("\x0F 68500.00 68500.00")));
    EXPECT_TRUE(has(bsLines, QStringLiteral("\x0F Capital Account 68500.00 Cr Cash-in-hand 56500.00 Dr")));
    EXPECT_TRUE(bs.contains(QStringLiteral("Page No : 1")));

    // File: the same page, into the reports' output folder.
    b->optFile->setChecked(true);
    b->txtFileName->setText(QStringLiteral("bs.txt"));
    EXPECT_TRUE(b->cmdOk_Click());
    EXPECT_EQ(ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/bs.txt"))), bs);
    p->optFile->setChecked(true);
    p->txtFileName->setText(QStringLiteral("pnl.txt"));
    EXPECT_TRUE(p->cmdOk_Click());
    EXPECT_EQ(ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/pnl.txt"))), pnl);
}

TEST_F(Statements, TwoSidedPagesTurnAndStartAtTheChosenPage)
{
    std::vector<finals::PLRow> rows;
    for (int i = 0; i < 70; ++i) {
        finals::PLRow r;
        r.srNo = i + 1;
        // Each of the 70 rows has an amount of 10, so the account totals 700.00, a figure no
        // single row shows. It can be looked for to see that the totals are printed once, at the
        // end, and not on each page.
        r.left = {QStringLiteral("Group %1").arg(i), 10, 100 + i, 0};
        rows.push_back(r);
    }
    finals::PLPageSetup page{QDate(2010, 4, 1), kYearEnd, 65, 1};
    const QStringList all = finals::PrintBSText(rows, page);
    // Two full pages of 65 lines and their footers.
    EXPECT_EQ(all.size(), 2 * 68);
    EXPECT_TRUE(all[66].endsWith(QStringLiteral("Page No : 1")));
    EXPECT_TRUE(all.last().isEmpty());
    EXPECT_TRUE(all[all.size() - 2].endsWith(QStringLiteral("Page No : 2")));
    EXPECT_EQ(all.filter(QStringLiteral("700.00")).size(), 1);
    // Starting at page 2 drops the first 68 lines and leaves the rest as it was: the pages keep
    // their numbers, and the total still includes the rows of the page that was not printed.
    page.startPage = 2;
    const QStringList second = finals::PrintBSText(rows, page);
    EXPECT_EQ(second, all.mid(68));
    EXPECT_TRUE(finals::PrintPNLText({}, page).isEmpty());
}

TEST_F(Statements, TemplatesPrintTheRunUnderTheCompanyHeading)
{
    App::state().strCompName = QStringLiteral("Sai's Medical");
    const QString pdf = sys::InProgramFolder(QStringLiteral("pnl.pdf"));
    PdfPrinter printer(pdf);
    auto* p = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(p, nullptr);
    p->optPrinter->setChecked(true);
    p->optWinMode->setChecked(true);
    EXPECT_TRUE(p->cmdOk_Click());
    QString text = testsupport::PdfText(pdf);
    for (const char* seen : {"Sai's Medical", "From 01/04/2010 To 31/03/2011", "Purchase Accounts", "Indirect Incomes"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(seen))) << seen << "\n" << text.toStdString();
    text.replace(QChar(0xFB01), QStringLiteral("fi"));   // the PDF's ligature of "fi"
    // Every result and totals line the list shows: the gross profit closing the trading
    // section and brought down on the other side, the net profit, the totals both sides close
    // with.
    for (const auto& [line, times] : {std::pair{"Gross Profit\\s+16000\\.00", 2}, std::pair{"Net Profit\\s+10500\\.00", 1},
                                      std::pair{"^\\s*16500\\.00\\s+16500\\.00\\s*$", 1}}) {
        // With the multiline option the anchors match at each line of the page text, so the last
        // pattern finds a line holding the two totals and nothing else. The trading section closes
        // at 55000.00 on both sides and is not caught by it.
        const QRegularExpression re(QString::fromLatin1(line), QRegularExpression::MultilineOption);
        int found = 0;
        for (auto it = re.globalMatch(text); it.hasNext(); it.next())
            ++found;
        EXPECT_EQ(found, times) << line << "\n" << text.toStdString();
    }

    Share(kPartnerX, 100);
    auto* b = BalanceSheet(kYearEnd);
    ASSERT_NE(b, nullptr);
    b->TxtClStk->setText(QStringLiteral("12000"));
    b->optPrinter->setChecked(true);
    b->optWinMode->setChecked(true);
    EXPECT_TRUE(b->cmdOk_Click());
    text = testsupport::PdfText(pdf);
    for (const char* seen : {"Sai's Medical", "Balance Sheet As on Date : 31/03/2011", "of the year : 10500",
                             "PARTNER X 's Capital", "Closing stock value."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(seen))) << seen << "\n" << text.toStdString();
}

TEST_F(Statements, AFailedBuildShowsItsBoxAndLeavesNoRunNorStockValues)
{
    // Makes the database itself refuse the row whose GrpId2 is 6, the sales group, so the run
    // fails while it is being stored. Both work tables must be empty afterwards and the typed
    // stock values not saved.
    App::state().cnDataWork.Execute(QStringLiteral(
        "create trigger FailSales before insert on PLStd when new.GrpId2 = 6 "
        "begin select raise(abort, 'forced failure'); end"));
    auto* w = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(w, nullptr);
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("forced failure"))) << boxes.Last().text.toStdString();
    EXPECT_EQ(w->lngPLStdId, 0);
    EXPECT_EQ(int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from PLStd"))[0].toInt()), 0);
    EXPECT_EQ(int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from PLStdDiff"))[0].toInt()), 0);
    EXPECT_EQ(Window<finals::FrmStatement>("FrmPNL"), nullptr);
    EXPECT_FALSE(Stored().found);
}

// While another computer holds DataWork.mdb, a run says that it waits, from the first second:
// the busy cursor and the main window's status bar naming the file; the run's box comes
// after the wait, never during it, and the notice is gone by then.
TEST_F(Statements, ARunWaitingForAnotherComputersWorkFileSaysSoBeforeItsBox)
{
    QMainWindow main;
    main.show();
    auto* w = ProfitAndLoss(QStringLiteral("8000"), QStringLiteral("12000"));
    ASSERT_NE(w, nullptr);
    db::Connection& work = App::state().cnDataWork;
    // Shortens the wait to 1.2 seconds, long enough for the notice of the first second to appear.
    // The guard below puts the usual timeout back however the test ends, since the connection
    // belongs to the program's state.
    work.SetBusyTimeout(1200);
    const auto restore = qScopeGuard([&work] { work.SetBusyTimeout(db::Connection::kBusyTimeoutMs); });
    struct Shown {
        QString statusBar;
        bool busyCursor;
        int boxesBefore;
    };
    std::vector<Shown> shown;
    const lib::LockWaitNotice statusBar = lib::StatusBarLockWaitNotice();
    // Wraps the status bar's own notice: it is called first, and then what the user would see at
    // that moment is recorded, together with the number of boxes so far. A count above 0 would
    // mean that a box came up during the wait.
    const lib::LockWaitNotice kept = lib::SetLockWaitNotice([&](const QString& text) {
        statusBar(text);
        const QCursor* cursor = QApplication::overrideCursor();
        shown.push_back({main.statusBar()->currentMessage(), cursor && cursor->shape() == Qt::WaitCursor,
                         int(boxes.boxes().size())});
    });
    {
        // Holds the work file for as long as this block lasts. The click inside it therefore waits
        // out the whole timeout and fails, and the file is free again after the closing brace.
        testsupport::OtherComputerSave other(work.Path());
        boxes.AnswerDefault();
        EXPECT_FALSE(w->cmdOk_Click());
    }
    lib::SetLockWaitNotice(kept);
    // At least one notice while waiting and one with an empty text that clears the status bar.
    // Fatal, because the first and last entries are read below.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().statusBar, lib::LockWaitText(work.Path(), 1));
    EXPECT_TRUE(shown.front().busyCursor);
    for (const Shown& s : shown)
        EXPECT_EQ(s.boxesBefore, 0) << "no box while waiting";
    EXPECT_TRUE(shown.back().statusBar.isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(work.Path())) << boxes.Last().text.toStdString();
    // No override cursor may be left after the failure, or the whole program would go on showing
    // itself as busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w->lngPLStdId, 0);
    EXPECT_EQ(Window<finals::FrmStatement>("FrmPNL"), nullptr);

    // Once the other computer is done the same run goes through, with no notice.
    shown.clear();
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(shown.empty());
    EXPECT_NE(w->lngPLStdId, 0);
}

} // namespace statements

namespace statements {

namespace {

// The same books with two more cost centres, so each partner's share can be split three ways. The
// tests type into two grids, Fg with the partners' shares and FgCost with the split of the chosen
// one, and then look at what reached the ActExt table.
class ProfitShares : public Statements {
protected:
    void SetUp() override
    {
        Statements::SetUp();
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'BRANCH', 1), "
                                        "(3, 1, 'DEPOT', 1)"));
    }
    // Goes before the base class, whose list of forms to unload names this window too and would
    // run into the check on the total. Deleting a null pointer does nothing, so tests that closed
    // the window themselves pass through here as well.
    void TearDown() override
    {
        // The window closes only on a whole total: it goes without its check.
        delete shell::FormRegistry::global().Instance(QStringLiteral("FrmProfitShrDist11"));
        Statements::TearDown();
    }

    // Queued keys go to the widget with the focus, so the window must be active before a test
    // types. Activation is up to the window system and takes a moment, hence the wait; the typing
    // then starts in the partners' grid.
    finals::FrmProfitShrDist11* OpenShares()
    {
        auto* w = Open<finals::FrmProfitShrDist11>("FrmProfitShrDist11");
        if (!w)
            return nullptr;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->Fg->setFocus();
        testsupport::Settle();
        return w;
    }

    // Hides the base fixture's function of the same name, which reads the stock values. The key is
    // the pair of account and cost centre, so a zero share that was stored can be told from one
    // with no row.
    std::map<std::pair<int, int>, double> Stored()
    {
        std::map<std::pair<int, int>, double> out;
        for (auto rs = master().OpenRecordset(QStringLiteral("select ActId, CostId, CapShare from ActExt")); !rs.EOF_();
             rs.MoveNext())
            out[{int(rs[0].toInt()), int(rs[1].toInt())}] = rs[2].toDouble();
        return out;
    }
};

} // namespace

TEST_F(ProfitShares, SharesTypedAndSplitAreStoredAndTheTotalMustBeAHundred)
{
    // The item of Entries > More Entry Windows opens the window.
    const shell::OpenRequest item(QStringLiteral("FrmProfitShrDist11"));
    EXPECT_EQ(shell::FormRegistry::global().CheckRequest(item), QString());
    auto* w = OpenShares();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Fg->TextMatrix(1, 1), QStringLiteral("PARTNER X"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(w->FgCost->TextMatrix(3, 1), QStringLiteral("DEPOT"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("0.00"));

    // X 60 (split 50 + 10, the point typed once), Y 30 all in the main cost centre; letters and a
    // second point are not taken.
    const int enter = Qt::Key_Return, tab = Qt::Key_Tab;
    // Typed as 60 with the letter dropped. Enter on a partner's share leads to the split, where
    // 50.0.0 becomes 50.00; Right goes on to the next row, and Tab leaves the split and returns to
    // the partners. The keys are queued and have taken effect once Settle below returns.
    testsupport::Queue(QStringLiteral("6a0"));
    testsupport::QueueKey(enter);
    testsupport::Queue(QStringLiteral("50.0.0"));
    testsupport::QueueKey(enter);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("10"));
    testsupport::QueueKey(enter);
    testsupport::QueueKey(tab);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("30"));
    testsupport::QueueKey(enter);
    testsupport::Queue(QStringLiteral("30"));
    testsupport::QueueKey(enter);
    testsupport::QueueKey(tab);
    testsupport::Settle();
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("60.00"));
    EXPECT_EQ(w->Fg->TextMatrix(2, 2), QStringLiteral("30.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("90.00"));
    // Cost centres left untouched are stored too, with a share of 0, so a split always makes one
    // row for each of the three centres. Both splits are stored although the partners' total is
    // still 90.
    const std::map<std::pair<int, int>, double> expected{{{kPartnerX, 1}, 50}, {{kPartnerX, 2}, 10}, {{kPartnerX, 3}, 0},
                                                         {{kPartnerY, 1}, 30}, {{kPartnerY, 2}, 0},  {{kPartnerY, 3}, 0}};
    EXPECT_EQ(Stored(), expected);

    boxes.Expect(QStringLiteral("Total Share Should be equal to 100\rThis Given Share Value is '90.00'\rWhich is Less then 100"));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProfitShares, TheSplitIsComparedInPaiseAndAShareNotSplitKeepsTheWindowOpen)
{
    auto* w = OpenShares();
    ASSERT_NE(w, nullptr);
    // Sets the partners' total to a whole 100 directly, so the only thing left to refuse is the
    // split typed below.
    w->Fg->SetTextMatrix(1, 2, QStringLiteral("100.00"));
    w->Fg->SetTextMatrix(2, 2, QStringLiteral("0.00"));
    testsupport::Queue(QStringLiteral("100"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("33.33"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("33.33"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("33.33"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    // 99.99 split of 100: refused when the focus would leave, and again at closing.
    boxes.Expect(QStringLiteral("Total Cost Center Share Should be equal to ' 100 '"));
    // Expected twice: once when the focus tries to leave the split, which sends it back there, and
    // once when the window is asked to close. Nothing is stored while the split falls short.
    boxes.Expect(QStringLiteral("Total Cost Center Share Should be equal to ' 100 '"));
    w->Fg->setFocus();
    testsupport::Settle();
    EXPECT_TRUE(w->FgCost->hasFocus());
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(Stored().empty());

    // 33.33 + 33.33 + 33.34 makes 100.00 in hundredths, while a sum of binary fractions need not
    // be exactly 100. Three rows are stored, for X alone, because no split was entered for Y.
    w->FgCost->SetTextMatrix(3, 2, QStringLiteral("33.34"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_EQ(finals::CapitalShare(master(), kPartnerX, 0), 100);
    EXPECT_EQ(finals::CapitalShare(master(), kPartnerX, 3), 33.34);
}


TEST_F(ProfitShares, EveryPartnerIsStoredAsTypedInTheMainWindowWithItsShareColumnInSight)
{
    // The program opens the window in a sub-window of its main window.
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    shell::FormRegistry::global().SetMdiArea(&area);
    // Declared after the area and so run before the area is destroyed; the global registry is not
    // left with a pointer to a window that no longer exists.
    const auto noArea = qScopeGuard([] { shell::FormRegistry::global().SetMdiArea(nullptr); });
    // A guarded pointer, which turns null when the window is deleted. That is how the end of the
    // test can tell a window that is gone from one that is merely hidden.
    QPointer<finals::FrmProfitShrDist11> w = Open<finals::FrmProfitShrDist11>("FrmProfitShrDist11");
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    w->Fg->setFocus();
    testsupport::Settle();
    // The right edge of the share column must lie inside the visible part of each grid, or the
    // user would have to scroll to see the figures being typed.
    for (ui::FlexGrid* grid : {w->Fg, w->FgCost})
        EXPECT_LE(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width())
            << grid->objectName().toStdString();

    // X 60 (50 + 10), then Y 40 all in the main cost centre: each split stored on leaving it.
    testsupport::Queue(QStringLiteral("60"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("50"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("10"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::QueueKey(Qt::Key_Tab);
    testsupport::QueueKey(Qt::Key_Right);
    testsupport::Queue(QStringLiteral("40"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("40"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::QueueKey(Qt::Key_Tab);
    testsupport::Settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("100.00"));
    const std::map<std::pair<int, int>, double> expected{{{kPartnerX, 1}, 50}, {{kPartnerX, 2}, 10}, {{kPartnerX, 3}, 0},
                                                         {{kPartnerY, 1}, 40}, {{kPartnerY, 2}, 0},  {{kPartnerY, 3}, 0}};
    EXPECT_EQ(Stored(), expected);
    // A whole hundred closes without a word; the balance sheet's shares are those shown.
    EXPECT_TRUE(sub->close());
    // Deletion on closing is put off until the event loop gets to it, and ordinary event
    // processing inside a test may pass such events over. Sending them explicitly deletes the
    // window now, before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // Cost centre 0 adds up the split, 50 + 10 + 0 for X and 40 for Y, so the shares that the
    // balance sheet uses equal those shown in the partners' grid.
    EXPECT_EQ(finals::CapitalShare(master(), kPartnerX, 0), 60);
    EXPECT_EQ(finals::CapitalShare(master(), kPartnerY, 0), 40);
}

} // namespace statements
