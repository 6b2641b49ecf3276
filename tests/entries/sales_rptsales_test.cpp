// The print dialog of a saved standard sales bill: the refusals of its Ok, the text layout
// codes, Escape, and the bill through its report template to a PDF file.

#include "lib/AppState.h"
#include "platform/report/ReportPreview.h"
#include "printing/sales/RptSales.h"
#include "schema/Schema.h"
#include "sales_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "platform/report/ShippedTemplates.h"
#include "support/Reports.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A box with no title of its own carries the program's.
const QString kProgramTitle = QStringLiteral("Tarvelo Pharma Retail");

// Gives the tests a company, one heading line and the two print formats of document 7 on top of
// the sales database. A test writes a bill with WriteBill, opens its print dialog with Dialog,
// sets the controls and calls cmdOk_Click directly. Windows still there at the end are deleted in
// TearDown.
class RptSalesTest : public SalesDb {
protected:
    void SetUp() override
    {
        // The base set-up runs before anything is written to the shared state, so that it cannot
        // replace the values set below.
        SalesDb::SetUp();
        lib::AppState& s = App::state();
        // The apostrophe shows whether a quote in a name reaches the paper whole. Pune and Nashik
        // differ so that the text of the PDF tells which address was printed.
        s.strCompName = QStringLiteral("Sam's Pharma");
        s.strCompAdd1 = QStringLiteral("12 Main Road");
        s.strCompCity = QStringLiteral("Pune");
        s.strCompROCity = QStringLiteral("Nashik");
        Formats();
        s.cnSetting.Execute(QStringLiteral("insert into RptHead (RptHeadId, NewId, DocId, Line1) values "
                                           "(1, 1, 7, 'Drug Licence 20B-4411')"));
    }
    // The bill's formats: the program's template and the 8x6 text layout.
    void Formats()
    {
        db::Connection& cn = App::state().cnSetting;
        // Deleting first lets a test call this again: rows that a case changed or removed come
        // back as they were. The row with OldId 1 names a report template, while the row with
        // OldId 2 holds the code of a text layout in the same FrmtName column.
        cn.Execute(QStringLiteral("delete from PrnFrmt where DocId = 7"));
        cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                  "(901, 1, 1, 7, 'RPTPI.RPT'), (902, 1, 2, 7, '14')"));
    }
    void TearDown() override
    {
        // A QPointer turns null when its dialog was destroyed elsewhere, and deleting null does
        // nothing.
        for (auto& d : dialogs_)
            delete d.data();
        // Previews are windows of their own and are not kept in dialogs_, so they are looked up
        // here. The call returns its list by value, so deleting a window does not change the list
        // being walked.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        SalesDb::TearDown();
    }

    // Bill SB/1 of the party: 10 tablets at 2.50 and 3 rolls at 40.00 less 5.00 discount.
    std::int32_t WriteBill(const QString& sttsId = QStringLiteral("1"))
    {
        // The id is set by hand, so that the detail rows and the dialog can name the bill without
        // reading it back.
        const std::int32_t sp = 700;
        // Tax, additions, deductions and rounding are zero, so the net is 25.00 + 120.00 - 5.00 =
        // 140.00. With SttsId '1' the registered office's city must stay off the bill; with '2' it
        // must be printed.
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, Act1Id, "
                                      "DiscVal, STaxVal, AddOthVal, LessOthVal, RoundUp) "
                                      "values (?, 7, 1, 1, ?, 'SB', 1, '2010-04-10', ?, 5, 0, 0, 0, 0)"),
                       {sp, sttsId, kParty});
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, RgEntNo) values "
                                      "(1, ?, 1, 1, 1, 10, 2.5, 'B1'), (2, ?, 2, 2, 1, 3, 40, '')"),
                       {sp, sp});
        return sp;
    }
    // Hands over the document, the bill id and the amount in words before Form_Load runs. The
    // dialog is not shown here, so a test that depends on focus or visibility calls show itself.
    printing::RptSales* Dialog(std::int32_t spId)
    {
        auto* w = new printing::RptSales;
        w->intDocId = 7;
        w->lngPrnTrnId = spId;
        w->strAmtInWords = QStringLiteral("Rupees One Hundred Forty Only");
        w->Form_Load();
        dialogs_.emplace_back(w);
        return w;
    }
    // Changes the row that Formats wrote; if that row has been deleted, the update touches
    // nothing.
    void SetTextCode(const QString& code)
    {
        App::state().cnSetting.Execute(QStringLiteral("update PrnFrmt set FrmtName = ? where DocId = 7 and OldId = 2"), {code});
    }

    // The fixture owns these dialogs; the guarded pointers keep TearDown from deleting one twice.
    std::vector<QPointer<printing::RptSales>> dialogs_;
};

// Each case spoils one thing and then expects its box, a false return from Ok and no preview. The
// format rows are changed after Form_Load has run, so the cases also hold Ok to the rows as they
// stand when it is pressed.
TEST_F(RptSalesTest, OkRefusesWhatItCannotPrint)
{
    // The catalogue names the document in the box of a missing template.
    schema::OpenDataFile(App::state().cnDatSet, path(QStringLiteral("QNDATSet1.mdb")), QStringLiteral("QNDATSet1.mdb"));
    // Written once for the whole table, which is why the case that deletes the bill stands last: a
    // case after it would find no bill.
    const std::int32_t sp = WriteBill();
    // Text mode is already chosen when the dialog opens, so picking the printer is enough to make
    // Ok look at the text code.
    const auto printer = [](printing::RptSales* w) { w->optPrinter->setChecked(true); };
    struct Case {
        const char* what;
        // Runs on a dialog that is already loaded and shown.
        std::function<void(printing::RptSales*)> arrange;
        QString box;
        // Compared letter by letter: "Validation message" and "Validation Message" are different
        // titles here.
        QString title;
    } cases[] = {
        {"text code 2 has no layout here", [&](printing::RptSales* w) { SetTextCode(QStringLiteral("2")); printer(w); },
         QStringLiteral("Printing format is not allowd here."), QStringLiteral("Validation message")},
        {"text code 3 has no layout here", [&](printing::RptSales* w) { SetTextCode(QStringLiteral("3")); printer(w); },
         QStringLiteral("Printing format is not allowd here."), QStringLiteral("Validation message")},
        {"no text format row",
         [&](printing::RptSales* w) {
             App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 7 and OldId = 2"));
             printer(w);
         },
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a code of no known layout", [&](printing::RptSales* w) { SetTextCode(QStringLiteral("99")); printer(w); },
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a file without its name", [](printing::RptSales* w) { w->optFile->setChecked(true); },
         QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message")},
        // A new company's bill says what to choose and where.
        {"screen without a template row",
         [](printing::RptSales*) {
             // A new dialog starts on the screen, so this case has no control to set.
             App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 7 and OldId = 1"));
         },
         QStringLiteral("Report file name not found. No print format is chosen for this document yet. In Utilities > "
                        "Document Print Format Definition choose \"Sales Invoice - Godown in header.\" under Document "
                        "Name, a format under Graphics Print Format, and Save; then show it again."),
         QStringLiteral("Validation Message")},
        {"screen with a template file that is not there",
         [](printing::RptSales*) {
             // The row stays and names a file that is absent, so the box must name GoneBill.rpt
             // instead of saying that no format is chosen.
             App::state().cnSetting.Execute(
                 QStringLiteral("update PrnFrmt set FrmtName = 'GoneBill.rpt' where DocId = 7 and OldId = 1"));
         },
         QStringLiteral("Report file name not found. The print format chosen for this document, GoneBill.rpt, is not in "
                        "the program's reports folder. In Utilities > Document Print Format Definition choose \"Sales "
                        "Invoice - Godown in header.\" under Document Name, a format under Graphics Print Format, and "
                        "Save; then show it again."),
         QStringLiteral("Validation Message")},
        {"a bill deleted since it was handed over",
         [&](printing::RptSales*) { year().Execute(QStringLiteral("delete from SP where SPId = ?"), {sp}); },
         QStringLiteral("Bill is deleted by somebody."), QStringLiteral("Message")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous case did to the format rows before the next dialog loads.
        Formats();
        printing::RptSales* w = Dialog(sp);
        w->show();
        c.arrange(w);
        // Announced before the click, because the box comes up inside cmdOk_Click.
        boxes.Expect(c.box);
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(w->LastPreview(), nullptr);
        // focusWidget gives the child holding the focus within the dialog, even when the window
        // itself is not the active one.
        if (c.box == QLatin1String("Please enter correct file name.")) {
            EXPECT_EQ(w->focusWidget(), w->txtFileName);
        }
        w->close();
    }
}

// Goes through all three destinations: the file name is enabled for a file alone and the print
// mode for the printer alone. Returning to the screen shows that both are disabled again.
TEST_F(RptSalesTest, TheDialogOpensOnTheScreenWithTheOutputControlsFollowingTheDestination)
{
    printing::RptSales* w = Dialog(WriteBill());
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Invoice Report"));
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->optTextMode->isChecked());
    EXPECT_FALSE(w->frPrMode->isEnabled());
    EXPECT_FALSE(w->txtFileName->isEnabled());
    w->optFile->setChecked(true);
    EXPECT_TRUE(w->txtFileName->isEnabled());
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_FALSE(w->txtFileName->isEnabled());
    EXPECT_TRUE(w->frPrMode->isEnabled());
    w->optScreen->setChecked(true);
    EXPECT_FALSE(w->txtFileName->isEnabled());
    EXPECT_FALSE(w->frPrMode->isEnabled());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(RptSalesTest, TheBillToAPdfFileShowsTheCompanyNumberPartyProductsAndNet)
{
    const std::int32_t sp = WriteBill();
    printing::RptSales* w = Dialog(sp);
    w->optFile->setChecked(true);
    // A bare name without a folder; the finished file is expected under reports/output.
    w->txtFileName->setText(QStringLiteral("sb.pdf"));
    // If Ok refuses, the texts of the boxes are printed with the failure and tell why.
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // The format row says RPTPI.RPT, but the template file looked for has the ending .rpt.json.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTPI.rpt.json"))));
    // simplified turns line breaks and runs of blanks into single blanks, so that the layout of
    // the page cannot split an expected text.
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/sb.pdf"))).simplified();
    // 25.00 + 120.00 less 5.00; the company's apostrophe prints whole, as does the party's.
    for (const QString& expected :
         {QStringLiteral("Sam's Pharma"), QStringLiteral("SB1"), QStringLiteral("D'Souza Traders"),
          QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("COTTON ROLL"), QStringLiteral("Net Amount: 140.00"),
          QStringLiteral("Drug Licence 20B-4411"), QStringLiteral("Pune")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Nashik")));

    // A bill of another office carries the registered office's address.
    year().Execute(QStringLiteral("update SP set SttsId = '2' where SPId = ?"), {sp});
    // The same dialog prints again, so the bill must be read afresh at each Ok. A new file name
    // keeps the check from reading the first PDF.
    w->txtFileName->setText(QStringLiteral("sb2.pdf"));
    ASSERT_TRUE(w->cmdOk_Click());
    const QString other = testsupport::PdfText(path(QStringLiteral("reports/output/sb2.pdf"))).simplified();
    EXPECT_TRUE(other.contains(QStringLiteral("Nashik"))) << other.toStdString();
}

// A settings file without its formats: one box when the dialog loads, and Ok cannot be pressed.
TEST_F(RptSalesTest, AnUnreadableSettingsFileDisablesOk)
{
    App::state().cnSetting.Execute(QStringLiteral("drop table PrnFrmt"));
    // The box comes up while Dialog runs Form_Load, so its answer has to be set beforehand.
    boxes.AnswerDefault();
    printing::RptSales* w = Dialog(WriteBill());
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

// Every code of the dialog's table now has its layout or its refusal: none is left to the
// registry's not-available box.
TEST(RptSalesCodes, EveryCodePrintsOrIsRefused)
{
    // The loop goes over the dialog's own table, so a code added there without a layout or a
    // refusal fails here by its number.
    for (const printing::RptSales::TextLayout& layout : printing::RptSales::TextLayouts())
        EXPECT_TRUE(layout.print || layout.refusal) << layout.code;
}

TEST(RptSalesTemplate, TheShippedTemplateReadsAndGroupsItsRowsByTheBill)
{
    const report::ReportTemplate t = report::ShippedTemplate(QStringLiteral(":/printing/sales"), QStringLiteral("RPTPI"));
    // Stops the test before groups[0] is read from an empty list.
    ASSERT_EQ(t.groups.size(), 1);
    EXPECT_EQ(t.groups[0].field, QStringLiteral("SPId"));
}

} // namespace
