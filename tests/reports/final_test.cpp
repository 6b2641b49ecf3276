// The trial balance, the schedules and outstanding lists and the account drill-down over the
// year of the account books, with the owner's capital opening 26200.00 Cr and a second cost
// centre without postings: the rows of TBStd, the list windows, the text pages, the grouped
// sums against the library's balance per account, month and day, and the walk from the trial
// balance down to a voucher and back.

#include "reports/final/FinalSums.h"
#include "reports/final/FrmSchedule.h"
#include "reports/final/RptSchedule.h"
#include "reports/final/TBPages.h"
#include "reports/final/frmActTally.h"
#include "reports/final/frmTotBal.h"
#include "reports/final/rptTotBal.h"
#include "lib/ActBal.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "platform/sys/ProgramFolder.h"
#include "support/Windows.h"
#include "support/Reports.h"

#include <QHeaderView>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "books_fixture.h"

namespace {

// The window test spells this id out in the line key "A35", so a new value here must be carried
// into that string too.
constexpr std::int32_t kOwnerAct = 35;
const QDate kYearEnd(2011, 3, 31);

// Builds on the books of the base fixture and adds what a balanced trial balance needs. The
// helpers reach the program as its menus do, through the form registry, so the tests see the same
// window instances that the program's own code opens.
class FinalAccounts : public Books {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the account, the opening and the cost centre below
        // are added on top of its books.
        Books::SetUp();
        addAccount(kOwnerAct, QStringLiteral("OWNER CAPITAL"), QStringLiteral("OC1"), 1);
        // A negative amount is a credit. The figure offsets the year-end debits exactly: 2300 +
        // 400 + 3000 + 1000 + 500 + 19000 = 26200, so both columns of the trial balance end on the
        // same total.
        Opening(kOwnerAct, -26200);
        // Without postings this centre gives an empty trial balance, which the tests use for the
        // empty run and for refilling an open window.
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'BRANCH', 1)"));
    }

    // Cost centre 0 stands for all centres together. The company ids are read from the application
    // state at the time of the call.
    static finals::Scope Scope(std::int16_t costId = 0)
    {
        const lib::AppState& s = App::state();
        return {s.intNewId, s.intOldId, costId};
    }

    template <class W>
    W* Open(const shell::OpenRequest& request)
    {
        // The cast gives null both when the registry opens nothing and when the form is of another
        // type, so callers assert on the result before using it.
        auto* w = qobject_cast<W*>(shell::FormRegistry::global().Open(request));
        if (w)
            testsupport::Settle();
        return w;
    }
    // Finds a window that is already open and opens nothing itself. Null therefore also serves as
    // the proof that a window was closed or never came up.
    template <class W>
    W* Window(const char* name)
    {
        return qobject_cast<W*>(shell::FormRegistry::global().Instance(QString::fromLatin1(name)));
    }

    // The rows of one run share a TBStdId, so the count is the size of that run, and 0 means that
    // it was deleted or had no rows.
    int TBRows(std::int64_t key)
    {
        return int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from TBStd where TBStdId = ?"),
                                                         {key})[0].toInt());
    }

    // The trial balance as on the year's end on screen, for the cost centre shown as `cost`.
    finals::rptTotBal* TrialBalanceOnScreen(const QString& cost = QStringLiteral("All cost centres"))
    {
        // An ASSERT cannot stand in a helper that returns a value, since it expands to a plain
        // return. A form that does not open is passed on as null instead, for the test to assert
        // on.
        auto* w = Open<finals::rptTotBal>(shell::OpenRequest(QStringLiteral("rptTotBal")));
        if (!w)
            return nullptr;
        w->DTPToDt->setDate(kYearEnd);
        // A caption missing from the box makes findText return -1, which clears the selection
        // instead of raising an error.
        w->cboCost->setCurrentIndex(w->cboCost->findText(cost));
        // A failed run is recorded here, yet the window is still returned, so the test goes on to
        // its own checks.
        EXPECT_TRUE(w->cmdOk_Click());
        testsupport::Settle();
        return w;
    }

    // The line whose first column, blanks aside, reads the text.
    static QTreeWidgetItem* LineOf(QTreeWidget* list, const QString& text)
    {
        // Account lines are indented with blanks, hence the trimming. The first match wins:
        // "Sundry Debtors" finds the group's heading, as its total line reads "Total(Sundry
        // Debtors)".
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).trimmed() == text)
                return list->topLevelItem(i);
        return nullptr;
    }
    static QStringList Cells(QTreeWidgetItem* item, std::initializer_list<int> cols)
    {
        QStringList out;
        for (int c : cols)
            out << (item ? item->text(c) : QStringLiteral("<none>"));
        return out;
    }

    std::vector<std::int32_t> AllAccounts()
    {
        // Reads the account master and not the postings, so accounts without any movement are
        // compared as well and must come out as zero.
        std::vector<std::int32_t> ids;
        for (auto rs = master().OpenRecordset(QStringLiteral("select ActId from ActMst")); !rs.EOF_(); rs.MoveNext())
            ids.push_back(std::int32_t(rs[0].toInt()));
        return ids;
    }
};

} // namespace

TEST_F(FinalAccounts, TrialBalanceRowsHoldEveryNonZeroBalanceNumberedOverEveryAccount)
{
    const auto rows = finals::BuildTBStd(lib::ReportYear(), master(), Scope(), kYearEnd);
    std::map<std::int32_t, double> amounts;
    // Keyed by account, because the map comparison below is about amounts alone; the order of the
    // rows is checked separately.
    for (const auto& r : rows)
        amounts[r.actId] = r.amt;
    // Whole amounts are exact in a double, so plain equality is enough. An account with a zero
    // balance must be missing here, not present with 0.
    const std::map<std::int32_t, double> expected{{kOwnerAct, -26200}, {kCashAct, 2300}, {kApexAct, 400},
                                                  {kKorvexAct, 3000},  {kRentAct, 1000}, {kSalaryAct, 500},
                                                  {kBankAct, 19000}};
    EXPECT_EQ(amounts, expected);
    // Groups in order, the numbers rising with gaps where zero balances were examined.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].actGrpId, rows[i].actGrpId);
        EXPECT_LT(rows[i - 1].srNo, rows[i].srNo);
    }
    // Seven rows numbered from 0 without gaps would end on 6. A higher last number shows that
    // accounts left out for their zero balance used up numbers too.
    EXPECT_GT(rows.back().srNo, std::int32_t(rows.size()) - 1);
    // Capital is group 1, the lowest in these books, so its account leads the rows.
    EXPECT_EQ(rows.front().actId, kOwnerAct);

    EXPECT_TRUE(finals::BuildTBStd(lib::ReportYear(), master(), Scope(2), kYearEnd).empty());
    // The last day of April: the payment to the creditor is not there yet.
    const auto april = finals::BuildTBStd(lib::ReportYear(), master(), Scope(1), QDate(2010, 4, 30));
    // The creditor's balance is still zero on that day, and a zero balance gives no row at all, so
    // the check is for absence and not for an amount of 0.
    EXPECT_TRUE(std::none_of(april.begin(), april.end(), [](const auto& r) { return r.actId == kKorvexAct; }));
}

TEST_F(FinalAccounts, GroupedFiguresEqualTheLibrarysPerAccountMonthAndDay)
{
    // Paise that a sum of rounded parts would get wrong.
    Opening(kRentAct, 0.105);
    Opening(kRentAct, 0.11);
    // This opening lies under cost centre 2. The pass for that centre thereby has a figure other
    // than zero to compare, and the pass for all centres must add it to Salary's postings from
    // elsewhere.
    year().Execute(QStringLiteral("insert into OpBal (NewId, OldId, LocId, CostId, ActId, OpAmt, SttsId) "
                                  "values (1, 1, 1, 2, ?, 0.335, '1')"),
                   {kSalaryAct});
    // Another company's voucher in the same file, dated inside the year, its line on Rent
    // stored after this company's lines: none of this company's figures counts it.
    year().Execute(QStringLiteral("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, "
                                  "DocId, GrpId, ActId, ActEffect, DocAmt, CostId) "
                                  "values (900, 'J', 900, 2, 1, '1', 1, ?, '69', 0, ?, '2', 7.25, 1)"),
                   {QDate(2010, 4, 2), kCashAct});
    // The line is stored without a company of its own; what marks it as foreign is NewId 2 on
    // voucher 900. Sums that read the lines without looking at their voucher would put 7.25 too
    // much on Rent. Taking the highest id plus one places it last, and ifnull makes that 1 in an
    // empty table.
    year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ACostId) "
                                  "select ifnull(max(File2Id), 0) + 1, 900, 0, ?, '1', 7.25, 1 from File2"),
                   {kRentAct});
    lib::AppState& s = App::state();
    const std::vector<std::int32_t> ids = AllAccounts();
    // The passes cover all centres together, the main one, and the branch, which holds nothing but
    // the 0.335 opening.
    for (std::int16_t cost : {0, 1, 2}) {
        // Cash has entries on 1, 2 and 3 April, so the first three dates take in one more day
        // each, and the year's end takes in the whole year.
        for (const QDate& d : {QDate(2010, 4, 1), QDate(2010, 4, 2), QDate(2010, 4, 3), QDate(2010, 5, 4),
                               QDate(2010, 5, 5), kYearEnd}) {
            const auto grouped = finals::ClosingBalances(lib::ReportYear(), Scope(cost), d);
            // The sides run from the first day of the year up to d, the same period that the
            // library calls below are given.
            const auto sides = finals::PeriodSides(lib::ReportYear(), Scope(cost), s.dtYrFrDt, d, s.dtYrFrDt, ids);
            for (std::int32_t id : ids) {
                SCOPED_TRACE(QStringLiteral("account %1 cost %2 date %3").arg(id).arg(cost).arg(d.toString()).toStdString());
                const auto g = grouped.find(id);
                // An account missing from the grouped result counts as zero. The closing balance
                // has to match the library's exactly, to the last bit.
                EXPECT_EQ(g == grouped.end() ? 0.0 : g->second,
                          lib::QAActBal(id, d, QStringLiteral("CL"), year(), master(), 1, 1, QStringLiteral("1"), cost));
                const auto p = sides.find(id);
                // The sides are sums that nobody has rounded yet, and adding the same amounts in
                // another order can change the last bits. EXPECT_DOUBLE_EQ allows for that, while
                // a difference of a paisa still fails.
                EXPECT_DOUBLE_EQ(p == sides.end() ? 0.0 : p->second.dr,
                                 lib::QAActOrCr(id, s.dtYrFrDt, d, QStringLiteral("DR"), year(), master(), 1, 1,
                                                QStringLiteral("1"), 1, cost));
                EXPECT_DOUBLE_EQ(p == sides.end() ? 0.0 : p->second.cr,
                                 lib::QAActOrCr(id, s.dtYrFrDt, d, QStringLiteral("CR"), year(), master(), 1, 1,
                                                QStringLiteral("1"), 1, cost));
            }
        }
        // Months and days are compared for four accounts only, since each account costs a library
        // call for every day of the year and for each cost centre.
        for (std::int32_t id : {kCashAct, kBankAct, kRentAct, kSalaryAct}) {
            const auto months = finals::AccountMonths(lib::ReportYear(), Scope(cost), id, s.dtYrFrDt);
            // Months without postings must be listed too; the count does not depend on the
            // entries.
            ASSERT_EQ(months.size(), 12u);
            for (const auto& m : months) {
                SCOPED_TRACE(QStringLiteral("account %1 cost %2 month %3").arg(id).arg(cost).arg(m.month).toStdString());
                const QDate first(s.dtYrFrDt.year(), m.month, 1);
                // The last argument but one is 2 for a month's sum, where the sums over a range of
                // days pass 1. The library's sum is rounded here because AccountMonths is expected
                // to give rounded sides.
                EXPECT_EQ(m.dr, lib::RoundAmt(lib::QAActOrCr(id, first, first, QStringLiteral("DR"), year(), master(), 1,
                                                             1, QStringLiteral("1"), 2, cost)));
                EXPECT_EQ(m.cr, lib::RoundAmt(lib::QAActOrCr(id, first, first, QStringLiteral("CR"), year(), master(), 1,
                                                             1, QStringLiteral("1"), 2, cost)));
                // The month's balance is the closing balance on its last day, so the length of the
                // month is looked up: February 2011 ends on the 28th.
                EXPECT_EQ(m.balance, lib::QAActBal(id, QDate(m.year, m.month, lib::GetMonthDays(m.month, m.year)),
                                                   QStringLiteral("CL"), year(), master(), 1, 1, QStringLiteral("1"), cost));
                // The days listed are those with a debit or credit, each as the library sums it.
                const auto days = finals::MonthDays(lib::ReportYear(), Scope(cost), id, m.month, m.year, s.dtYrFrDt);
                // Index of the next entry expected in days. It moves on only for a day that has a
                // figure, so the walk over the calendar and the shorter list stay in step.
                std::size_t listed = 0;
                for (int day = 1; day <= lib::GetMonthDays(m.month, m.year); ++day) {
                    const QDate d(m.year, m.month, day);
                    const double dr = lib::RoundAmt(lib::QAActOrCr(id, d, d, QStringLiteral("DR"), year(), master(), 1,
                                                                   1, QStringLiteral("1"), 1, cost));
                    const double cr = lib::RoundAmt(lib::QAActOrCr(id, d, d, QStringLiteral("CR"), year(), master(), 1,
                                                                   1, QStringLiteral("1"), 1, cost));
                    // A day whose two sides both round to zero must not be listed, so it takes no
                    // entry from days.
                    if (dr == 0 && cr == 0)
                        continue;
                    // This has to stop the test, because the lines below index days and would read
                    // past its end if a day were missing.
                    ASSERT_LT(listed, days.size()) << d.toString().toStdString();
                    EXPECT_EQ(days[listed].day, d);
                    EXPECT_EQ(days[listed].dr, dr);
                    EXPECT_EQ(days[listed].cr, cr);
                    EXPECT_EQ(days[listed].balance, lib::QAActBal(id, d, QStringLiteral("CL"), year(), master(), 1, 1,
                                                                  QStringLiteral("1"), cost));
                    ++listed;
                }
                // The loop finds missing or wrong days; this finds entries left over after the
                // last day that the library knows.
                EXPECT_EQ(listed, days.size());
            }
        }
    }
}

TEST_F(FinalAccounts, TrialBalanceWindowShowsGroupsTotalsAndTheGrandTotal)
{
    auto* w = TrialBalanceOnScreen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Trial Balance"));
    // One row for each account with a balance other than zero, the seven of the row test above.
    EXPECT_EQ(TBRows(w->lngTBWrkId), 7);
    auto* list = Window<finals::frmTotBal>("frmTotBal");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Trial Balance of  - All cost centres"));
    QTreeWidget* lvw = list->lvwTotBal;
    // Columns 1 to 3 of the list. The side without an amount holds a single blank, not an empty
    // text. The key is G with the group's id or A with the account's id.
    struct Expect {
        const char* text;
        const char* dr;
        const char* cr;
        const char* key;
    };
    // Ten blanks of indent are part of the expected text. The Indirect Expenses total is Rent 1000
    // plus Salary 500, and the total lines carry the key of their group, here G9 and G5.
    for (const Expect& e : {Expect{"Capital Account", " ", " ", "G1"},
                            Expect{"          OWNER CAPITAL", " ", "26200.00Cr", "A35"},
                            Expect{"          Total(Indirect Expenses)", "1500.00Dr", " ", "G9"},
                            Expect{"          Total(Sundry Creditors)", "3000.00Dr", " ", "G5"},
                            Expect{"          Cash Account", "2300.00Dr", " ", "A1"}}) {
        SCOPED_TRACE(e.text);
        QTreeWidgetItem* item = nullptr;
        // Compares the raw text instead of calling LineOf, which trims the blanks and would let a
        // wrong indent pass.
        for (int i = 0; i < lvw->topLevelItemCount() && !item; ++i)
            if (lvw->topLevelItem(i)->text(0) == QString::fromLatin1(e.text))
                item = lvw->topLevelItem(i);
        EXPECT_EQ(Cells(item, {1, 2, 3}), (QStringList{e.dr, e.cr, e.key}));
    }
    QTreeWidgetItem* total = lvw->topLevelItem(lvw->topLevelItemCount() - 1);
    EXPECT_EQ(total->text(0), QStringLiteral("   Total Amount :"));
    EXPECT_TRUE(Qt::Alignment(total->textAlignment(0)) & Qt::AlignRight) << "beside the totals";
    // Both columns reach 26200.00, the debits of six accounts against the owner's capital. The
    // empty key is what keeps this line from opening a drill-down.
    EXPECT_EQ(Cells(total, {1, 2, 3}), (QStringList{"26200.00Dr", "26200.00Cr", ""}));
    EXPECT_TRUE(total->font(1).bold());
    EXPECT_EQ(total->foreground(2).color(), QColor(Qt::red));

    // A run for a cost centre without postings refills the open window.
    w->cboCost->setCurrentIndex(w->cboCost->findText(QStringLiteral("BRANCH")));
    // The form replaces its run and fills the list window already on screen, so the pointers list
    // and lvw stay good for the checks that follow.
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(TBRows(w->lngTBWrkId), 0);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Trial Balance of  - BRANCH"));
    // Two lines remain even for an empty run, the second being the grand total with zeros. The
    // check must stop the test, as item 1 is read next.
    ASSERT_EQ(lvw->topLevelItemCount(), 2);
    EXPECT_EQ(Cells(lvw->topLevelItem(1), {1, 2}), (QStringList{"0.00Dr", "0.00Cr"}));
}

TEST_F(FinalAccounts, TrialBalanceTextPageGoesToThePortAndToAFile)
{
    // An ordinary file takes the place of the printer port, so what was sent to it can be read
    // back.
    const QString port = sys::InProgramFolder(QStringLiteral("lpt1.out"));
    {
        // The inner block ends the life of the settings object, which writes the ini to disk
        // before the program looks up the port.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port);
    }
    auto* w = Open<finals::rptTotBal>(shell::OpenRequest(QStringLiteral("rptTotBal")));
    ASSERT_NE(w, nullptr);
    w->DTPToDt->setDate(kYearEnd);
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    const QString page = ReadFile(sys::InProgramFolder(QStringLiteral("TotBal.txt")));
    // The page is written to TotBal.txt and then reaches the port unchanged, character for
    // character.
    EXPECT_EQ(ReadFile(port), page);
    // Each line ends in CR LF, so the split leaves one empty text after the last line. That is why
    // the line counts below subtract 1.
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.endsWith(QStringLiteral("  Trial Balance As on Date :31/03/2011"));
    }));
    const auto total = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("Total : "); });
    ASSERT_NE(total, lines.end());
    // Simplifying folds the column padding into single blanks. The page's total shows the bare
    // amounts, without the Dr and Cr of the window.
    EXPECT_EQ(total->simplified(), QStringLiteral("Total : 26200.00 26200.00"));
    EXPECT_TRUE(page.contains(QStringLiteral("Page No : 1")));
    EXPECT_FALSE(page.contains(QStringLiteral("Page No : 2")));
    // 65 counted lines and the footer of three.
    EXPECT_EQ(lines.size() - 1, 68);

    // "Selected Pages" without a number prints nothing.
    w->chSelPg->setChecked(true);
    // The box has to be announced before the click that raises it.
    boxes.Expect(QStringLiteral("Enter Page No."));
    EXPECT_FALSE(w->cmdOk_Click());

    // Page selection must be off again, or the next run would stop at the same question for a page
    // number.
    w->chSelPg->setChecked(false);
    // With this option the same page comes to 72 lines instead of 68. The file name is given
    // without a folder and the file lands in reports/output.
    w->Opt12->setChecked(true);
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("tb.txt"));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/tb.txt"))).split(QStringLiteral("\r\n")).size() - 1,
              72);
}

TEST_F(FinalAccounts, TextPagesBreakEndSubtotalsAndStartAtTheChosenPage)
{
    // Two groups, the second of 70 accounts, one of them with a long name.
    std::vector<finals::TBRow> rows{{0, 1, 2, 100}, {1, 2, 2, -100}};
    finals::Names names;
    names.groups = {{2, QStringLiteral("Cash-in-hand")}, {4, QStringLiteral("Sundry Debtors")}};
    names.accounts = {{1, QStringLiteral("Cash A")}, {2, QStringLiteral("Cash B")}};
    // Seventy accounts are more than the 65 counted lines of a page, so the second group has to
    // run over onto page 2.
    for (int i = 0; i < 70; ++i) {
        // The fields are serial number, account, group and amount. Serial numbers go on from the
        // two rows above, and the ids from 100 keep clear of accounts 1 and 2.
        rows.push_back({2 + i, 100 + i, 4, 10});
        names.accounts[100 + i] = QStringLiteral("Party %1").arg(i);
    }
    // Set after the loop, which would otherwise put "Party 0" back. Of the 50 letters, 45 fit
    // behind three blanks and the other 5 go to the next line.
    names.accounts[100] = QString(50, QLatin1Char('N'));
    finals::TBPageSetup setup = finals::TrialBalanceTitles();
    setup.asOn = kYearEnd;
    const QStringList all = finals::TBTextLines(rows, names, setup);
    // The last page is filled up with lines as well, so the total is a multiple of 68 whatever the
    // number of rows.
    ASSERT_EQ(all.size() % 68, 0);
    EXPECT_EQ(all.size() / 68, 2);
    // The cancelling group closes with blanks for its subtotal.
    const int debtors = int(all.indexOf(QStringLiteral(" Sundry Debtors") + lib::GetSpaces(63)));
    // Stops the test when the heading is missing, where indexOf gives -1 and the index two lines
    // above it would be negative.
    ASSERT_GT(debtors, 2);
    // The group's 100 and -100 cancel, and its closing line stands two lines above the next
    // heading. It is kept as 78 blanks, so the layout does not shift.
    const int cashClose = debtors - 2;
    EXPECT_EQ(all[cashClose].trimmed(), QString());
    EXPECT_EQ(all[cashClose].size(), 78);
    // The long name goes on after five blanks.
    const int longAt = int(all.indexOf(QRegularExpression(QStringLiteral("^   N{45}.*"))));
    ASSERT_GE(longAt, 0);
    // Five blanks, the 5 letters left over and 38 blanks make 48, the same width as the first
    // part's 3 blanks and 45 letters.
    EXPECT_EQ(all[longAt + 1], QStringLiteral("     NNNNN") + lib::GetSpaces(38));
    EXPECT_TRUE(all[66].endsWith(QStringLiteral("Page No : 1")));
    // Page 2 begins at index 68; its title is the fourth line, at 68 + 3.
    EXPECT_EQ(all[71], QStringLiteral("  Trial Balance As On Date :31/03/2011"));

    setup.startPage = 2;
    const QStringList second = finals::TBTextLines(rows, names, setup);
    ASSERT_EQ(second.size(), 68);
    // Starting at page 2 drops the first page and changes nothing else: page number and line
    // breaks are those of the full run.
    EXPECT_EQ(second, all.mid(68));
    setup.startPage = 3;
    // A start page beyond the last one gives no lines, and neither does a trial balance without
    // rows. Neither case is an error.
    EXPECT_TRUE(finals::TBTextLines(rows, names, setup).isEmpty());
    EXPECT_TRUE(finals::TBTextLines({}, names, finals::TrialBalanceTitles()).isEmpty());
}

TEST_F(FinalAccounts, DrillDownWalksFromAnAccountToItsVoucherAndBack)
{
    ASSERT_NE(TrialBalanceOnScreen(), nullptr);
    auto* list = Window<finals::frmTotBal>("frmTotBal");
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    // Keys go to the active window, so the test waits for the activation before it queues Return
    // for the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    testsupport::ExpectPictureShows(list, QStringLiteral("frmTotBal"), {list->lvwTotBal});
    list->lvwTotBal->setFocus();
    list->lvwTotBal->setCurrentItem(LineOf(list->lvwTotBal, QStringLiteral("Cash Account")));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    auto* drill = Window<finals::frmActTally>("frmActTally");
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->lblCostName->text(), QStringLiteral("All cost centres"));
    EXPECT_EQ(drill->lblAct->text(), QStringLiteral("Cash Account"));
    // Visibility is asked relative to the window: the question is which of the lists the
    // drill-down has on show, not whether the window itself is on screen.
    ASSERT_TRUE(drill->lwYear->isVisibleTo(drill));
    ASSERT_EQ(drill->lwYear->topLevelItemCount(), 12);
    // April's debit is 5000 + 800 and its credit 1000 + 500 + 2000, which leaves 2300.00 Dr.
    EXPECT_EQ(Cells(drill->lwYear->topLevelItem(0), {0, 1, 2, 3}),
              (QStringList{"April", "5800.00", "3500.00", "2300.00 Dr"}));
    // Months without entries stay in the list and carry April's balance forward.
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(Cells(drill->lwYear->topLevelItem(i), {1, 2, 3}), (QStringList{"0.00", "0.00", "2300.00 Dr"}));
    EXPECT_EQ(drill->lwYear->topLevelItem(11)->text(0), QStringLiteral("March"));
    EXPECT_EQ(drill->ChartValues().size(), 12);
    // At the window's opening size every shown column of the months stands whole in view.
    for (int c = 0; c < drill->lwYear->columnCount(); ++c)
        if (!drill->lwYear->isColumnHidden(c))
            EXPECT_LE(drill->lwYear->header()->sectionViewportPosition(c) + drill->lwYear->columnWidth(c),
                      drill->lwYear->viewport()->width())
                << drill->lwYear->headerItem()->text(c).toStdString();
    EXPECT_EQ(drill->ChartValues().first(), 2300.0);
    EXPECT_TRUE(drill->chrt1->isVisibleTo(drill));

    drill->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(drill));
    drill->lwYear->setFocus();
    drill->lwYear->setCurrentItem(drill->lwYear->topLevelItem(0));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    ASSERT_TRUE(drill->lwMonth->isVisibleTo(drill));
    EXPECT_FALSE(drill->chrt1->isVisibleTo(drill));
    ASSERT_EQ(drill->lwMonth->topLevelItemCount(), 3);
    // The balance runs on from day to day: 5000, then 5800 after the 800 received, then 2300 after
    // the 3500 paid out. Days without entries are left out, unlike empty months.
    EXPECT_EQ(Cells(drill->lwMonth->topLevelItem(0), {0, 1, 2, 3}),
              (QStringList{"01-Apr-2010", "5000", "0", "5000.00 Dr"}));
    EXPECT_EQ(Cells(drill->lwMonth->topLevelItem(1), {0, 1, 2, 3}), (QStringList{"02-Apr-2010", "800", "0", "5800.00 Dr"}));
    EXPECT_EQ(Cells(drill->lwMonth->topLevelItem(2), {0, 1, 2, 3}),
              (QStringList{"03-Apr-2010", "0", "3500", "2300.00 Dr"}));

    drill->lwMonth->setCurrentItem(drill->lwMonth->topLevelItem(2));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    ASSERT_TRUE(drill->lwDay->isVisibleTo(drill));
    ASSERT_EQ(drill->lwDay->topLevelItemCount(), 3);
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << Cells(drill->lwDay->topLevelItem(i), {1, 2, 3, 4, 5}).join(QLatin1Char('|'));
    // Each line names the account on the other side. Voucher P1 shows twice, once for Rent and
    // once for Salary, and the three credits add up to the day's 3500.
    EXPECT_EQ(lines, (QStringList{"P1|PMNT|Rent|0|1000", "P1|PMNT|Salary|0|500", "D1|CSDP|Bank Account|0|2000"}));

    drill->lwDay->setCurrentItem(drill->lwDay->topLevelItem(2));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    // Return on the line marked CSDP opens the cash deposit form, so the form is chosen by the
    // kind of voucher.
    EXPECT_NE(shell::FormRegistry::global().Instance(QStringLiteral("frmCashDep")), nullptr);

    // The voucher's form has come up in the meantime, so the drill-down is made active again
    // before it is sent keys.
    drill->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(drill));
    drill->lwDay->setFocus();
    // Two steps back: from the day's vouchers to the days of April, then to the months, where
    // April must still be the current line.
    testsupport::QueueKey(Qt::Key_Escape);
    testsupport::QueueKey(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_TRUE(drill->lwYear->isVisibleTo(drill));
    EXPECT_EQ(drill->lwYear->currentItem(), drill->lwYear->topLevelItem(0));
    // Esc with the focus on Close walks back as from the list: down to the days, then up again.
    drill->lwYear->setCurrentItem(drill->lwYear->topLevelItem(0));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    ASSERT_TRUE(drill->lwMonth->isVisibleTo(drill));
    drill->cmdClose->setFocus();
    testsupport::QueueKey(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_TRUE(drill->lwYear->isVisibleTo(drill)) << "Esc on Close did nothing";
    // This drill-down began at an account, so the months are its top level and one more Esc closes
    // the window. The pointer drill must not be used after this.
    drill->cmdClose->setFocus();
    testsupport::QueueKey(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_EQ(Window<finals::frmActTally>("frmActTally"), nullptr);
}

TEST_F(FinalAccounts, AClickOnAGroupOpensItsAccountsUnderTheRunsCostCentre)
{
    // The run is made for a single centre so that the drill-down can be seen to take its centre
    // from the run and not fall back to all centres.
    ASSERT_NE(TrialBalanceOnScreen(QStringLiteral("Main Cost Centre")), nullptr);
    auto* list = Window<finals::frmTotBal>("frmTotBal");
    ASSERT_NE(list, nullptr);
    list->lvwTotBal_Open(LineOf(list->lvwTotBal, QStringLiteral("Sundry Debtors")));
    testsupport::Settle();
    auto* drill = Window<finals::frmActTally>("frmActTally");
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->lblCostName->text(), QStringLiteral("Main Cost Centre"));
    ASSERT_TRUE(drill->lwAct->isVisibleTo(drill));
    ASSERT_EQ(drill->lwAct->topLevelItemCount(), 1);
    // APEX was debited 1200 and credited 800 under this centre, which leaves 400.00 Dr.
    EXPECT_EQ(Cells(drill->lwAct->topLevelItem(0), {0, 1, 2, 3}),
              (QStringList{"APEX CHEMISTS", "1200.00", "800.00", "400.00 Dr"}));
    EXPECT_EQ(drill->picMsg->text(), QStringLiteral("Completed 1 A/c"));

    // From the group's accounts down to a month and back up: Esc returns to the accounts.
    drill->lwAct->setCurrentItem(drill->lwAct->topLevelItem(0));
    drill->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(drill));
    drill->lwAct->setFocus();
    // A typed letter goes down a level here, where the walk through Cash used Return.
    testsupport::Queue(QStringLiteral("a"));
    testsupport::Settle();
    ASSERT_TRUE(drill->lwYear->isVisibleTo(drill));
    EXPECT_EQ(drill->lblAct->text(), QStringLiteral("APEX CHEMISTS"));
    // Opened from a group, the drill-down has the accounts above the months, so Esc goes up to
    // them. In the walk from a single account the same key at the months closes the window.
    testsupport::QueueKey(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_TRUE(drill->lwAct->isVisibleTo(drill));

    // A line without a key opens nothing; a group without accounts says so.
    list->lvwTotBal_Open(list->lvwTotBal->topLevelItem(list->lvwTotBal->topLevelItemCount() - 1));
    EXPECT_TRUE(drill->lwAct->isVisibleTo(drill));
    boxes.Expect(QStringLiteral("There are no accounts under this gruop."));
    // Account 0 asks for the whole group. The window already open is used again, and its former
    // list must be emptied, not left standing under the message.
    finals::OpenDrillDown(0, QStringLiteral("ACT"), 0, 26);
    EXPECT_EQ(drill->lwAct->topLevelItemCount(), 0);
}

TEST_F(FinalAccounts, OutstandingListAndSchedulesChooseTheirGroup)
{
    // Two menu entries share one form and differ in the group handed over and the caption: a group
    // id fixes the group, while 0 leaves the choice to the user.
    const auto menu = [](int group, const char* caption) {
        return shell::OpenRequest(QStringLiteral("RptSchedule")).member("lngActGrpId", group).caption(QString::fromLatin1(caption));
    };
    auto* w = Open<finals::RptSchedule>(menu(4, "Outstanding List - Sundry Debitors"));
    ASSERT_NE(w, nullptr);
    // With the group fixed by the menu there is nothing to choose, so the code box is hidden.
    EXPECT_FALSE(w->txtActCode->isVisibleTo(w));
    w->DTPToDt->setDate(kYearEnd);
    EXPECT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    // Kept aside so that the later steps can tell whether this run is still there or was replaced.
    const std::int64_t run = w->lngTBWrkId;
    EXPECT_EQ(TBRows(run), 1);
    auto* list = Window<finals::FrmSchedule>("FrmSchedule");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblHdng->text(), QStringLiteral("Outstanding List - Sundry Debitors As on Date : 31-03-2011"));
    QTreeWidget* lvw = list->lvwTotBal;
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("APEX CHEMISTS")), {1, 2, 3}), (QStringList{"400.00Dr", " ", "A31"}));
    // Here the total line has an empty key, whereas the trial balance gives its group totals the
    // group's key.
    EXPECT_EQ(Cells(LineOf(lvw, QStringLiteral("Total(Sundry Debtors)")), {1, 2, 3}), (QStringList{"400.00Dr", " ", ""}));
    EXPECT_EQ(Cells(lvw->topLevelItem(lvw->topLevelItemCount() - 1), {1, 2}), (QStringList{"400.00Dr", "0.00Cr"}));
    boxes.Expect(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                "Inkjet & other printers."));
    list->cmdPrint_Click();

    // "Schedules" while the window is open: the group controls come back, no group chosen.
    ASSERT_EQ(Open<finals::RptSchedule>(menu(0, "Schedules")), w);
    EXPECT_TRUE(w->txtActCode->isVisibleTo(w));
    EXPECT_EQ(w->ChosenId(), 0);
    boxes.Expect(QStringLiteral("Select Account Group."));
    EXPECT_FALSE(w->cmdOk_Click());
    // A refused OK changes nothing: the earlier run keeps its number.
    EXPECT_EQ(w->lngTBWrkId, run);

    w->txtActCode->setText(QStringLiteral("ZZ"));
    boxes.Expect(QStringLiteral("There is no Account Group with this code!"));
    EXPECT_FALSE(w->txtActCode_Validate());
    // The code stays, selected, to be typed over.
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(w->txtActCode->selectedText(), QStringLiteral("ZZ"));
    // The blanks around the code must not keep it from being found, and a successful check moves
    // the name box to the same group.
    w->txtActCode->setText(QStringLiteral(" scr "));
    EXPECT_TRUE(w->txtActCode_Validate());
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("Sundry Creditors"));
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("scr.txt"));
    EXPECT_TRUE(w->cmdOk_Click());
    // A new run from the same form removes the rows of the one before, so repeated runs do not
    // pile up in TBStd.
    EXPECT_EQ(TBRows(run), 0);
    const QString page = ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/scr.txt")));
    EXPECT_TRUE(page.contains(QStringLiteral("  Schedule of Sundry Creditors As on Date :31/03/2011")));
    EXPECT_TRUE(page.contains(QStringLiteral("KORVEX SUPPLY")));

    // Each window's close deletes its own run only.
    auto* tb = TrialBalanceOnScreen();
    ASSERT_NE(tb, nullptr);
    // Both runs lie in the same table, told apart by their ids. The ids are copied because the
    // forms are gone once they are unloaded.
    const std::int64_t tbRun = tb->lngTBWrkId, scheduleRun = w->lngTBWrkId;
    EXPECT_EQ(TBRows(scheduleRun), 1);
    shell::FormRegistry::global().Unload(QStringLiteral("rptTotBal"));
    testsupport::Settle();
    EXPECT_EQ(TBRows(tbRun), 0);
    // The trial balance's close must leave the schedule's single row, the creditor, in place.
    EXPECT_EQ(TBRows(scheduleRun), 1);
    shell::FormRegistry::global().Unload(QStringLiteral("RptSchedule"));
    testsupport::Settle();
    EXPECT_EQ(TBRows(scheduleRun), 0);
}

TEST_F(FinalAccounts, TemplatePrintsTheRunWithTheCompanyNameWhole)
{
    // The apostrophe is the point of the test: a name put between single quotes as it is would end
    // there and lose the rest.
    App::state().strCompName = QStringLiteral("Sai's Medical");
    const QString pdf = sys::InProgramFolder(QStringLiteral("tb.pdf"));
    // The printer object has to exist before OK is pressed, as the output of that click is read
    // from its file.
    PdfPrinter printer(pdf);
    auto* w = Open<finals::rptTotBal>(shell::OpenRequest(QStringLiteral("rptTotBal")));
    ASSERT_NE(w, nullptr);
    w->DTPToDt->setDate(kYearEnd);
    w->optPrinter->setChecked(true);
    // Takes the graphic template in place of the text page, so the result is read from the PDF and
    // not from TotBal.txt.
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    const QString text = testsupport::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Sai's Medical"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("OWNER CAPITAL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total(Capital Account)")));
}

TEST_F(FinalAccounts, AFailedBuildShowsItsBoxAndLeavesNoRun)
{
    // The trigger refuses the row for Cash, which is not the first in the build's order. In
    // SQLite, abort undoes the failing statement alone, so rows stored before it vanish only if
    // the whole run is rolled back.
    App::state().cnDataWork.Execute(QStringLiteral(
        "create trigger FailCash before insert on TBStd when new.ActId = 1 "
        "begin select raise(abort, 'forced failure'); end"));
    auto* w = Open<finals::rptTotBal>(shell::OpenRequest(QStringLiteral("rptTotBal")));
    ASSERT_NE(w, nullptr);
    w->DTPToDt->setDate(kYearEnd);
    // The box is answered first and looked at afterwards, because just parts of its text are
    // fixed: the start and the trigger's own message.
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("QAActBal "))) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("forced failure")));
    // The form must not keep the number of a run that came to nothing.
    EXPECT_EQ(w->lngTBWrkId, 0);
    // Counts the whole table: the number of the failed run is not known here, so rows left under
    // it would escape a count by id.
    EXPECT_EQ(int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from TBStd"))[0].toInt()), 0);
    EXPECT_EQ(Window<finals::frmTotBal>("frmTotBal"), nullptr);
}

// The schedule's printed page shows each group's total as its window does: the balance of its
// accounts on its side (400.00 Dr and 100.00 Cr make 300.00 Dr), never both sums.
TEST_F(FinalAccounts, SchedulePagePrintsTheWindowsNetGroupTotal)
{
    constexpr std::int32_t kZenithAct = 36;
    // A second account in group 4, beside APEX, with a credit balance so that the group has both
    // sides and its net differs from either sum.
    addAccount(kZenithAct, QStringLiteral("ZENITH DRUGS"), QStringLiteral("Z01"), 4);
    Opening(kZenithAct, -100);
    auto* w = Open<finals::RptSchedule>(
        shell::OpenRequest(QStringLiteral("RptSchedule")).member("lngActGrpId", 4).caption(QStringLiteral("Outstanding List - Sundry Debitors")));
    ASSERT_NE(w, nullptr);
    w->DTPToDt->setDate(kYearEnd);
    EXPECT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    auto* list = Window<finals::FrmSchedule>("FrmSchedule");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Cells(LineOf(list->lvwTotBal, QStringLiteral("Total(Sundry Debtors)")), {1, 2}),
              (QStringList{"300.00Dr", " "}));

    // The page with phone numbers is checked as well as the plain one, each into its own file, so
    // the second pass cannot read the first one's output.
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "with phones" : "plain");
        const QString pdf = sys::InProgramFolder(phone ? QStringLiteral("schedule-ph.pdf") : QStringLiteral("schedule.pdf"));
        PdfPrinter printer(pdf);
        w->ChkPhone->setChecked(phone);
        w->optPrinter->setChecked(true);
        w->optWinMode->setChecked(true);
        EXPECT_TRUE(w->cmdOk_Click());
        QString total;
        // If no line matches, the text stays empty and the comparison after the loop fails. The
        // printed total is the net 400 - 100 = 300.00, without the window's Dr.
        for (const QString& line : testsupport::PdfText(pdf).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("Total(Sundry Debtors)")))
                total = line.simplified();
        EXPECT_EQ(total, QStringLiteral("Total(Sundry Debtors) 300.00"));
    }
    shell::FormRegistry::global().Unload(QStringLiteral("RptSchedule"));
    testsupport::Settle();
}

// The trial balance and the drill-down open with every column wide enough for its caption and
// its cells: the grand total's "   Total Amount :" whole, no column of the code behind a line
// shown, the months' bars labelled.
TEST_F(FinalAccounts, ListsOpenWithEveryCellWhole)
{
    auto* w = TrialBalanceOnScreen();
    ASSERT_NE(w, nullptr);
    auto* list = Window<finals::frmTotBal>("frmTotBal");
    ASSERT_NE(list, nullptr);
    const auto whole = [](QTreeWidget* lvw) {
        for (int c = 0; c < lvw->columnCount(); ++c) {
            if (lvw->isColumnHidden(c))
                continue;
            for (int r = 0; r < lvw->topLevelItemCount(); ++r) {
                const QTreeWidgetItem* item = lvw->topLevelItem(r);
                // Measured in the cell's own font, since the grand total is bold and wider than
                // the same text in the list's normal font.
                EXPECT_LE(QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)), lvw->columnWidth(c))
                    << lvw->objectName().toStdString() << " column " << c << ": " << item->text(c).toStdString();
            }
        }
    };
    whole(list->lvwTotBal);
    const QTreeWidgetItem* last = list->lvwTotBal->topLevelItem(list->lvwTotBal->topLevelItemCount() - 1);
    // The caption is compared with its blanks, as they take up width in the column too.
    EXPECT_TRUE(last->text(0).endsWith(QStringLiteral("   Total Amount :")));

    // Opens the drill-down on Cash directly, with its group 2, and so does without the click in
    // the list.
    finals::OpenDrillDown(0, QStringLiteral("ACT"), kCashAct, 2);
    testsupport::Settle();
    auto* drill = Window<finals::frmActTally>("frmActTally");
    ASSERT_NE(drill, nullptr);
    // Lists not on show are passed over, as this opening leads straight to one level.
    for (QTreeWidget* l : {drill->lwAct, drill->lwYear, drill->lwMonth, drill->lwDay})
        if (l->isVisibleTo(drill))
            whole(l);
    EXPECT_TRUE(drill->lwDay->isColumnHidden(6)) << "File1 is the code behind a line";
}
