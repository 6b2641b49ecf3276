// The print dialog of a saved standard delivery challan ("Report View"): its caption, the
// refusals of its Ok, a text layout to the text printer, and the challan through a shipped
// template named in lower case to a PDF file. The one-customer layout of the standard bill.

#include "lib/AppState.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ShippedTemplates.h"
#include "printing/sales/PrintGastrel.h"
#include "printing/sales/RptSalesBill.h"
#include "printing/text/mdlTextPrint.h"
#include "schema/Schema.h"
#include "sales_textbill_fixture.h"
#include "support/Reports.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the challan's print dialog from a stored document to a refusal, a text print or a PDF,
// and the one-customer text bill from a stored bill to its printed lines. For the dialog,
// WriteChallan stores the document, Formats sets which template and text code the settings offer,
// and Dialog loads a window on the stored id; a test then picks a destination and calls
// cmdOk_Click. For the text bill, Write stores the rows, PrintBillGastrel lays them out, and the
// result is compared line by line with strings built from the textbill helpers. Both fixtures
// stand on SalesTextBill, and one plain test reads the shipped templates without a fixture.
const QString kProgramTitle = QStringLiteral("Tarvelo Pharma Retail");

class RptSalesBillTest : public SalesTextBill {
protected:
    void SetUp() override
    {
        SalesTextBill::SetUp();
        App::state().strCompName = QStringLiteral("D'Souza Medicals");
        SetMargins(10, 0, 0);
        Formats(QStringLiteral("rptdc3part.rpt"), QStringLiteral("14"));
    }
    void TearDown() override
    {
        // A dialog that is already gone has left a null QPointer here, and deleting null does
        // nothing, so no window is deleted twice.
        for (auto& d : dialogs_)
            delete d.data();
        // No test keeps a pointer to a preview it opened, so those still alive are looked up among
        // the top-level widgets and removed before the base fixture is torn down.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        SalesTextBill::TearDown();
    }
    // The challan's formats: a template (mode 1) and a text layout code (mode 2); "" leaves
    // the row out.
    void Formats(const QString& templ, const QString& code)
    {
        db::Connection& cn = App::state().cnSetting;
        // The old rows go first, so a test can call this again with the same ids 951 and 952.
        cn.Execute(QStringLiteral("delete from PrnFrmt where DocId = 10"));
        if (!templ.isEmpty())
            cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                      "(951, 1, 1, 10, ?)"),
                       {templ});
        // OldId carries the mode: 1 in the template row above, 2 in this one.
        if (!code.isEmpty())
            cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                      "(952, 1, 2, 10, ?)"),
                       {code});
    }
    // Challan DC/4 of Apex Chemists: three rolls at 40.00 less 12.00.
    std::int32_t WriteChallan()
    {
        Head h;
        h.pref = QStringLiteral("DC");
        h.no = 4;
        h.docId = 10;
        // 3 x 40.00 = 120.00 less 12.00 leaves 108.00, the sum that Dialog spells out in
        // strAmtInWords and the PDF test looks for.
        h.discVal = 12;
        return WriteBill(h, {{2, 3, 40, 0, 0, 1}});
    }
    printing::RptSalesBill* Dialog(std::int32_t spId)
    {
        auto* w = new printing::RptSalesBill;
        w->intDocId = 10;
        w->lngPrnTrnId = spId;
        w->strAmtInWords = QStringLiteral("Rupees One Hundred Eight Only");
        // The document type and id are set before the load, which is called by hand because the
        // window is not shown here.
        w->Form_Load();
        dialogs_.emplace_back(w);
        return w;
    }

    // QPointer and not a plain pointer, because a window may be destroyed before TearDown walks
    // the list.
    std::vector<QPointer<printing::RptSalesBill>> dialogs_;
};

TEST_F(RptSalesBillTest, TheDialogOpensOnTheScreenWithTextModeAndTheChallansCaption)
{
    printing::RptSalesBill* w = Dialog(WriteChallan());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Delivery Challan Report"));
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->optTextMode->isChecked());
    // The print mode frame is disabled while the screen is the destination, and choosing the
    // printer enables it.
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_TRUE(w->frPrMode->isEnabled());
    // A type without a caption of its own keeps the caller's.
    EXPECT_EQ(printing::RptSalesBill::CaptionOf(93), QString());
}

TEST_F(RptSalesBillTest, OkRefusesWhatItCannotPrint)
{
    const std::int32_t sp = WriteChallan();
    // Text mode is already checked when the dialog opens, so choosing the printer is enough to
    // reach the checks on the text code.
    const auto printer = [](printing::RptSalesBill* w) { w->optPrinter->setChecked(true); };
    // One refusal per row: the text code to store, what to choose in the dialog, and the box text
    // and title expected. Two different faults, a missing row and an unknown code, share the same
    // text.
    struct Case {
        const char* what;
        QString code;
        std::function<void(printing::RptSalesBill*)> arrange;
        QString box;
        QString title;
    } cases[] = {
        {"text code 2 has no layout here", QStringLiteral("2"), printer, QStringLiteral("Printing format is not allowd here."),
         QStringLiteral("Validation message")},
        {"no text format row", QString(), printer,
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a code of no known layout", QStringLiteral("4"), printer,
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a file without its name", QStringLiteral("14"), [](printing::RptSalesBill* w) { w->optFile->setChecked(true); },
         QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are rewritten before the dialog is made, so it meets this case's code whether
        // it reads them on load or on Ok.
        Formats(QStringLiteral("rptdc3part.rpt"), c.code);
        printing::RptSalesBill* w = Dialog(sp);
        w->show();
        c.arrange(w);
        // cmdOk_Click raises the box itself, so the expected text is announced first.
        boxes.Expect(c.box);
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(boxes.Last().title, c.title);
        // A refused Ok must not leave a preview behind.
        EXPECT_EQ(w->LastPreview(), nullptr);
        w->close();
    }
    // Without a template row the screen has nothing to show, and says what to choose and where.
    schema::OpenDataFile(App::state().cnDatSet, path(QStringLiteral("QNDATSet1.mdb")), QStringLiteral("QNDATSet1.mdb"));
    // The text code 14 is present, but the dialog stays on its default destination, the screen,
    // which needs a template and does not fall back to the text layout.
    Formats(QString(), QStringLiteral("14"));
    printing::RptSalesBill* w = Dialog(sp);
    boxes.Expect(QStringLiteral("Report file name not found. No print format is chosen for this document yet. In Utilities > "
                                "Document Print Format Definition choose \"DC (Standard)\" under Document Name, a format "
                                "under Graphics Print Format, and Save; then show it again."));
    EXPECT_FALSE(w->cmdOk_Click());
}

TEST_F(RptSalesBillTest, TextModeOnThePrinterPrintsTheLayoutOfTheCodeWithoutATemplate)
{
    Formats(QString(), QStringLiteral("14"));
    printing::RptSalesBill* w = Dialog(WriteChallan());
    w->optPrinter->setChecked(true);
    // On failure the collected box texts are streamed out, so the log tells which refusal stopped
    // the print.
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFile::exists(printed(QStringLiteral("Bill8X6.txt"))));
    // What reached the port must be the bytes of the layout file, with nothing added or lost on
    // the way.
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(printed(QStringLiteral("Bill8X6.txt"))));
    EXPECT_TRUE(Lines(QStringLiteral("Bill8X6.txt")).join(QLatin1Char('\n')).contains(QStringLiteral("COTTON ROLL")));
}

TEST_F(RptSalesBillTest, TheShippedTemplateNamedInLowerCasePrintsTheChallanToAPdf)
{
    // SetUp has stored the name as "rptdc3part.rpt" while the file on disk is RPTDC3PART.rpt.json,
    // so the lookup has to ignore case even where the file system does not.
    printing::RptSalesBill* w = Dialog(WriteChallan());
    w->optFile->setChecked(true);
    // A bare name without a folder ends up in reports/output, where the text is read back below.
    w->txtFileName->setText(QStringLiteral("dc.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTDC3PART.rpt.json"))));
    // This template was not chosen for the challan, yet it must be in the reports folder too.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTDCOSKERV.rpt.json"))));
    // simplified() turns runs of blanks and line breaks into single blanks, so the spacing of the
    // extracted text cannot split an expected phrase.
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/dc.pdf"))).simplified();
    for (const QString& expected : {QStringLiteral("D'Souza Medicals"), QStringLiteral("Delivery Challan"),
                                    QStringLiteral("DC4"), QStringLiteral("Apex Chemists"), QStringLiteral("COTTON ROLL"),
                                    QStringLiteral("Net Amount: 108.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST(RptSalesBillTemplates, EachShippedTemplateReadsAndGroupsItsRowsByTheChallan)
{
    for (const QString& name : printing::RptSalesBill::ShippedTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        const report::ReportTemplate t = report::ShippedTemplate(QStringLiteral(":/printing/sales"), name);
        // ASSERT and not EXPECT, because the next line indexes the first group.
        ASSERT_EQ(t.groups.size(), 1);
        // SPId is the document's key, so rows of different challans cannot fall into one group.
        EXPECT_EQ(t.groups[0].field, QStringLiteral("SPId"));
    }
}

} // namespace

namespace {

// Bill SB/1 of Apex Chemists, 12 Camp Road, Near Station, Pune 411001, ordered on PO-7 and
// sent from challan DC4 by road to Nashik: `lines` lines (the first three 5 x 40.00 less
// 20.00, 2.5 x 10.00, 1 x 100.00, the rest 1 x 1.00), 5.00 off the bill, 10.00 transport
// and a round-off of 0.40.
class GastrelBill : public SalesTextBill {
protected:
    // The three fixed lines are there even for a smaller count: Write(1) still stores three, while
    // Write(35) adds 32 lines of safety pins.
    std::int32_t Write(int lines)
    {
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MCity, MPin) values (?, '12 Camp Road', "
                                        "'Near Station', 'Pune', '411001')"),
                         {kApex});
        std::vector<Row> rows = {{Product(QStringLiteral("GAUZE ROLL")), 5, 40, 20},
                                 {Product(QStringLiteral("COTTON WOOL")), 2.5, 10, 0},
                                 {Product(QStringLiteral("CREPE BANDAGE")), 1, 100, 0}};
        const std::int32_t pin = Product(QStringLiteral("SAFETY PIN"));
        while (int(rows.size()) < lines)
            rows.push_back({pin, 1, 1, 0});
        Head h;
        h.discVal = 5;
        h.addOthVal = 10;
        h.roundUp = 0.4;
        const std::int32_t sp = WriteBill(h, rows);
        // The order, challan and dispatch references do not pass through Head; they are written
        // onto the row once WriteBill has returned its id.
        year().Execute(QStringLiteral("update SP set PONo = 'PO-7', PODate = '2010-04-08', DcNo = 'DC4', DcDate = "
                                      "'2010-04-09', Destination = 'Nashik', DispThrough = 'By Road' where SPId = ?"),
                       {sp});
        return sp;
    }
    static QString Item(int sr, const QString& name, const QString& qty, const QString& rate, const QString& disc,
                        const QString& amount)
    {
        // After SI the widths are 1 + 2 + 1 + 36 = 40 up to the quantity, then 4, 9, 9 and 12,
        // together 74. The heading row reaches the same 40 as 3 + 37, which keeps the figures
        // under their titles.
        return textbill::SI + textbill::Sp(1) + textbill::Right(2, QString::number(sr)) + textbill::Sp(1) + textbill::Left(36, name) + textbill::Right(4, qty) + textbill::Right(9, rate) +
               textbill::Right(9, disc) + textbill::Right(12, amount);
    }
};

TEST_F(GastrelBill, ThePagePrintsTheBillsLinesFiguresAndReferencesAndGoesToThePrinter)
{
    ASSERT_TRUE(printing::PrintBillGastrel(Write(3))) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString file = QStringLiteral("SalesBillGastrel.txt");
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(printed(file)));
    const QStringList l = Lines(file);
    // 14 lines of heading, 33 of body and 19 of footer make 66. It is an ASSERT because the
    // indexes below run up to 65.
    ASSERT_EQ(l.size(), 14 + 33 + 19);
    const QString rule = textbill::SI + QString(75, QLatin1Char('-'));
    EXPECT_EQ(l[0], QString());
    // (75 - 12 / 2) / 2 = 34.5 blanks: the half goes to the even number.
    EXPECT_EQ(l[1], textbill::SI + textbill::Sp(34) + QStringLiteral("Sam's Pharma"));
    // The twenty blanks stand before SI here, while on the company line they follow it; swapping
    // the two changes the line.
    EXPECT_EQ(l[5], textbill::Sp(20) + textbill::SI + QStringLiteral("INVOICE CUM DELIVERY CHALLAN"));
    EXPECT_EQ(l[7], textbill::SI + textbill::Left(50, QStringLiteral(" M/s. Apex Chemists")) + QStringLiteral("   Bill No. :SB 1"));
    EXPECT_EQ(l[8], textbill::SI + textbill::Left(50, QStringLiteral("      12 Camp Road")));
    // The date shares its line with the second address line, so the right-hand column skips the
    // first one.
    EXPECT_EQ(l[9], textbill::SI + textbill::Left(50, QStringLiteral("      Near Station")) + QStringLiteral("   Date     :10/04/2010"));
    EXPECT_EQ(l[10], textbill::SI + textbill::Left(50, QStringLiteral("      Pune 411001")));
    EXPECT_EQ(l[11], rule);
    EXPECT_EQ(l[12], textbill::SI + textbill::Right(3, QStringLiteral("Sr")) + textbill::Left(37, QStringLiteral(" Particulars")) + textbill::Right(4, QStringLiteral("Qty")) +
                         textbill::Right(9, QStringLiteral("Rate")) + textbill::Right(9, QStringLiteral("Discount")) + textbill::Right(12, QStringLiteral("Amount")));
    // Quantity, rate, discount value and amount under their headings.
    EXPECT_EQ(l[14], Item(1, QStringLiteral("GAUZE ROLL"), QStringLiteral("5"), QStringLiteral("40.00"),
                          QStringLiteral("20.00"), QStringLiteral("200.00")));
    EXPECT_EQ(l[15], Item(2, QStringLiteral("COTTON WOOL"), QStringLiteral("2.5"), QStringLiteral("10.00"),
                          QStringLiteral("0.00"), QStringLiteral("25.00")));
    EXPECT_EQ(l[16], Item(3, QStringLiteral("CREPE BANDAGE"), QStringLiteral("1"), QStringLiteral("100.00"),
                          QStringLiteral("0.00"), QStringLiteral("100.00")));
    // Three items leave 30 of the 33 body lines to be filled with blanks, which puts the rule at
    // 14 + 33 = 47.
    for (int i = 17; i < 17 + 30; ++i)
        EXPECT_EQ(l[i], QString()) << "line " << i;
    EXPECT_EQ(l[47], rule);
    // Gross 180 + 25 + 100; net 305 - 5 + 10 + 0.40.
    EXPECT_EQ(l[48], textbill::SI + textbill::Left(50, QStringLiteral(" C.S.T.No.CST-22")) + QStringLiteral(" Gross     :") + textbill::Right(12, QStringLiteral("305.00")));
    EXPECT_EQ(l[49], textbill::SI + textbill::Left(50, QStringLiteral(" B.S.T.No.SST-11")) + QStringLiteral(" Discount  :") + textbill::Right(12, QStringLiteral("-5.00")));
    // The amount in words is that of the net, 310.40. Its first 45 characters follow the five of "
    // Rs. " and fill the 50-wide left column; the rest goes to the next line behind five blanks.
    const QString words = printing::QnToWords(310.40, 0);
    EXPECT_EQ(l[50], textbill::SI + textbill::Left(50, QStringLiteral(" Rs. ") + words.left(45)) + QStringLiteral(" Transport :") +
                         textbill::Right(12, QStringLiteral("10.00")));
    EXPECT_EQ(l[51], textbill::SI + textbill::Left(50, textbill::Sp(5) + words.mid(45)) + QStringLiteral(" Round Off :") + textbill::Right(12, QStringLiteral("0.40")));
    EXPECT_EQ(l[53], textbill::SI + textbill::Right(75, QStringLiteral("  Net Amt :   310.40 ")));
    // The stored date 2010-04-08 prints day first, and the number and the date each take a column
    // of 20.
    EXPECT_EQ(l[54], textbill::SI + textbill::Left(20, QStringLiteral(" Order No  :PO-7")) + textbill::Left(20, QStringLiteral("  Dated :08/04/2010")) +
                         QStringLiteral(" Dispatch To : Nashik"));
    EXPECT_EQ(l[55], textbill::SI + textbill::Left(20, QStringLiteral(" Challan No:DC4")) + textbill::Left(20, QStringLiteral("  Dated :09/04/2010")) +
                         QStringLiteral(" Throught    : By Road"));
    EXPECT_EQ(l[63], textbill::SI + QStringLiteral(" Subject to Mumbai Jurisdiction only.                     Signature"));
    EXPECT_EQ(l[64], rule);
    EXPECT_EQ(l[65], QString());
}

TEST_F(GastrelBill, ALongBillRunsOnWithoutAPageTurnAndNumbersItsLinesInTwoDigits)
{
    ASSERT_TRUE(printing::PrintBillGastrel(Write(35)));
    const QStringList l = Lines(QStringLiteral("SalesBillGastrel.txt"));
    // 35 items exceed the 33 body lines, so no blanks are added and the page grows to 68 lines
    // with the footer directly after the last item.
    ASSERT_EQ(l.size(), 14 + 35 + 19);
    EXPECT_EQ(l[14 + 9], Item(10, QStringLiteral("SAFETY PIN"), QStringLiteral("1"), QStringLiteral("1.00"),
                              QStringLiteral("0.00"), QStringLiteral("1.00")));
    EXPECT_EQ(l[14 + 34], Item(35, QStringLiteral("SAFETY PIN"), QStringLiteral("1"), QStringLiteral("1.00"),
                               QStringLiteral("0.00"), QStringLiteral("1.00")));
    EXPECT_EQ(l[14 + 35], textbill::SI + QString(75, QLatin1Char('-')));
}

} // namespace
