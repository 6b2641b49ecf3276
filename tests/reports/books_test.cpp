// The account books: the ledger, cash book and bank book of a small year (openings of the
// cash, the bank and a debtor; a receipt, a payment over two expenses, a cash deposit and a
// bank payment by cheque), their rows in ActLedg, the list windows, the text pages and the
// drawn pages, the checks of the criteria, the run keys and a build that fails. The books'
// figures are checked on the vouchers saved by the voucher service and on the same vouchers
// typed through their windows by a typist ahead of the program.

#include "accounts/RegisterForms.h"
#include "reports/RegisterForms.h"
#include "reports/books/BookList.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRuns.h"
#include "lib/RowBatch.h"
#include "reports/books/RptLedger.h"
#include "reports/books/RptLedgerCash.h"
#include "reports/books/frmLedger.h"
#include "reports/books/frmLedgerCash.h"
#include "reports/books/rptLedgerBank.h"
#include "reports/final/rptTotBal.h"
#include "lib/KeyConventions.h"
#include "lib/ReportConnections.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrinterPort.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "lib/PrnSettings.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "support/Keyboard.h"
#include "support/MachineDay.h"
#include "support/Reports.h"
#include "vouchers/vouchers_fixture.h"
#include "books_fixture.h"
#include "support/KeyConventionsOn.h"

#include <QApplication>
#include <sqlite3.h>
#include <QComboBox>
#include <QTest>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <cmath>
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
    QTreeView* lvw = list->lvwLedger;
    EXPECT_TRUE(Column(lvw, 4).contains(QStringLiteral("1000Cr")));
    EXPECT_TRUE(Column(lvw, 7).contains(QStringLiteral("4300.00Dr")));
    EXPECT_TRUE(Column(lvw, 3).contains(QStringLiteral("Part payment")));
    const int n = Count(lvw);
    EXPECT_EQ(Cell(lvw, n - 2, 4), QStringLiteral("Period Total"));
    EXPECT_EQ(Cell(lvw, n - 2, 5), QStringLiteral("800"));
    EXPECT_EQ(Cell(lvw, n - 2, 6), QStringLiteral("3500"));
    EXPECT_EQ(Cell(lvw, n - 1, 5), QStringLiteral("5800"));
    EXPECT_EQ(Cell(lvw, n - 1, 6), QStringLiteral("3500"));
    EXPECT_TRUE(list->lblHdng->text().startsWith(QStringLiteral("  Ledger of Cash Account  From : 01-04-2010")));

    // Enter on the opening row opens nothing; on the payment's row its voucher.
    list->lvwLedger_Open(lvw->model()->index(0, 0));
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("frmPayVchrWP")), nullptr);
    const int paymentRow = int(Column(lvw, 1).indexOf(QStringLiteral("P1")));
    ASSERT_GE(paymentRow, 0);
    list->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(list));
    lvw->setFocus();
    lvw->setCurrentIndex(lvw->model()->index(paymentRow, 0));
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

// A row's date in the lists and pages: what QDate::toString gives for dd/MM/yyyy, at the
// ends of months and years, outside four-digit years, and nothing for no date.
TEST(BookRowDate, IsTheTextOfTheListsFormat)
{
    for (const QDate& d : {QDate(2026, 4, 1), QDate(2027, 3, 31), QDate(2024, 2, 29), QDate(2010, 12, 9),
                           QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(999, 7, 4), QDate(10000, 1, 1)})
        EXPECT_EQ(books::RowDate(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << qPrintable(d.toString(Qt::ISODate));
    EXPECT_EQ(books::RowDate(QDate(2026, 4, 1)), QStringLiteral("01/04/2026"));
    EXPECT_EQ(books::RowDate(QDate()), QString());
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

// The cash book's list as it is painted: a closing balance's credit in red and bold, the
// selected line in the selection's colours, and a text wider than its column cut at the
// column's edge, the next column's empty cell left blank.
TEST_P(BookFigures, CashBookListPaintsEachTextInItsColourAndWithinItsColumn)
{
    auto* w = OpenBook<books::RptLedgerCash>("RptLedgerCash");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2010, 5, 5));
    w->optBal0->setChecked(true);
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    auto* list = qobject_cast<books::frmLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedgerCash")));
    ASSERT_NE(list, nullptr);
    QTreeView* lvw = list->lvwLedger;
    testsupport::Settle();
    const QAbstractItemModel* m = lvw->model();
    const int closing = int(Column(lvw, 3).indexOf(QStringLiteral("Closing Balance C/F")));
    const int narration = int(Column(lvw, 3).indexOf(QStringLiteral("Part payment")));
    ASSERT_GE(closing, 0);
    ASSERT_GE(narration, 0);
    ASSERT_FALSE(Cell(lvw, closing, 6).trimmed().isEmpty());
    ASSERT_TRUE(Cell(lvw, narration, 4).trimmed().isEmpty());
    const int particularsWidth = lvw->columnWidth(3);
    lvw->setColumnWidth(3, lvw->fontMetrics().horizontalAdvance(QStringLiteral("Part")));
    lvw->scrollTo(m->index(closing, 0));
    lvw->scrollTo(m->index(narration, 0));
    const int current = closing == 0 || narration == 0 ? 1 : 0;
    lvw->setCurrentIndex(m->index(current, 0));
    const QImage shown = lvw->viewport()->grab().toImage();
    const auto count = [&](const QModelIndex& cell, const std::function<bool(QRgb)>& is) {
        const QRect r = lvw->visualRect(cell).intersected(shown.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += is(shown.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    const QColor highlight = lvw->palette().color(QPalette::Inactive, QPalette::Highlight),
                 activeHighlight = lvw->palette().color(QPalette::Active, QPalette::Highlight);
    const auto selected = [&](QRgb p) { return QColor(p) == highlight || QColor(p) == activeHighlight; };
    const auto ink = [](QRgb p) { return qGray(p) < 200; };
    ASSERT_TRUE(lvw->visualRect(m->index(closing, 6)).intersects(shown.rect())) << "the closing balance is out of view";
    EXPECT_GT(count(m->index(closing, 6), red), 0) << "the closing balance's credit is not red";
    // Bold: its ink as wide as the text in the bold font, wider than in the list's own font.
    const QRect closingCell = lvw->visualRect(m->index(closing, 6)).intersected(shown.rect());
    int inkLeft = closingCell.right(), inkRight = closingCell.left();
    for (int y = closingCell.top(); y <= closingCell.bottom(); ++y)
        for (int x = closingCell.left(); x <= closingCell.right(); ++x)
            if (red(shown.pixel(x, y))) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    QFont boldFont = lvw->font();
    boldFont.setBold(true);
    const QString closingText = Cell(lvw, closing, 6).trimmed();
    const int plainInk = QFontMetrics(lvw->font()).boundingRect(closingText).width(),
              boldInk = QFontMetrics(boldFont).boundingRect(closingText).width();
    ASSERT_GT(boldInk, plainInk);
    EXPECT_GT(inkRight - inkLeft + 1, (plainInk + boldInk) / 2) << "the closing balance is not bold";
    EXPECT_GT(count(m->index(current, 4), selected), 0) << "the selected line shows no selection";
    EXPECT_GT(count(m->index(narration, 3), ink), 0) << "the narration's text is not painted in its cell";
    EXPECT_EQ(count(m->index(narration, 4), ink), 0) << "the narration runs over into the next column";
    lvw->setColumnWidth(3, particularsWidth);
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

// Every printer route of the books and the trial balance names the file it wrote with its
// full path, in one notice: the text pages sent to the text printer, the list's page, and the
// file a printer writes when the print dialog prints to a PDF file.
TEST_F(Books, EveryPrinterRouteNamesItsFileWithItsFullPath)
{
    const QString port = sys::InProgramFolder(QStringLiteral("lpt1.out"));
    {
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port);
    }
    QStringList notices;
    const report::FileNotice kept = report::SetFileNotice([&notices](const QString& t) { notices << t; });
    const QString printer = lib::GetPrnName(App::state().intNewId);
    auto book = [this](books::BookWindow* w, const char* account, bool text) {
        Choose(w, QString::fromLatin1(account), QDate(2010, 4, 1), QDate(2010, 5, 31));
        w->optPrinter->setChecked(true);
        (text ? w->optTextMode : w->optWinMode)->setChecked(true);
        return w->cmdOk_Click();
    };
    const QString cashPdf = sys::InProgramFolder(QStringLiteral("reports/cash.pdf"));
    const QString bankPdf = sys::InProgramFolder(QStringLiteral("reports/bank.pdf"));
    QDir().mkpath(QFileInfo(cashPdf).absolutePath());
    struct Route {
        const char* what;
        std::function<bool()> run;
        QString file;
        QString printer;   // "" : written, not sent
    };
    const std::vector<Route> routes = {
        {"ledger, text", [&] { return book(OpenBook<books::RptLedger>("RptLedger"), "Cash Account", true); },
         sys::InProgramFolder(QStringLiteral("Ledger.txt")), printer},
        {"cash book, text", [&] { return book(OpenBook<books::RptLedgerCash>("RptLedgerCash"), "Cash Account", true); },
         sys::InProgramFolder(QStringLiteral("CashLedger.txt")), printer},
        {"bank book, text", [&] { return book(OpenBook<books::rptLedgerBank>("rptLedgerBank"), "Bank Account", true); },
         sys::InProgramFolder(QStringLiteral("BnkLedger.txt")), printer},
        {"cash book, drawn on a PDF printer",
         [&] {
             PdfPrinter pdf(cashPdf);
             return book(OpenBook<books::RptLedgerCash>("RptLedgerCash"), "Cash Account", false);
         },
         cashPdf, {}},
        {"bank book, drawn on a PDF printer",
         [&] {
             PdfPrinter pdf(bankPdf);
             return book(OpenBook<books::rptLedgerBank>("rptLedgerBank"), "Bank Account", false);
         },
         bankPdf, {}},
        {"trial balance, text",
         [&] {
             auto* w = OpenBook<finals::rptTotBal>("rptTotBal");
             w->DTPToDt->setDate(QDate(2011, 3, 31));
             w->optPrinter->setChecked(true);
             w->optTextMode->setChecked(true);
             return w->cmdOk_Click();
         },
         sys::InProgramFolder(QStringLiteral("TotBal.txt")), QString::fromLatin1(print::kPortName)},
        {"ledger list, text",
         [&] {
             auto* w = OpenBook<books::RptLedger>("RptLedger");
             Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2010, 5, 31));
             w->optScreen->setChecked(true);
             if (!w->cmdOk_Click())
                 return false;
             auto* list = qobject_cast<books::frmLedger*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")));
             if (!list)
                 return false;
             notices.clear();
             list->optText->setChecked(true);
             list->cmdPrint_Click();
             return true;
         },
         sys::InProgramFolder(QString::fromLatin1(printing::kLvwPrintFile)), printer},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        notices.clear();
        QFile::remove(r.file);
        ASSERT_TRUE(r.run()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(QFileInfo(r.file).isFile());
        QString expected = QStringLiteral("Report written to ") + QDir::toNativeSeparators(QFileInfo(r.file).absoluteFilePath());
        if (!r.printer.isEmpty())
            expected += QStringLiteral(" and sent to the printer ") + r.printer;
        EXPECT_EQ(notices, QStringList{expected});
    }
    report::SetFileNotice(kept);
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
    // The list showing the run keeps it past its criteria window, and deletes it as it closes.
    shell::FormRegistry::global().Unload(QStringLiteral("RptLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(mine), 1);
    shell::FormRegistry::global().Unload(QStringLiteral("frmLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(mine), 0);
    EXPECT_EQ(RunRows(other), 1);
}

// A batch writes every row added, in order, whatever their number: none, fewer than a
// statement's, a statement's whole and more (the rest by smaller statements); rows dropped
// are not written, and the rows held when a statement fails are dropped.
TEST_F(Books, ARowBatchWritesEveryRowInTheOrderAdded)
{
    db::Connection& work = App::state().cnDataWork;
    const auto batch = [&] {
        return lib::RowBatch(work, QStringLiteral("Insert into JVTempReg (TempId, SrNo, Particuler) values "),
                               QStringLiteral("(?, ?, ?)"), 3);
    };
    const auto written = [&](std::int64_t key) {
        QStringList out;
        for (db::Recordset rs = work.OpenRecordset(
                 QStringLiteral("select SrNo || ':' || Particuler from JVTempReg where TempId = ? order by rowid"), {key});
             !rs.EOF_(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    };
    const int k = lib::RowBatch::kBatch;
    for (const int rows : {0, 1, 2, 3, 7, k - 1, k, k + 1, 2 * k + 37}) {
        SCOPED_TRACE(rows);
        const std::int64_t key = 7000 + rows;
        lib::RowBatch b = batch();
        QStringList want;
        for (int i = 0; i < rows; ++i) {
            b.Add({key, i, QStringLiteral("R%1").arg(i)});
            want << QStringLiteral("%1:R%1").arg(i);
        }
        b.Flush();
        EXPECT_EQ(written(key), want);
        b.Flush();
        EXPECT_EQ(written(key), want);
    }
    lib::RowBatch dropped = batch();
    dropped.Add({6999, 1, QStringLiteral("gone")});
    dropped.Drop();
    dropped.Flush();
    EXPECT_TRUE(written(6999).isEmpty());

    work.Execute(QStringLiteral("create trigger FailFive before insert on JVTempReg when new.SrNo = 5 "
                                "begin select raise(abort, 'forced failure'); end"));
    lib::RowBatch failing = batch();
    for (int i = 0; i < 9; ++i)
        failing.Add({6998, i, QStringLiteral("R")});
    EXPECT_THROW(failing.Flush(), db::DbError);
    work.Execute(QStringLiteral("drop trigger FailFive"));
    failing.Flush();
    EXPECT_TRUE(written(6998).isEmpty());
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
    const testsupport::KeyConventionsOn off;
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
    shell::FormRegistry::global().Unload(QStringLiteral("frmLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(key), 0);
}

// A clerk types the period into the ledger's dd-MMM-yyyy boxes as eight digits each, the keys
// ahead of the program: the ledger runs for April alone. On a machine whose day lies after the
// year, the windows propose days of the year without a box; a trial balance opened and run at
// once runs as on the year's last day, and a day after the year typed into it is fitted into
// the year, with its box, before the run.
TEST_F(Books, TypedDatesAreTheRunsAndNoRunGoesOutsideTheYear)
{
    sys::SetToday(testsupport::kMachineDay);
    const testsupport::KeyConventionsOn off;
    auto* w = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    EXPECT_EQ(w->DTPToDt->date(), QDate(2011, 3, 31));
    w->cmbActName->setEditText(QStringLiteral("Bank Account"));
    EXPECT_TRUE(w->cmbActName_Validate());
    w->DTPFrDt->setFocus(Qt::TabFocusReason);
    testsupport::Settle();
    testsupport::Queue(QStringLiteral("01042010"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("30042010"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    EXPECT_EQ(w->DTPFrDt->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->DTPToDt->date(), QDate(2010, 4, 30));
    EXPECT_TRUE(w->cmdOk_Click());
    auto* list = qobject_cast<books::frmLedger*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")));
    ASSERT_NE(list, nullptr);
    const QStringList particulars = Column(list->lvwLedger, 3);
    EXPECT_TRUE(particulars.contains(QStringLiteral("Cash Account"))) << particulars.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(particulars.contains(QStringLiteral("KORVEX SUPPLY"))) << "the payment of 5 May is not April's";

    auto* tb = OpenBook<finals::rptTotBal>("rptTotBal");
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->AsOn(), QDate(2011, 3, 31));
    EXPECT_TRUE(tb->cmdOk_Click());
    EXPECT_EQ(tb->AsOn(), QDate(2011, 3, 31));
    EXPECT_GT(tb->lngTBWrkId, 0);

    tb->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tb->window()));
    tb->DTPToDt->setFocus(Qt::TabFocusReason);
    testsupport::Settle();
    testsupport::Queue(QStringLiteral("15122026"));
    testsupport::Settle();
    EXPECT_EQ(tb->DTPToDt->date(), testsupport::kMachineDay) << "the typed date stands until the run";
    boxes.Expect(QStringLiteral("Date is after the selected financial year. 31-03-2011 will be assigned."));
    EXPECT_TRUE(tb->cmdOk_Click());
    EXPECT_EQ(tb->AsOn(), QDate(2011, 3, 31));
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
    QTreeView* lvw = list->lvwLedger;
    list->FillLedgerList();
    testsupport::Settle();
    const int first = Count(lvw);
    EXPECT_GE(first, 40);
    EXPECT_LT(first, kRows);
    EXPECT_FALSE(Column(lvw, 4).contains(QStringLiteral("Grand Total")));

    // Scrolled to the end again and again: the next rows come until the run's last.
    for (int i = 0; i < 100 && !Column(lvw, 4).contains(QStringLiteral("Grand Total")); ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    const QStringList numbers = Column(lvw, 1);
    ASSERT_EQ(Count(lvw), kRows + 2);
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(numbers[i], QStringLiteral("R%1").arg(i + 1));
    EXPECT_EQ(Cell(lvw, kRows, 5), QStringLiteral("500500"));
    EXPECT_EQ(Cell(lvw, kRows + 1, 5), QStringLiteral("500500"));

    // Filled anew and printed at once: the page file holds every row and the totals.
    list->FillLedgerList();
    EXPECT_LT(Count(lvw), kRows);
    list->optText->setChecked(true);
    boxes.Expect(QStringLiteral("Invalid Printer Name."));   // no printer here: the page file stays
    list->cmdPrint_Click();
    EXPECT_EQ(Count(lvw), kRows + 2);
    const QString page = ReadFile(sys::InProgramFolder(QString::fromLatin1(printing::kLvwPrintFile)));
    EXPECT_TRUE(page.contains(QStringLiteral("R1000 ")));
    EXPECT_TRUE(page.contains(QStringLiteral("Grand To")));   // the caption cut to its column

    // Filled anew, then its criteria window closed: the list keeps the run, reads none of it
    // for the close, and shows every row and the totals when scrolled to its end; the run
    // goes when the list closes.
    const std::int64_t key = opener->lngActLedgId;
    list->FillLedgerList();
    ASSERT_LT(Count(lvw), kRows);
    shell::FormRegistry::global().Unload(QStringLiteral("RptLedger"));
    testsupport::Settle();
    EXPECT_EQ(RunRows(key), kRows);
    EXPECT_LT(Count(lvw), kRows);
    for (int i = 0; i < 100 && !Column(lvw, 4).contains(QStringLiteral("Grand Total")); ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    ASSERT_EQ(Count(lvw), kRows + 2);
    EXPECT_EQ(Cell(lvw, kRows - 1, 1), QStringLiteral("R1000"));
    EXPECT_EQ(Cell(lvw, kRows + 1, 5), QStringLiteral("500500"));
    list->close();
    for (int i = 0; i < 50 && RunRows(key) > 0; ++i)
        testsupport::Settle();
    EXPECT_EQ(RunRows(key), 0);
}

namespace {

// A party on one voucher of the busy year in ten: after the first window its runs are read
// through its indexes, where the cash account's (on most vouchers) are read along the days.
constexpr std::int32_t kOrbitAct = 35;

// A busier year for the books written a window at a time: 400 vouchers over the year, by
// date. Cash receipts from APEX CHEMISTS, payments from cash over Rent and Salary, credit
// bills headed by APEX CHEMISTS with a line on Rent, bank payments to KORVEX SUPPLY; one
// receipt and one credit bill in twenty are ORBIT PHARMA's. In the first half of the year
// every tenth voucher is saved late, dated before the ones saved before it, under a key far
// from its day's others (so a window there finds its lines by looking at the vouchers of its
// days, later ones through the account's lines).
class BusyBooks : public Books {
protected:
    void SetUp() override
    {
        Books::SetUp();
        addAccount(kOrbitAct, QStringLiteral("ORBIT PHARMA"), QStringLiteral("O01"), 4);
        const lib::AppState& s = App::state();
        db::Transaction tr(year());
        std::int64_t f2 = 100000;
        for (int i = 0; i < 400; ++i) {
            const bool late = i % 10 == 9 && i < 200;
            const std::int64_t f1 = late ? 5000000 + i : 100000 + i;
            const QDate day = QDate(2010, 4, 1).addDays(late ? (i * 360 / 400) - 7 : i * 360 / 400);
            const double amt = 100 + i;
            const auto header = [&](const char* pref, int docId, std::int32_t act, const char* effect, double total,
                                    const QString& rmk) {
                year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, "
                                              "DocDate, ActId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank, CostId) "
                                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 1)"),
                               {f1, QString::number(docId), QString::fromLatin1(pref), 1000 + i, s.intNewId, s.intOldId,
                                s.strSttsId, day, act, QString::fromLatin1(effect), total, rmk});
            };
            const auto line = [&](std::int32_t act, const char* effect, double a) {
                year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk, "
                                              "ChqNo, DrawnBank, ACostId) values (?, ?, 0, ?, ?, ?, '', '', 0, 1)"),
                               {++f2, f1, act, QString::fromLatin1(effect), a});
            };
            const std::int32_t party = i % 20 == 8 || i % 20 == 2 ? kOrbitAct : kApexAct;
            switch (i % 4) {
            case 0:
                header("R", 67, kCashAct, "1", amt, i % 8 == 0 ? QStringLiteral("On account") : QString());
                line(party, "2", amt);
                break;
            case 1:
                header("P", 68, kCashAct, "2", amt + 10, QString());
                line(kRentAct, "1", 10);
                line(kSalaryAct, "1", amt);
                break;
            case 2:
                header("J", 69, party, "1", amt, QString());
                line(kRentAct, "2", amt);
                break;
            default:
                header("B", 68, kBankAct, "2", amt, QString());
                line(kKorvexAct, "1", amt);
            }
        }
        tr.Commit();
    }

    static void ExpectSameRows(const std::vector<books::BookRow>& got, const std::vector<books::BookRow>& want)
    {
        ASSERT_LE(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const books::BookRow &a = got[i], &b = want[i];
            ASSERT_EQ(a.docDate, b.docDate);
            ASSERT_EQ(a.docNo, b.docNo);
            EXPECT_EQ(a.docType, b.docType);
            EXPECT_EQ(a.docInd, b.docInd);
            EXPECT_EQ(a.particulars, b.particulars);
            EXPECT_EQ(a.narration, b.narration);
            EXPECT_EQ(a.chNo, b.chNo);
            EXPECT_EQ(a.chBank, b.chBank);
            EXPECT_DOUBLE_EQ(a.innerCol, b.innerCol);
            EXPECT_DOUBLE_EQ(a.drAmt, b.drAmt);
            EXPECT_DOUBLE_EQ(a.crAmt, b.crAmt);
            ASSERT_DOUBLE_EQ(a.balAmt, b.balAmt);
            EXPECT_EQ(a.trnId, b.trnId);
            EXPECT_EQ(a.docId, b.docId);
            EXPECT_EQ(a.mdlId, b.mdlId);
            EXPECT_EQ(a.docPref.isNull(), b.docPref.isNull());
            EXPECT_EQ(a.docPref.toString(), b.docPref.toString());
            EXPECT_EQ(a.docNoRpt.toString(), b.docNoRpt.toString());
        }
    }
};

} // namespace

// The run written a window at a time has, after its first window and once whole, the rows of
// the run read at once: for the cash book, a party heading some vouchers and on the lines of
// others, an account only on lines, the bank book and the numbered ledger, over the year and
// over a part of it; a party on few vouchers over the year and over its second half.
TEST_F(BusyBooks, ARunWrittenAWindowAtATimeHasTheWholeRunsRows)
{
    struct Case {
        books::Book book;
        std::int32_t act;
        QDate from, to;
        bool longerThanAWindow;
    };
    const QDate yearFrom(2010, 4, 1), yearTo(2011, 3, 31);
    const Case cases[] = {
        {books::Book::Cash, kCashAct, yearFrom, yearTo, true},
        {books::Book::Ledger, kCashAct, yearFrom, yearTo, true},
        {books::Book::Ledger, kApexAct, yearFrom, yearTo, true},
        {books::Book::Ledger, kRentAct, yearFrom, yearTo, true},
        {books::Book::Bank, kBankAct, yearFrom, yearTo, true},
        {books::Book::Ledger, kKorvexAct, QDate(2010, 9, 1), QDate(2010, 9, 30), false},
        {books::Book::Ledger, kSalaryAct, QDate(2011, 3, 31), QDate(2011, 3, 31), false},
        {books::Book::Ledger, kOrbitAct, yearFrom, yearTo, true},
        {books::Book::Ledger, kOrbitAct, QDate(2010, 10, 1), yearTo, true},
    };
    db::Connection& work = App::state().cnDataWork;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.act);
        const books::BookCriteria c = Criteria(k.book, k.act, k.from, k.to);
        const std::vector<books::BookRow> whole = books::BuildBook(lib::ReportYear(), master(), c);
        books::BookRunFill fill(lib::ReportYear(), master(), work, c, k.book == books::Book::Ledger, {});
        fill.Step();
        EXPECT_EQ(fill.Whole(), !k.longerThanAWindow);
        const std::vector<books::BookRow> first = books::ReadBookRun(work, fill.Key());
        EXPECT_EQ(std::int64_t(first.size()), fill.Written());
        if (k.longerThanAWindow)
            EXPECT_LT(first.size(), whole.size());
        ExpectSameRows(first, whole);
        fill.FillAll();
        EXPECT_TRUE(fill.Whole());
        const std::vector<books::BookRow> all = books::ReadBookRun(work, fill.Key());
        ASSERT_EQ(all.size(), whole.size());
        ExpectSameRows(all, whole);
        if (k.book == books::Book::Ledger)
            EXPECT_EQ(int(work.OpenRecordset(QStringLiteral("select max(RowNo) from ActLedg where ActLedgId = ?"),
                                             {fill.Key()})[0]
                              .toInt()),
                      int(whole.size()));
    }
}

// A party on few of the year's vouchers: the first window alone holds less than its list asks
// for before the first page; a screen's start writes those rows with it, committed once, so
// the list's first page writes nothing more. The rows are the whole run's first ones.
TEST_F(BusyBooks, AScreensStartWritesTheListsFirstRowsInOneCommit)
{
    db::Connection& work = App::state().cnDataWork;
    const books::BookCriteria c = Criteria(books::Book::Ledger, kOrbitAct, QDate(2010, 4, 1), QDate(2011, 3, 31));
    const std::vector<books::BookRow> whole = books::BuildBook(lib::ReportYear(), master(), c);
    constexpr int kAsked = 30;   // the rows the list asks for before its first page
    ASSERT_GT(whole.size(), std::size_t(kAsked));
    {
        books::BookRunFill alone(lib::ReportYear(), master(), work, c, true, {});
        alone.Step();
        ASSERT_LT(alone.Written(), kAsked);   // what the fixture is for
    }
    int commits = 0;
    sqlite3_commit_hook(
        work.handle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    books::BookRunFill fill(lib::ReportYear(), master(), work, c, true, {});
    fill.Start(false, kAsked);
    EXPECT_EQ(commits, 1);
    EXPECT_GE(fill.Written(), kAsked);
    fill.FillTo(kAsked);   // the list's first ask: nothing to write
    EXPECT_EQ(commits, 1);
    sqlite3_commit_hook(work.handle(), nullptr, nullptr);
    const std::vector<books::BookRow> first = books::ReadBookRun(work, fill.Key());
    EXPECT_EQ(std::int64_t(first.size()), fill.Written());
    ExpectSameRows(first, whole);
}

// On screen the cash book shows its first rows before the run is whole; written on behind
// the list, and scrolled to its end, the list carries every row, the period's totals and the
// closing balance of the whole run. A print of the ledger's list at its first screen prints
// every row and the totals. The criteria window's next run deletes the previous one.
TEST_F(BusyBooks, TheFirstScreenComesFirstAndTheListEndsWithTheWholeRunsTotals)
{
    const books::BookCriteria c = Criteria(books::Book::Cash, kCashAct, QDate(2010, 4, 1), QDate(2011, 3, 31));
    const std::vector<books::BookRow> whole = books::BuildBook(lib::ReportYear(), master(), c);
    double dr = 0, cr = 0;
    for (std::size_t i = 1; i < whole.size(); ++i) {
        dr += whole[i].drAmt;
        cr += whole[i].crAmt;
    }
    double closing = 0;
    for (const books::BookRow& r : whole)
        if (r.docDate.isValid() && !r.IsOpening())
            closing = r.balAmt;

    auto* w = OpenBook<books::RptLedgerCash>("RptLedgerCash");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2011, 3, 31));
    ASSERT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->cmdOk_Click());
    const std::int64_t key = w->lngActLedgId;
    EXPECT_LT(RunRows(key), int(whole.size()));
    auto* list = qobject_cast<books::frmLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedgerCash")));
    ASSERT_NE(list, nullptr);
    QTreeView* lvw = list->lvwLedger;
    EXPECT_GT(Count(lvw), 40);
    EXPECT_FALSE(Column(lvw, 4).contains(QStringLiteral("Period Total")));

    // Behind the list the run becomes whole.
    for (int i = 0; i < 200 && RunRows(key) < int(whole.size()); ++i)
        testsupport::Settle();
    EXPECT_EQ(RunRows(key), int(whole.size()));
    for (int i = 0; i < 200 && !Column(lvw, 4).contains(QStringLiteral("Period Total")); ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    const int n = Count(lvw);
    ASSERT_GE(n, 2);
    EXPECT_EQ(Cell(lvw, n - 1, 4), QStringLiteral("Period Total"));
    EXPECT_EQ(Cell(lvw, n - 1, 5), books::Plain(dr));
    EXPECT_EQ(Cell(lvw, n - 1, 6), books::Plain(cr));
    EXPECT_EQ(Cell(lvw, n - 2, 3), QStringLiteral("Closing Balance C/F"));
    EXPECT_EQ(Cell(lvw, n - 2, closing < 0 ? 5 : 6),
              books::Plain(std::fabs(closing)) + (closing < 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr")));
    const QStringList numbers = Column(lvw, 1);
    for (const books::BookRow& r : whole)
        if (!r.docNo.isEmpty())
            ASSERT_TRUE(numbers.contains(r.docNo)) << r.docNo.toStdString();

    // The ledger of the party: printed from its first screen, the page holds the last row and
    // the totals; the cash book's run has gone with the next run of its window.
    auto* ledger = OpenBook<books::RptLedger>("RptLedger");
    ASSERT_NE(ledger, nullptr);
    Choose(ledger, QStringLiteral("APEX CHEMISTS"), QDate(2010, 4, 1), QDate(2011, 3, 31));
    EXPECT_TRUE(ledger->cmdOk_Click());
    const std::vector<books::BookRow> party =
        books::BuildBook(lib::ReportYear(), master(), Criteria(books::Book::Ledger, kApexAct, QDate(2010, 4, 1), QDate(2011, 3, 31)));
    auto* ledgerList = qobject_cast<books::frmLedger*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedger")));
    ASSERT_NE(ledgerList, nullptr);
    EXPECT_LT(Count(ledgerList->lvwLedger), int(party.size()));
    ledgerList->optText->setChecked(true);
    boxes.Expect(QStringLiteral("Invalid Printer Name."));
    ledgerList->cmdPrint_Click();
    const QString page = ReadFile(sys::InProgramFolder(QString::fromLatin1(printing::kLvwPrintFile)));
    EXPECT_TRUE(page.contains(party.back().docNo + QLatin1Char(' ')));
    EXPECT_TRUE(page.contains(QStringLiteral("Grand To")));

    EXPECT_TRUE(w->cmdOk_Click());
    for (int i = 0; i < 200 && RunRows(key) > 0; ++i)
        testsupport::Settle();
    EXPECT_EQ(RunRows(key), 0);
    EXPECT_NE(w->lngActLedgId, key);
}

namespace {

// A year of 200,000 voucher lines: 100,000 vouchers of two lines each, one in five a receipt
// into cash from two parties (one in ten of those with a narration), the others bills headed
// by APEX CHEMISTS over Rent and Salary. The cash book of the year is some 60,000 rows.
class BigBookYear : public Books {
protected:
    static constexpr int kVouchers = 100000;

    void SetUp() override
    {
        Books::SetUp();
        const lib::AppState& s = App::state();
        db::Transaction tr(year());
        year().Execute(QStringLiteral(
                           "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
                           "ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank, CostId) "
                           "select 200000 + i, case when i % 5 = 0 then '67' else '69' end, "
                           "case when i % 5 = 0 then 'R' else 'J' end, i, ?, ?, ?, "
                           "date('2010-04-01', '+' || (i * 365 / ?) || ' days'), "
                           "case when i % 5 = 0 then ? else ? end, '1', 200, "
                           "case when i % 50 = 0 then 'On account' else '' end, '', 0, 1 from n"),
                       {kVouchers - 1, s.intNewId, s.intOldId, s.strSttsId, kVouchers, kCashAct, kApexAct});
        year().Execute(QStringLiteral(
                           "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank, "
                           "ACostId) "
                           "select 1000000 + 2 * (File1Id - 200000) + l.k, File1Id, 0, "
                           "case when DocId = '67' then (case l.k when 0 then ? else ? end) "
                           "else (case l.k when 0 then ? else ? end) end, '2', case l.k when 0 then 120 else 80 end, "
                           "'', '', 0, 1 from File1 cross join (select 0 k union all select 1) l where File1Id >= 200000"),
                       {kApexAct, kKorvexAct, kRentAct, kSalaryAct});
        tr.Commit();
    }
};

} // namespace

// On a long run the cash book's list reads only what it shows: Ok again with the list open
// and the criteria window's close make no more list lines than the list holds (a few pages),
// nothing of the rest of either run; the closed window's run stays with the list, which shows
// every line and the whole run's totals when scrolled to its end, and deletes the run when it
// closes. The run Ok replaced goes behind the new one.
TEST_F(BigBookYear, OkAgainAndTheCloseReadNoMoreThanTheListHoldsAndTheKeptListShowsEveryLine)
{
    // A page's lines at most: a row, its narration, and a month's balances before it.
    const std::int64_t holds = std::int64_t(books::BookListModel::kKeptPages) * books::BookListModel::kPageRows * 5;
    auto* w = OpenBook<books::RptLedgerCash>("RptLedgerCash");
    ASSERT_NE(w, nullptr);
    Choose(w, QStringLiteral("Cash Account"), QDate(2010, 4, 1), QDate(2011, 3, 31));
    ASSERT_TRUE(w->optScreen->isChecked());
    // The first screen reads the run's first page once: its lines are made as it is counted.
    const std::int64_t read = books::BookListModel::RowsRead();
    ASSERT_TRUE(w->cmdOk_Click());
    auto* list = qobject_cast<books::frmLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("frmLedgerCash")));
    ASSERT_NE(list, nullptr);
    QTreeView* lvw = list->lvwLedger;
    list->show();
    testsupport::Settle();
    EXPECT_EQ(books::BookListModel::RowsRead() - read, books::BookListModel::kPageRows);
    const std::int64_t first = w->lngActLedgId;
    ASSERT_GT(Count(lvw), 40);

    // Ok again over a shorter period, the list open and not scrolled.
    std::int64_t made = books::BookListModel::LinesMade();
    w->DTPFrDt->setDate(QDate(2010, 4, 2));
    ASSERT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    const std::int64_t key = w->lngActLedgId;
    EXPECT_NE(key, first);
    EXPECT_EQ(list->Lines()->Key(), key);
    EXPECT_LE(books::BookListModel::LinesMade() - made, holds);
    EXPECT_LT(Count(lvw), int(holds));
    for (int i = 0; i < 400 && RunRows(first) > 0; ++i)
        testsupport::Settle();
    EXPECT_EQ(RunRows(first), 0);

    // The criteria window closed while its run is still being written.
    made = books::BookListModel::LinesMade();
    shell::FormRegistry::global().Unload(QStringLiteral("RptLedgerCash"));
    testsupport::Settle();
    EXPECT_LE(books::BookListModel::LinesMade() - made, holds);
    EXPECT_LT(Count(lvw), int(holds));
    EXPECT_GT(RunRows(key), 0);

    // Scrolled to its end, the kept list shows every row of the whole run and its totals.
    for (int i = 0; i < 400 && !Column(lvw, 4).mid(std::max(0, Count(lvw) - 2)).contains(QStringLiteral("Period Total"));
         ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    const int n = Count(lvw);
    ASSERT_EQ(Cell(lvw, n - 1, 4), QStringLiteral("Period Total"));
    db::Connection& work = App::state().cnDataWork;
    auto run = work.OpenRecordset(QStringLiteral("select count(*), sum(case when DocIND = '0' then 0 else DrAmt end), "
                                                 "sum(case when DocIND = '0' then 0 else CrAmt end), "
                                                 "sum(DocNo <> '') from ActLedg where ActLedgId = ?"),
                                  {key});
    EXPECT_GT(run[0].toInt(), 50000);
    EXPECT_EQ(Cell(lvw, n - 1, 5), books::Plain(run[1].toDouble()));
    EXPECT_EQ(Cell(lvw, n - 1, 6), books::Plain(run[2].toDouble()));
    const QStringList numbers = Column(lvw, 1);
    EXPECT_EQ(numbers.size() - numbers.count(QStringLiteral(" ")) - numbers.count(QString()), int(run[3].toInt()));
    EXPECT_EQ(numbers.lastIndexOf(QStringLiteral("R%1").arg((kVouchers - 1) / 5 * 5)), n - 5);

    // The list closed: the run goes behind it.
    list->close();
    for (int i = 0; i < 400 && RunRows(key) > 0; ++i)
        testsupport::Settle();
    EXPECT_EQ(RunRows(key), 0);
}
