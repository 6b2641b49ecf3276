// The account books: the ledger, cash book and bank book of a small year (openings of the
// cash, the bank and a debtor; a receipt, a payment over two expenses, a cash deposit and a
// bank payment by cheque), their rows in ActLedg, the list windows, the text pages and the
// drawn pages, the checks of the criteria, the run keys and a build that fails. The books'
// figures are checked on the vouchers saved by the voucher service and on the same vouchers
// typed through their windows by a typist ahead of the program.

#include "accounts/RegisterForms.h"
#include "reports/RegisterForms.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRuns.h"
#include "reports/books/RptLedger.h"
#include "reports/books/RptLedgerCash.h"
#include "reports/books/frmLedger.h"
#include "reports/books/frmLedgerCash.h"
#include "reports/books/rptLedgerBank.h"
#include "lib/KeyConventions.h"
#include "lib/ReportConnections.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "support/Keyboard.h"
#include "support/Reports.h"
#include "vouchers/vouchers_fixture.h"
#include "books_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

INSTANTIATE_TEST_SUITE_P(Vouchers, BookFigures, ::testing::Values(Entry::Saved, Entry::Typed),
                         [](const ::testing::TestParamInfo<Entry>& info) {
                             return std::string(info.param == Entry::Saved ? "Saved" : "Typed");
                         });

TEST_P(BookFigures, CashLedgerOfAprilHoldsTheOpeningTheDocumentsTheirLinesAndTheRunningBalance)
{
    const auto rows = books::BuildBook(lib::ReportYear(), master(),
                                       Criteria(books::Book::Ledger, kCashAct, QDate(2010, 4, 1), QDate(2010, 4, 30)));
    struct Expect {
        const char* particulars;
        const char* docNo;
        const char* type;
        const char* ind;
        double innerCol, dr, cr, bal;
    };
    const Expect expected[] = {
        {"Opening Balance", "", "", "0", 0, 5000, 0, 0},
        {"APEX CHEMISTS", "R1", "RCPT", " ", 0, 800, 0, 5800},
        {"(As per following detail)", "P1", "PMNT", " ", 0, 0, 1500, 4300},
        {"Rent", "", "", " ", -1000, 0, 0, 0},
        {"Salary", "", "", "1", -500, 0, 0, 0},
        {"Bank Account", "D1", "CSDP", " ", 0, 0, 2000, 2300},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expect& e = expected[i];
        SCOPED_TRACE(e.particulars);
        EXPECT_EQ(rows[i].particulars, QString::fromLatin1(e.particulars));
        EXPECT_EQ(rows[i].docNo, QString::fromLatin1(e.docNo));
        EXPECT_EQ(rows[i].docType, QString::fromLatin1(e.type));
        EXPECT_EQ(rows[i].docInd, QString::fromLatin1(e.ind));
        EXPECT_DOUBLE_EQ(rows[i].innerCol, e.innerCol);
        EXPECT_DOUBLE_EQ(rows[i].drAmt, e.dr);
        EXPECT_DOUBLE_EQ(rows[i].crAmt, e.cr);
        EXPECT_DOUBLE_EQ(rows[i].balAmt, e.bal);
    }
    EXPECT_EQ(rows[1].narration, QStringLiteral("Part payment"));
    EXPECT_FALSE(rows[3].docDate.isValid());

    const auto rent = books::BuildBook(lib::ReportYear(), master(),
                                       Criteria(books::Book::Ledger, kRentAct, QDate(2010, 4, 1), QDate(2010, 4, 30)));
    ASSERT_EQ(rent.size(), 2u);
    EXPECT_EQ(rent[1].particulars, QStringLiteral("Cash Account"));
    EXPECT_DOUBLE_EQ(rent[1].drAmt, 1000);
}

TEST_P(BookFigures, LedgerWindowListsTheRunAndEnterOpensTheDocument)
{
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("cash account"), QDate(2010, 4, 1), QDate(2010, 4, 30));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(RunRows(w->lngActLedgId), 6);
    auto* list = qobject_cast<books::frmLedger*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")));
    ASSERT_NE(list, nullptr);
    QTreeWidget* lvw = list->lvwLedger;
    EXPECT_TRUE(Column(lvw, 4).contains(QStringLiteral("1000Cr")));
    EXPECT_TRUE(Column(lvw, 7).contains(QStringLiteral("4300.00Dr")));
    EXPECT_TRUE(Column(lvw, 3).contains(QStringLiteral("Part payment")));
    const int n = lvw->topLevelItemCount();
    EXPECT_EQ(lvw->topLevelItem(n - 2)->text(4), QStringLiteral("Period Total"));
    EXPECT_EQ(lvw->topLevelItem(n - 2)->text(5), QStringLiteral("800"));
    EXPECT_EQ(lvw->topLevelItem(n - 2)->text(6), QStringLiteral("3500"));
    EXPECT_EQ(lvw->topLevelItem(n - 1)->text(5), QStringLiteral("5800"));
    EXPECT_EQ(lvw->topLevelItem(n - 1)->text(6), QStringLiteral("3500"));
    EXPECT_TRUE(list->lblHdng->text().startsWith(QStringLiteral("  Ledger of Cash Account  From : 01-04-2010")));

    // Enter on the opening row opens nothing; on the payment's row its voucher.
    list->lvwLedger_Open(lvw->topLevelItem(0));
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("frmPayVchrWP")), nullptr);
    const int paymentRow = int(Column(lvw, 1).indexOf(QStringLiteral("P1")));
    ASSERT_GE(paymentRow, 0);
    list->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(list));
    lvw->setFocus();
    lvw->setCurrentItem(lvw->topLevelItem(paymentRow));
    testsupport::Settle();
    ASSERT_EQ(QApplication::focusWidget(), lvw);
    testsupport::Press(Qt::Key_Return);
    testsupport::Settle();
    EXPECT_NE(shell::FormRegistry::global().Instance(QStringLiteral("frmPayVchrWP")), nullptr);
}

TEST_P(BookFigures, LedgerTextPageToAFileEndsWithThePeriodAndGrandTotals)
{
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2010, 4, 30));
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("apr.txt"));
    EXPECT_TRUE(w->cmdOk_Click());
    const QStringList lines = ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/apr.txt")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2].simplified(), QStringLiteral("\x0F\x0E Period Total: 800.00 3500.00").simplified());
    EXPECT_EQ(lines.last().simplified(), QStringLiteral("\x0F\x0E Grand Total: 5800.00 3500.00").simplified());
    EXPECT_TRUE(lines.contains(QStringLiteral("  Ledger of Cash Account")));

    // A data file's name is refused, the file left as it was.
    const QString work = sys::InProgramFolder(QStringLiteral("DataWork.mdb"));
    const QByteArray before = [&] { QFile f(work); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    w->txtFileName->setText(QStringLiteral("DataWork.mdb"));
    boxes.Expect(QStringLiteral("Please enter correct file name."));
    EXPECT_FALSE(w->cmdOk_Click());
    const QByteArray after = [&] { QFile f(work); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(before, after);
}

TEST_F(Books, CriteriaRefusedBuildNothing)
{
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    boxes.Expect(QStringLiteral("Please select account."));
    EXPECT_FALSE(w->cmdOk_Click());
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 5, 1), QDate(2010, 4, 30));
    boxes.Expect(QStringLiteral("ToDate Should be Greater than From Date"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(w->lngActLedgId, 0);

    auto* bank = OpenBook<books::rptLedgerBank>("rptLedgerBank");
    ASSERT_NE(bank, nullptr);
    boxes.Expect(QStringLiteral("Please select account."));
    EXPECT_FALSE(bank->cmdOk_Click());

    auto* cash = OpenBook<books::RptLedgerCash>("RptLedgerCash");
    ASSERT_NE(cash, nullptr);
    cash->cmbActName->setEditText(QStringLiteral("Bank Account"));
    boxes.Expect(QStringLiteral("There is no Account with this name!"));
    EXPECT_FALSE(cash->cmbActName_Validate());
}

TEST_P(BookFigures, CashBookBreaksDailyNotMonthly)
{
    auto* w = OpenBook<books::RptLedgerCash>("RptLedgerCash");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->optBal1->isChecked());
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2010, 5, 5));
    w->optBal0->setChecked(true);
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("cash.txt"));
    EXPECT_TRUE(w->cmdOk_Click());
    const QStringList daily = ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/cash.txt"))).split(QStringLiteral("\r\n"));
    QStringList closing, brought;
    for (const QString& l : daily) {
        if (l.contains(QStringLiteral("Closing Balance C/F")))
            closing << l.simplified();
        if (l.contains(QStringLiteral("Opening Balance B/F")))
            brought << l.simplified();
    }
    ASSERT_EQ(closing.size(), 2);
    ASSERT_EQ(brought.size(), 1);
    EXPECT_TRUE(closing[0].endsWith(QStringLiteral("5800.00 Cr")));
    EXPECT_TRUE(brought[0].endsWith(QStringLiteral("5800.00Dr")));
    EXPECT_TRUE(closing[1].endsWith(QStringLiteral("2300.00 Cr")));
    // The break stands before the first voucher of 3 April.
    const int breakAt = int(daily.indexOf(QRegularExpression(QStringLiteral(".*Opening Balance B/F.*"))));
    EXPECT_TRUE(daily[breakAt + 1].contains(QStringLiteral("P1")));

    w->optBal1->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_FALSE(ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/cash.txt"))).contains(QStringLiteral("Opening Balance B/F")));

    w->optScreen->setChecked(true);
    w->optBal0->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    auto* list = qobject_cast<books::frmLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedgerCash")));
    ASSERT_NE(list, nullptr);
    const QStringList particulars = Column(list->lvwLedger, 3);
    EXPECT_EQ(particulars.count(QStringLiteral("Opening Balance B/F")), 1);
    EXPECT_EQ(particulars.count(QStringLiteral("Closing Balance C/F")), 2);
}

TEST_P(BookFigures, BankBookListsTheDepositAndTheChequeAndDrawsItsPages)
{
    const auto rows = books::BuildBook(lib::ReportYear(), master(),
                                       Criteria(books::Book::Bank, kBankAct, QDate(2010, 4, 1), QDate(2010, 5, 31)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].particulars, QStringLiteral("Cash Account"));
    EXPECT_DOUBLE_EQ(rows[1].drAmt, 2000);
    EXPECT_DOUBLE_EQ(rows[1].balAmt, 22000);
    EXPECT_EQ(rows[2].particulars, QStringLiteral("KORVEX SUPPLY"));
    EXPECT_DOUBLE_EQ(rows[2].crAmt, 3000);
    EXPECT_DOUBLE_EQ(rows[2].balAmt, 19000);

    auto* w = OpenBook<books::rptLedgerBank>("rptLedgerBank");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Bank Account"), QDate(2010, 4, 1), QDate(2010, 5, 31));
    EXPECT_TRUE(w->cmdOk_Click());
    auto* list = qobject_cast<books::frmLedger*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->lblHdng->text().startsWith(QStringLiteral("  Bank Ledger of Bank Account")));
    const QStringList particulars = Column(list->lvwLedger, 3);
    EXPECT_TRUE(particulars.contains(QStringLiteral("KORVEX SUPPLY")));
    EXPECT_TRUE(std::any_of(particulars.begin(), particulars.end(),
                            [](const QString& p) { return p.endsWith(QStringLiteral("445566")); }));

    const QString pdf = sys::InProgramFolder(QStringLiteral("bank.pdf"));
    PdfPrinter printer(pdf);
    w->optPrinter->setChecked(true);
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(testsupport::PdfText(pdf).contains(QStringLiteral("PAge total with opening balance :")));
}

TEST_F(Books, EachRunHasItsOwnKeyAndClosingDeletesOnlyItsOwnRows)
{
    db::Connection& work = App::state().cnDataWork;
    const std::int64_t other = books::WriteBookRun(work, 0, {books::BookRow{}}, true);
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2011, 1, 1), QDate(2011, 1, 31));
    EXPECT_TRUE(w->cmdOk_Click());
    const std::int64_t mine = w->lngActLedgId;
    EXPECT_NE(mine, other);
    EXPECT_EQ(RunRows(mine), 1);
    shell::FormRegistry::global().Unload(QStringLiteral("RptLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(mine), 0);
    EXPECT_EQ(RunRows(other), 1);
}

TEST_F(Books, AFailedInsertShowsTheBuildsBoxAndLeavesNoRun)
{
    App::state().cnDataWork.Execute(QStringLiteral(
        "create trigger FailRent before insert on ActLedg when new.Particulars = 'Rent' "
        "begin select raise(abort, 'forced failure'); end"));
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2010, 4, 30));
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Validating 4th Part) forced failure")));
    EXPECT_EQ(w->lngActLedgId, 0);
    EXPECT_EQ(int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from ActLedg"))[0].toInt()), 0);
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")), nullptr);
}

TEST_F(Books, EnterWalksTheCriteriaToOkAndEscapeCloses)
{
    lib::InstallKeyConventions(*qApp);
    struct Off {
        ~Off() { lib::RemoveKeyConventions(*qApp); }
    } off;
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->cmbActName->setFocus();
    testsupport::Settle();
    testsupport::Type(QStringLiteral("cash account"));
    QStringList walked;
    for (int i = 0; i < 20 && QApplication::focusWidget() != w->cmdOk; ++i) {
        testsupport::Press(Qt::Key_Return);
        testsupport::Settle();
        walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    ASSERT_EQ(QApplication::focusWidget(), w->cmdOk) << walked.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(walked.first(), QStringLiteral("cboCost"));
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("Cash Account"));
    testsupport::Press(Qt::Key_Return);
    testsupport::Settle();
    EXPECT_NE(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")), nullptr);
    EXPECT_GT(w->lngActLedgId, 0);

    const std::int64_t key = w->lngActLedgId;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    testsupport::Press(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("RptLedger")), nullptr);
    EXPECT_EQ(RunRows(key), 0);
}

// A run longer than a screen: the list shows its first rows at once and the rest as it is
// scrolled to its end, each row once and in order, the totals after the last; a print takes
// the whole list, also when it was never scrolled.
TEST_F(Books, ALongRunFillsTheListAsItIsScrolledAndWholeForAPrint)
{
    constexpr int kRows = 1000;
    std::vector<books::BookRow> rows;
    double balance = 0;
    for (int i = 1; i <= kRows; ++i) {
        books::BookRow r;
        r.docDate = QDate(2010, 4, 1).addDays(i % 300);
        r.docNo = QStringLiteral("R%1").arg(i);
        r.docType = QStringLiteral("RCPT");
        r.docInd = QStringLiteral(" ");
        r.particulars = QStringLiteral("APEX CHEMISTS");
        r.drAmt = i;
        balance += i;
        r.balAmt = balance;
        r.trnId = i;
        r.docId = 67;
        rows.push_back(r);
    }
    auto* opener = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(opener, nullptr);
    // Another run written after it: its rows are never taken for this run's.
    opener->lngActLedgId = books::WriteBookRun(App::state().cnDataWork, 0, rows, true);
    books::WriteBookRun(App::state().cnDataWork, 0, {rows.front()}, true);
    auto* list = qobject_cast<books::frmLedger*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmLedger")).member("intDocId", 1)));
    ASSERT_NE(list, nullptr);
    list->show();
    QTreeWidget* lvw = list->lvwLedger;
    list->FillLedgerList();
    testsupport::Settle();
    const int first = lvw->topLevelItemCount();
    EXPECT_GE(first, 40);
    EXPECT_LT(first, kRows);
    EXPECT_FALSE(Column(lvw, 4).contains(QStringLiteral("Grand Total")));

    // Scrolled to the end again and again: the next rows come until the run's last.
    for (int i = 0; i < 100 && !Column(lvw, 4).contains(QStringLiteral("Grand Total")); ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    const QStringList numbers = Column(lvw, 1);
    ASSERT_EQ(lvw->topLevelItemCount(), kRows + 2);
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(numbers[i], QStringLiteral("R%1").arg(i + 1));
    EXPECT_EQ(lvw->topLevelItem(kRows)->text(5), QStringLiteral("500500"));
    EXPECT_EQ(lvw->topLevelItem(kRows + 1)->text(5), QStringLiteral("500500"));

    // Filled anew and printed at once: the page file holds every row and the totals.
    list->FillLedgerList();
    EXPECT_LT(lvw->topLevelItemCount(), kRows);
    list->optText->setChecked(true);
    boxes.Expect(QStringLiteral("Invalid Printer Name."));   // no printer here: the page file stays
    list->cmdPrint_Click();
    EXPECT_EQ(lvw->topLevelItemCount(), kRows + 2);
    const QString page = ReadFile(sys::InProgramFolder(QString::fromLatin1(printing::kLvwPrintFile)));
    EXPECT_TRUE(page.contains(QStringLiteral("R1000 ")));
    EXPECT_TRUE(page.contains(QStringLiteral("Grand To")));   // the caption cut to its column

    // Filled anew, then its criteria window closed (the run's rows deleted with it): the list
    // keeps every row and the totals.
    const std::int64_t key = opener->lngActLedgId;
    list->FillLedgerList();
    ASSERT_LT(lvw->topLevelItemCount(), kRows);
    shell::FormRegistry::global().Unload(QStringLiteral("RptLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(key), 0);
    ASSERT_EQ(lvw->topLevelItemCount(), kRows + 2);
    EXPECT_EQ(lvw->topLevelItem(kRows + 1)->text(5), QStringLiteral("500500"));
}
