// The wholesale 8x6 text bill of a saved sales bill: a two-page bill against its golden file
// (and the same bytes on LPT1), the same bill to a PDF through the report template, page
// turns inside a wrapped name, margins, the memo heading and discount label, and the refusals.

#include "printing/sales/Print8X6.h"
#include "printing/sales/PrintHolvane8X6.h"
#include "printing/sales/RptSales.h"
#include "sales_textbill_fixture.h"
#include "support/Reports.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace textbill;

// Reads the golden file as raw bytes, so CR LF ends and printer codes take part in the comparison.
// A file that cannot be opened fails the test by name without stopping it, and the caller then
// compares against empty bytes.
QByteArray Golden(const char* name)
{
    QFile f(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/golden/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Prints either through the dialog, when a test calls Dialog, or by calling a layout's print
// function directly. SetUp gives type 7 a report template and text layout 14, so a dialog test can
// start from a plain bill. Other document types go straight to the print functions here.
class Text8X6 : public SalesTextBill {
protected:
    void SetUp() override
    {
        SalesTextBill::SetUp();
        lib::AppState& s = App::state();
        // Rows of type 7 are cleared first, so the two inserted next are the only ones for that
        // type. The row of OldId 2 carries the text layout's code: the tax invoice test changes
        // just that row to 19 to get another layout.
        s.cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 7"));
        s.cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                           "(901, 1, 1, 7, 'RPTPI.RPT'), (902, 1, 2, 7, '14')"));
    }
    void TearDown() override
    {
        delete dialog_;
        SalesTextBill::TearDown();
    }
    // 18 one-line rows: row i is i of "ITEM i TABLETS 10S" at 10 + i.
    std::int32_t EighteenRows()
    {
        // Row i is worth i x (10 + i): 1 x 11 = 11.00, 2 x 12 = 24.00, up to 18 x 28 = 504.00. No
        // discount or charge is set, so the net is 1710 + 2109 = 3819.00, the figure the PDF test
        // looks for.
        std::vector<Row> rows;
        for (int i = 1; i <= 18; ++i)
            rows.push_back({Product(QStringLiteral("ITEM %1 TABLETS 10S").arg(i, 2, 10, QLatin1Char('0'))), double(i), 10.0 + i});
        return WriteBill(Head{}, rows);
    }
    // Keep the order: the type and the bill's id first, then Form_Load, and after that the radio
    // buttons, which each test sets on the loaded dialog. The fixture owns the dialog and deletes
    // it in TearDown, so a test must not.
    printing::RptSales* Dialog(std::int32_t sp)
    {
        dialog_ = new printing::RptSales;
        dialog_->intDocId = 7;
        dialog_->lngPrnTrnId = sp;
        dialog_->Form_Load();
        dialog_->show();
        return dialog_;
    }
    printing::RptSales* dialog_ = nullptr;
};

// Seventeen one-line rows fill a page with margins 0, so the eighteenth opens a second page of 36
// lines and the file has 72. The file and the port are each held against the golden bytes, which
// proves them equal to each other too.
TEST_F(Text8X6, EighteenRowsPrintTwoPagesAsTheGoldenFileAndTheSameBytesGoToLpt1)
{
    printing::RptSales* w = Dialog(EighteenRows());
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->isVisible());
    const QByteArray bytes = testsupport::FileBytes(printed(QStringLiteral("Bill8X6.txt")));
    const QByteArray golden = Golden("Bill8X6.txt");
    EXPECT_EQ(Lines(QStringLiteral("Bill8X6.txt")).size(), 72);
    // On a mismatch the lines are compared one at a time up to the end of the shorter file, so the
    // report names the lines that differ. FAIL still ends the test when the common lines agree and
    // only the length differs.
    if (bytes != golden) {
        const QList<QByteArray> got = bytes.split('\n'), want = golden.split('\n');
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
        FAIL() << "the page file differs from the golden file";
    }
    EXPECT_EQ(testsupport::FileBytes(port()), golden);
}

TEST_F(Text8X6, TheSameBillToAPdfFileShowsTheCompanyNumberPartyEveryProductAndTheNet)
{
    printing::RptSales* w = Dialog(EighteenRows());
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("sb.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // simplified() turns each run of white space, line breaks included, into one space, so the
    // expected texts are found wherever the PDF breaks its lines.
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/sb.pdf"))).simplified();
    QStringList expected{QStringLiteral("Sam's Pharma"), QStringLiteral("SB1"), QStringLiteral("Apex Chemists"),
                         QStringLiteral("Net Amount: 3819.00")};
    for (int i = 1; i <= 18; ++i)
        expected << QStringLiteral("ITEM %1 TABLETS 10S").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
}

// The Holvane tax invoice (code 19): ten rows and one exempt-rate line fill the 11-line item
// area; the VAT label by the bill's tax type and rate; no CapSet row gives "Add Other".
TEST_F(Text8X6, TaxInvoiceOfOneFullPageIsTheGoldenFile)
{
    lib::AppState& s = App::state();
    s.strCompAdd1 = QStringLiteral("12 Main Road");
    s.strCompAdd2 = QStringLiteral("Ward 4");
    s.strCompAdd3.clear();
    s.strCompPin = QStringLiteral("411001");
    s.strCompState = QStringLiteral("MH");
    s.cnSetting.Execute(QStringLiteral("insert into RptHead (RptHeadId, NewId, DocId, Line1) values (1, 1, 7, 'Drug Licence 20B-4411')"));
    s.cnSetting.Execute(QStringLiteral("update PrnFrmt set FrmtName = '19' where DocId = 7 and OldId = 2"));
    master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MCity, CSTNo, BSTNo) values (?, '5 Station Road', 'Pune', 'C-77', 'B-88')"),
                     {kApex});
    std::vector<Row> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({Product(QStringLiteral("ITEM %1 TABLETS 10S").arg(i, 2, 10, QLatin1Char('0'))), 1, 10.0 * i});
    Head h;
    // The rates 10.00 to 100.00 add up to 550.00, and 12.5 per cent of that is 68.75. WriteBill
    // works nothing out, so this amount must be kept in step with the rows and with the STaxRate
    // set below. The grand total is then 618.75.
    h.sTaxVal = 68.75;
    const std::int32_t sp = WriteBill(h, rows);
    // Head and Row have no fields for the tax type, the tax rate or the exempt rate, so they are
    // set on the saved rows before the dialog opens.
    year().Execute(QStringLiteral("update SP set STaxType = '1', STaxRate = 12.5 where SPId = ?"), {sp});
    year().Execute(QStringLiteral("update SPDet set ExumRate = 5 where SPId = ? and SrNo = 3"), {sp});
    printing::RptSales* w = Dialog(sp);
    // optTextMode is left as Form_Load sets it, so this test also depends on that starting state.
    w->optPrinter->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QByteArray bytes = testsupport::FileBytes(printed(QStringLiteral("Holvane8X6.txt")));
    const QByteArray golden = Golden("Holvane8X6.txt");
    if (bytes != golden) {
        const QList<QByteArray> got = bytes.split('\n'), want = golden.split('\n');
        EXPECT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
        FAIL() << "the page file differs from the golden file";
    }
    EXPECT_EQ(testsupport::FileBytes(port()), golden);

    // The same bill to a PDF file through the bill's template: its number and grand total.
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("tax.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString pdf = testsupport::PdfText(path(QStringLiteral("reports/output/tax.pdf"))).simplified();
    EXPECT_TRUE(pdf.contains(QStringLiteral("SB1")) && pdf.contains(QStringLiteral("618.75"))) << pdf.toStdString();
}

// A return's first page has its own 8-line heading and so 15 item lines: every page 36 lines,
// the next one under the tax invoice's heading.
TEST_F(Text8X6, TaxInvoiceReturnKeepsEveryPageAt36Lines)
{
    // SetUp stores margins for type 7 only; a return is type 11 and gets its own row before it is
    // printed.
    SetMargins(11, 0, 0);
    Head h;
    h.docId = 11;
    const std::int32_t sp = WriteBill(h, std::vector<Row>(16, Row{2, 1, 10}));
    ASSERT_TRUE(printing::PrintBillHolvane8X6(11, sp)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = Lines(QStringLiteral("Holvane8X6.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[0], Sp(27) + SO + QStringLiteral("SALES RETURN") + DC2);
    EXPECT_TRUE(lines[22].startsWith(QStringLiteral("  15 ")));
    EXPECT_EQ(lines[35], SI + Sp(45) + Right(57, QStringLiteral("Page No 1")) + DC2);
    EXPECT_EQ(lines[40], SO + Sp(14) + QStringLiteral("TAX INVOICE") + Sp(14));
    EXPECT_EQ(lines[48], Right(40, QStringLiteral(" B/F ")) + Right(7, QStringLiteral("15.00")) + Sp(18) +
                             Right(12, QStringLiteral("150.00")));
    EXPECT_EQ(lines[71], SI + Right(57, QStringLiteral("Page No 2")) + DC2);
}

// Korvel (20) and Caldro (25): a bill and a return of 14 rows of quantity 1, each row at 10.00
// less 1.00; every page 36 lines.
TEST_F(Text8X6, KorvelAndCaldroKeepEveryPageAt36Lines)
{
    SetMargins(11, 0, 0);
    struct Case {
        bool korvel;
        int docId;
        int lines;
    } cases[] = {{true, 7, 72}, {true, 11, 72}, {false, 7, 72}, {false, 11, 36}};
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.korvel ? "Korvel " : "Caldro ") + std::to_string(c.docId));
        Head h;
        h.docId = c.docId;
        h.no = ++no;
        const std::int32_t sp = WriteBill(h, std::vector<Row>(14, Row{2, 1, 10, 1}));
        ASSERT_TRUE(c.korvel ? printing::PrintBillKorvel8X6(c.docId, sp) : printing::PrintBillCaldro8X6(c.docId, sp))
            << boxes.Texts().join(QLatin1Char('|')).toStdString();
        // Both layouts write Holvane8X6.txt, so each print must replace the file of the case
        // before; otherwise the line count would be too high.
        const QStringList lines = Lines(QStringLiteral("Holvane8X6.txt"));
        ASSERT_EQ(lines.size(), c.lines);
        // A bill has this heading on each page, a return on each page but its first. For 72 lines
        // that makes 2 for a bill and 72 / 36 - 1 = 1 for a return; the one-page Caldro return has
        // 0.
        EXPECT_EQ(lines.filter(QStringLiteral("TAX INVOICE")).size(), c.docId == 7 ? c.lines / 36 : c.lines / 36 - 1);
        if (c.korvel) {
            // The amount column before the line discount; the quantity total plainly.
            EXPECT_TRUE(lines.filter(QStringLiteral("COTTON ROLL")).first().endsWith(QStringLiteral("0.00") + Sp(4) +
                                                                                        QStringLiteral("10.00") + Sp(8) +
                                                                                        QStringLiteral("10.00")));
            EXPECT_TRUE(lines.filter(QStringLiteral("  Total:Qty=")).first().startsWith(DC2 + QStringLiteral("  Total:Qty=14    ,Ltr=0      ")));
            EXPECT_EQ(lines.filter(QStringLiteral("Net Amount   :")).first().right(12), Right(12, QStringLiteral("126.00")));
        }
    }
}

// Where a page turns: after a full item area only while a line is still to print, the rest of
// a wrapped name under the next page's B/F line; the margins on every page.
TEST_F(Text8X6, PagesTurnOnlyForALineStillToPrintAndKeepTheirMargins)
{
    // The name column is 35 wide, so the As fill the first line and the 30 Bs must go to the
    // second.
    const QString longName = QStringLiteral("A").repeated(35) + QStringLiteral("B").repeated(30);
    struct Case {
        const char* what;
        int rows;           // one-line rows before the last
        bool lastWrapped;   // the last row's name runs onto a second line
        int top, bottom;
        int lines;          // of the page file
        int pageNos;        // "Page No" lines
    } cases[] = {
        {"17 rows fill the page exactly: one page, no page number", 16, false, 0, 0, 36, 0},
        {"the 17th row's name runs on: its rest opens page 2", 16, true, 0, 0, 72, 2},
        {"margins 2 and 1: 14 rows a page, the 15th turns it", 14, false, 2, 1, 72, 2},
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMargins(7, c.top, c.bottom);
        // The last row is added apart because it alone may carry the long name. A page with
        // margins 0 has 17 item lines; margins 2 and 1 take three of them and leave 14, so there
        // the last row is the 15th and turns the page.
        std::vector<Row> rows(size_t(c.rows), Row{2, 1, 10});
        rows.push_back({c.lastWrapped ? Product(longName) : 2, 1, 10});
        Head h;
        h.no = ++no;
        ASSERT_TRUE(printing::PrintBill8X6(7, WriteBill(h, rows))) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        const QStringList lines = Lines(QStringLiteral("Bill8X6.txt"));
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.filter(QStringLiteral("Page No")).size(), c.pageNos);
        for (qsizetype page = 0; page * 36 < lines.size(); ++page) {
            for (int i = 0; i < c.top; ++i)
                EXPECT_TRUE(lines[page * 36 + i].isEmpty());
            for (int i = 0; i < c.bottom; ++i)
                EXPECT_TRUE(lines[page * 36 + 35 - i].isEmpty());
        }
        if (c.lastWrapped) {
            // The wrapped row counts in full on page 1, where its first line stands: 17 x 10.00 =
            // 170.00 is brought forward although the rest of its name is still to print.
            const qsizetype bf = lines.indexOf(Right(40, QStringLiteral(" B/F ")) + Right(7, QStringLiteral("17.00")) + Sp(18) +
                                               Right(12, QStringLiteral("170.00")));
            // Page 2 has 8 heading lines above B/F. indexOf gives -1 when no line matches, and the
            // assertion then ends the test before bf + 1 is used.
            ASSERT_EQ(bf, 36 + 8);
            EXPECT_EQ(lines[bf + 1], Sp(5) + Left(35, QStringLiteral("B").repeated(30)));
        }
    }
}

TEST_F(Text8X6, ACashPartyGetsACashMemoAndADiscountLeadsTheTotalLine)
{
    // The party's own account group is 2 while the bill's Grp1Id keeps its default of 4, so the
    // memo heading cannot come from the bill's group.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (40, 1, 'Counter Cash', 2)"));
    Head h;
    h.party = 40;
    h.discVal = 5;
    ASSERT_TRUE(printing::PrintBill8X6(7, WriteBill(h, {{2, 3, 10, 2.5}})));
    const QStringList lines = Lines(QStringLiteral("Bill8X6.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("CASH MEMO"));
    // 3 x 10 less 2.50, less the bill's 5.00; the discounts 2.50 + 5.00 lead the total line.
    EXPECT_EQ(lines[26], Right(40, QStringLiteral("Discount: 7.50  Total: ")) + Right(7, QStringLiteral("3.00")) + Sp(18) +
                             Right(12, QStringLiteral("22.50")));
    EXPECT_EQ(lines[29], DC2 + QStringLiteral("  ") + SI + QStringLiteral("Rupees Twenty- Two And Paise Fifty- Only"));
}

// The other documents' headings, page ends and footers.
TEST_F(Text8X6, OtherDocumentsPrintTheirOwnHeadingsPageEndsAndFooters)
{
    const QString rule = QString(80, QLatin1Char('-'));
    // Each case brings its own checks as a function, since the documents differ in heading, item
    // lines and footer. The functions index fixed lines, so the line count is asserted before one
    // is called.
    struct Case {
        int docId;
        int rows;
        int lines;
        std::function<void(const QStringList&)> check;
    } cases[] = {
        {11, 18, 72,
         [&](const QStringList& l) {
             EXPECT_EQ(l[0], Sp(27) + SO + QStringLiteral("SALES RETURN") + DC2);
             EXPECT_EQ(l[3], QStringLiteral("  No.            : ") + Left(20, QStringLiteral("SB1")) + Sp(20) +
                                 QStringLiteral("Date: 10/04/2010"));
             EXPECT_EQ(l[36 + 3], QStringLiteral("  Doc No.  : ") + Left(20, QStringLiteral("SB1")) + Sp(20) +
                                      QStringLiteral("Date: 10/04/2010"));
             EXPECT_EQ(l[36 + 4], QStringLiteral("  Customer : Apex Chemists"));
             EXPECT_TRUE(l[36 + 6].contains(QStringLiteral(" UNIT ")));
             EXPECT_TRUE(l[36 + 31].isEmpty());   // no dispatch line on a return
         }},
        {77, 22, 72,
         [&](const QStringList& l) {
             EXPECT_EQ(l[0], Sp(30) + SO + QStringLiteral("QUOTATION") + DC2);
             // 21 item lines, then the 7-line page end whose last line is condensed.
             EXPECT_EQ(l[29], DC2 + rule);
             EXPECT_EQ(l[35], SI + Sp(45) + Right(57, QStringLiteral("Page No 1")) + DC2);
             EXPECT_EQ(l[36], DC2 + Sp(34) + QStringLiteral("QUOTATION") + Sp(34));
             EXPECT_TRUE(l[71].startsWith(SI) && l[71].endsWith(Right(57, QStringLiteral("Page No 2")) + DC2));
         }},
        {171, 5, 35,
         [&](const QStringList& l) {
             EXPECT_EQ(l[0], DC2 + QStringLiteral("  Bill No.       : ") + Left(20, QStringLiteral("SB1")) + Sp(20) +
                                 QStringLiteral("Date: 10/04/2010"));
             EXPECT_EQ(l[2], Sp(23) + SO + QStringLiteral("DELIVERY CHALLAN") + DC2);
             EXPECT_EQ(l[28], DC2 + rule);   // 22 item lines, then the footer
         }},
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        SetMargins(c.docId, 0, 0);
        Head h;
        h.docId = c.docId;
        h.no = ++no;
        h.pref = QStringLiteral("SB");
        std::vector<Row> rows(size_t(c.rows), Row{2, 1, 10});
        const std::int32_t sp = WriteBill(h, rows);
        // The bills are saved under the numbers 1 to 3 and then set to SB1, so each check can look
        // for the same number.
        year().Execute(QStringLiteral("update SP set DocNo = 1, DocPref = 'SB' where SPId = ?"), {sp});
        ASSERT_TRUE(printing::PrintBill8X6(c.docId, sp)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        const QStringList lines = Lines(QStringLiteral("Bill8X6.txt"));
        ASSERT_EQ(lines.size(), c.lines);
        c.check(lines);
    }
}

TEST_F(Text8X6, WhatTheLayoutCannotPrintIsRefusedWithABoxAndNothingSent)
{
    // One bill serves the three cases. The case that deletes it must stay last, as nothing writes
    // the bill again.
    const std::int32_t sp = WriteBill(Head{}, {{2, 1, 10}});
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int docId;
        QString box;
    } cases[] = {
        {"a document type of no heading", [] {}, 95, QString()},
        {"no margins for the type", [&] { App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 7")); }, 7,
         QStringLiteral("Printing format margin is not defined.")},
        {"a bill deleted since", [&] { year().Execute(QStringLiteral("delete from SP where SPId = ?"), {sp}); }, 7,
         QStringLiteral("Bill is deleted by somebody.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the margins that the second case deletes. Without this the third case would
        // have two reasons to be refused, and its box would no longer show that the deleted bill
        // was noticed.
        SetMargins(7, 0, 0);
        c.arrange();
        boxes.Expect(c.box.isEmpty() ? QStringLiteral("This text layout does not print this kind of document. Nothing was printed.")
                                     : c.box);
        EXPECT_FALSE(printing::PrintBill8X6(c.docId, sp));
        // The print folder is new for each test and no case here may print, so a file on either
        // path could only come from a print that should have been refused.
        EXPECT_FALSE(QFile::exists(printed(QStringLiteral("Bill8X6.txt"))));
        EXPECT_FALSE(QFile::exists(port()));
    }
}

} // namespace
