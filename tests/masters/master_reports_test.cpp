// The product and unit master reports opened as the product master and the unit list open
// them: their templates written into the report folder, the company's rows only, to a PDF
// file and to the screen.
#include "prodtree_window_fixture.h"

#include "masters/ActMstReport.h"
#include "masters/RptPrdMst.h"
#include "masters/RptUnitMst.h"
#include "masters/SmallMstReports.h"
#include "masters/frmUnitMaster.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTemplate.h"
#include "shell/SubMainPharma.h"
#include "support/Reports.h"
#include "support/Windows.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace master_reports_test {

// Drives the report windows as a user would: a master window's print button opens one, the test
// finds it in the global form registry by name, then picks file or screen output and reads back
// what was printed. SetUp puts products of two companies into one master file, so a listing that
// ignores the company shows up as foreign text. printToPdf carries the file route and the preview
// carries the screen route. The last test works below the windows, on the template files that
// building a report request leaves in the report folder.
class MasterReportsTest : public ProdTreeWindowTest {
protected:
    void SetUp() override
    {
        ProdTreeWindowTest::SetUp();
        ASSERT_TRUE(shell::LoadCompanyInfo(1, App::state().cnSystem));
        addParacetamol();
        // Another company's product in the same file.
        addMainGroup(2, QStringLiteral("02"), QStringLiteral("Syrups"), 2);
        // The closing 2 on this call and its neighbours is the company; sub group 6 hangs under
        // main group 2, and product 32 under sub group 6.
        addSubGroup(6, 2, QStringLiteral("0201"), QStringLiteral("Cough"), 2);
        addProduct(32, QStringLiteral("OTHER-FIRM-SYRUP"), 6, {}, {1, 0, 0}, 2);
    }
    void TearDown() override
    {
        // The registry is global and outlives a test, so a window left in it would be found by the
        // next one with its old option and file name still set.
        for (const char* name : {"RptPrdMst", "RptUnitMst"})
            shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        ProdTreeWindowTest::TearDown();
    }

    // The report window the registry holds under that name.
    template <class W>
    W* reportWindow(const char* name)
    {
        // The cast gives null both for a name that is not loaded and for a window of another
        // class. The failure recorded here does not stop the test, so callers assert on the
        // pointer before using it.
        auto* w = qobject_cast<W*>(shell::FormRegistry::global().Instance(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The file output with that file name; returns the PDF's text ("" when none was written).
    QString printToPdf(lib::ReportOutputWindow* w, const QString& name)
    {
        const QString pdf = path(QStringLiteral("reports/output/") + name);
        w->optFile->setChecked(true);
        w->txtFileName->setText(name);
        w->cmdOk->click();
        // With an empty text the callers' contains checks fail, so a missing file is reported
        // there.
        if (!QFileInfo::exists(pdf))
            return QString();
        // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first.
        QFile::remove(testsupport::BuildFolder() + QLatin1Char('/') + name);
        QFile::copy(pdf, testsupport::BuildFolder() + QLatin1Char('/') + name);
        return testsupport::PdfText(pdf);
    }
};

TEST_F(MasterReportsTest, TheProductMastersPrintListsTheCompanysProductsByMainAndSubGroup)
{
    auto tree = open<masters::FrmProductMaster>();
    tree->CmdPrint->click();
    auto* w = reportWindow<masters::RptPrdMst>("RptPrdMst");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Master"));
    const QString text = printToPdf(w, QStringLiteral("RptPrdMst.pdf"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    for (const char* expected : {"Alpha", "Product Master", "Analgesics", "Tablets", "PARACETAMOL-TAB-500MG", "Box",
                                 "Strip", "Tablet", "Finished"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("OTHER-FIRM-SYRUP")));
    EXPECT_FALSE(text.contains(QStringLiteral("Syrups")));
    // These comparisons rest on the contains checks above: indexOf gives -1 for a missing text,
    // which would pass as "earlier".
    EXPECT_LT(text.indexOf(QStringLiteral("Analgesics")), text.indexOf(QStringLiteral("Tablets")));
    EXPECT_LT(text.indexOf(QStringLiteral("Tablets")), text.indexOf(QStringLiteral("PARACETAMOL-TAB-500MG")));
}

TEST_F(MasterReportsTest, TheUnitListsPrintListsTheUnitsAndAFileNeedsAName)
{
    auto list = open<masters::frmUnitMaster>();
    list->Command1[3]->click();
    auto* w = reportWindow<masters::RptUnitMst>("RptUnitMst");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Unit Master Report"));
    testsupport::ExpectPictureShows(w, QStringLiteral("RptUnitMst"), testsupport::Controls(w));

    w->optFile->setChecked(true);
    w->txtFileName->clear();
    // The box is announced before the call that raises it. The slot is called directly here
    // because its return value tells whether the report ran.
    boxes.Expect(QStringLiteral("Please enter correct file name."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(w->LastPreview(), nullptr);

    // The same window is used again after the refusal, so this also shows that a refused run
    // leaves it usable.
    const QString text = printToPdf(w, QStringLiteral("RptUnitMst.pdf"));
    for (const char* expected : {"Alpha", "1 Market Road", "Unit Master", "Box", "BOX", "Strip", "STRP", "Tablet"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();

    // To the screen: a maximised preview.
    w->optScreen->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    report::ReportPreview* preview = w->LastPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->report().TextLines().join(QLatin1Char('\n')).contains(QStringLiteral("Strip")));
    preview->report().PageImage(0).save(testsupport::BuildFolder() + QStringLiteral("/RptUnitMst-page1.png"));
}

TEST_F(MasterReportsTest, TheTemplatesAreWrittenIntoTheReportFolderOnceAndAnEditedOneIsKept)
{
    struct Case {
        // The request is held as a function, so that nothing is built until the loop has seen that
        // the template file is absent.
        const char* name;
        std::function<report::Request()> request;
    } cases[] = {
        {"RptPrdMst", [] { return masters::ProductReportRequest(); }},
        {"RptUnitMst", [] { return masters::SmallMstReportRequest(QString::fromLatin1(masters::kUnitReportName)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = report::TemplatePath(QString::fromLatin1(c.name), report::DefaultTemplateFolder());
        EXPECT_FALSE(QFileInfo::exists(file));
        // The returned request is dropped; what counts is the template file written on the way.
        c.request();
        ASSERT_TRUE(QFileInfo::exists(file));
        report::ReportTemplate edited = *report::LoadTemplate(QString::fromLatin1(c.name));
        edited.title = QStringLiteral("Edited by the chemist");
        // Saved under the same name, this replaces the file just written. If the next request
        // wrote its own template again, the title read back would no longer be the edited one.
        report::SaveTemplate(edited);
        c.request();
        EXPECT_EQ(report::LoadTemplate(QString::fromLatin1(c.name))->title, QStringLiteral("Edited by the chemist"));
    }
}

} // namespace master_reports_test
