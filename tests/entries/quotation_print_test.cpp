// The print dialog of a saved quotation: its modes, the refusal without a print format, the
// text layouts not yet built, and the quotation with its terms through the report template.

#include "entries/quotation/Quotation.h"
#include "lib/AppState.h"
#include "platform/report/ReportPreview.h"
#include "printing/quotation/RptQuotBill.h"
#include "sales_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "support/Reports.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include "platform/sys/ProgramFolder.h"
#include "support/FileContents.h"
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves one quotation and drives its print dialog over it, checking the screen, printer and file
// modes by what they leave behind. SetUp stores the quotation with its term and a print format for
// document type 77; Dialog() then makes a dialog on that row, and a test picks a mode and calls
// cmdOk_Click. Results are read from the text files, the PDF or LastPreview. Dialogs and previews
// are removed before the database fixture is taken down.
class RptQuotBillTest : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        App::state().strCompName = QStringLiteral("Sam's Pharma");
        // The quotation's term below carries just TermId 1 and an empty name, so the word Payment
        // expected in the PDF has to come from this row.
        master().Execute(QStringLiteral("insert into TermMst (TermId, NewId, TermName) values (1, 1, 'Payment')"));
        // The dialog refuses to print a document type that has no row here; one of the tests
        // deletes it to get that refusal.
        App::state().cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) "
                                                      "values (901, 1, 1, 77, 'RPTQUOT.RPT')"));
        entries::Quotation q;
        q.docPref = QStringLiteral("Q");
        q.docNo = 1;
        q.docDate = QDate(2010, 4, 10);
        q.partyId = kParty;
        entries::QuotLine l;
        l.prdId = 2;
        l.unitId = kTab;
        entries::SetQuotQty(l, 3);
        // 3 at 3.33 makes 9.99, the figure looked for in the printed pages.
        entries::SetQuotRate(l, 3.33);
        q.lines.push_back(l);
        q.terms.push_back(entries::QuotTerm{1, QString(), QStringLiteral("30 days")});
        // An id of 0 saves a new quotation; the key given back is what the dialogs print. If the
        // save is refused, the ASSERT ends SetUp and the test body does not run.
        auto saved = entries::SaveQuotation(q, 0);
        ASSERT_TRUE(saved);
        spId = saved.value();
    }
    void TearDown() override
    {
        // A QPointer turns null once its dialog has been destroyed, so one that is already gone is
        // not deleted twice.
        for (auto& d : dialogs_)
            delete d.data();
        // Previews are windows of their own and are not in dialogs_, so they are picked out of the
        // application's top-level windows by type.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        SalesDb::TearDown();
    }
    printing::RptQuotBill* Dialog()
    {
        auto* w = new printing::RptQuotBill;
        // The document type and the id are set before Form_Load, so that they are there when the
        // dialog sets itself up.
        w->intDocId = 77;
        w->lngPrnTrnId = spId;
        w->Form_Load();
        dialogs_.emplace_back(w);
        return w;
    }

    std::int32_t spId = 0;
    std::vector<QPointer<printing::RptQuotBill>> dialogs_;
};

TEST_F(RptQuotBillTest, OpensOnScreenWithSixBySixAndTheStandardTextModeDisabled)
{
    printing::RptQuotBill* w = Dialog();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quotation Report"));
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->OptText66->isChecked());
    EXPECT_FALSE(w->optTextMode->isEnabled());
    EXPECT_EQ(w->optTextMode->text(), QStringLiteral("&Text Mode (Stanard)"));
    // The 6x6 option is checked from the start, but its frame stays disabled until the printer is
    // chosen.
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_TRUE(w->frPrMode->isEnabled());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(RptQuotBillTest, TheTextOptionsPrintTheQuotationInTheSixBySixAndEightBySixLayouts)
{
    QTemporaryDir printFolder;
    ASSERT_TRUE(printFolder.isValid());
    lib::AppState& s = App::state();
    // This row becomes the sole printer setting, and its LocFldr points at the temporary folder,
    // where the text pages are then looked for.
    s.cnSetting.Execute(QStringLiteral("delete from PrintSet"));
    s.cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', ?)"),
                        {printFolder.path()});
    // Maps LPT1 to a file, so the output meant for the port can be read back. The temporary
    // QSettings writes its change to the ini file when it is destroyed at the end of this
    // statement, before a dialog opens.
    QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Printing/LPT1"), printFolder.filePath(QStringLiteral("lpt1.out")));
    s.cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 77"));
    s.cnFormat.Execute(QStringLiteral("insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) values (977, 77, 'F', 0, 0)"));
    const struct {
        bool eightBySix;
        const char* file;
    } cases[] = {{false, "Bill6X6.txt"}, {true, "Bill8X6.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        printing::RptQuotBill* w = Dialog();
        w->optPrinter->setChecked(true);
        (c.eightBySix ? w->OptText86 : w->OptText66)->setChecked(true);
        EXPECT_TRUE(w->cmdOk_Click());
        EXPECT_EQ(w->LastPreview(), nullptr);
        const QByteArray page = testsupport::FileBytes(printFolder.filePath(QString::fromLatin1(c.file)));
        EXPECT_TRUE(page.contains("QUOTATION")) << page.toStdString();
        EXPECT_TRUE(page.contains("9.99")) << page.toStdString();
        // The port receives the same bytes as the page file. In the second pass this also shows
        // that lpt1.out was replaced: with the 6x6 page still in front, it would not equal the 8x6
        // one.
        EXPECT_EQ(testsupport::FileBytes(printFolder.filePath(QStringLiteral("lpt1.out"))), page);
    }
}

TEST_F(RptQuotBillTest, WithoutAPrintFormatNothingPrints)
{
    App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 77"));
    printing::RptQuotBill* w = Dialog();
    // The box is announced before the click, because it comes up inside cmdOk_Click.
    boxes.Expect(QStringLiteral("Printing format for this has not been set.\r\n\r\nGo to menu 'Utilities\\Document print "
                                "format setting', set the format and proceed."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(w->LastPreview(), nullptr);
}

TEST_F(RptQuotBillTest, ThePdfHoldsTheQuotationAndItsTermsSubreport)
{
    printing::RptQuotBill* w = Dialog();
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("q1.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTQUOT.rpt.json"))));
    // simplified() turns line breaks and runs of blanks into single blanks, so a phrase such as
    // Terms and Conditions is found even where the extracted text breaks it.
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/q1.pdf"))).simplified();
    for (const QString& expected : {QStringLiteral("Sam's Pharma"), QStringLiteral("Q1"), QStringLiteral("D'Souza Traders"),
                                    QStringLiteral("COTTON ROLL"), QStringLiteral("9.99"), QStringLiteral("Terms and Conditions"),
                                    QStringLiteral("Payment"), QStringLiteral("30 days")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

} // namespace
