// The account master report through its window: the template written into the program's
// report folder, the company's accounts only, to a PDF file and to the screen.
#include "actmst_fixture.h"
#include "masters/ActMstReport.h"
#include "masters/RptPrdMst.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "shell/SubMainPharma.h"
#include "support/Reports.h"
#include "support/Windows.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using masters::RptPrdMst;

namespace {

// Runs the report window from its OK button and reads the text of what comes out, either from a
// PDF file or from the preview on the screen. SetUp adds accounts that must be printed and others
// that must be left out, and intDocId chooses the report: 1 for accounts, 2 for products. toFile()
// carries the file route from option button to finished path, and the tests then search the
// extracted text.
class AccountReportTest : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        lib::AppState& s = App::state();
        // Fatal: if the company can't be loaded, the rest of SetUp and the test body are skipped.
        // The form is then still null, which delete accepts.
        ASSERT_TRUE(shell::LoadCompanyInfo(1, s.cnSystem));
        // Accounts 31 and 32 belong to company 1 and should print. Account 33 belongs to company 2
        // and account 34 has group 0, so both should be missing.
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(31, 1, 'CITY HOSPITAL', 4, 'CH1'), (32, 1, 'D''SOUZA TRADERS', 5, ''), "
                                        "(33, 2, 'OTHER FIRM PARTY', 4, ''), (34, 1, 'NO GROUP PARTY', 0, '')"));
        // Only account 31 gets a detail row, so 32 also shows that an account without one is still
        // printed.
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MCity, MPhoneO, DLNo, MWLL, MType) values "
                                        "(31, '12 Station Road', 'Pune', '020-5551234', ' 20B-PN-5', '3', 4)"));
        form = new RptPrdMst;
        form->intDocId = 1;
        form->show();
    }
    void TearDown() override
    {
        delete form;
        // Previews are top-level windows of their own, so they are looked for separately and
        // removed before the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        MastersTest::TearDown();
    }
    // Returns the path where the file should be and doesn't check that it was written; callers
    // find out when they open or read it.
    QString toFile(const QString& name)
    {
        form->optFile->setChecked(true);
        form->txtFileName->setText(name);
        form->cmdOk->click();
        return path(QStringLiteral("reports/output/") + name);
    }

    RptPrdMst* form = nullptr;
};

} // namespace

TEST_F(AccountReportTest, PrintsTheCompanysAccountsByGroupToAPdfFile)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Product Master Report"));
    EXPECT_TRUE(form->optScreen->isChecked());
    const QString pdf = toFile(QStringLiteral("accounts.pdf"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so an empty or wrong kind of file fails before
    // its text is searched.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QString text = testsupport::PdfText(pdf);
    for (const char* expected : {"Alpha", "1 Market Road", "Account Master", "Sundry Debtors", "CITY HOSPITAL", "CH1",
                                 "12 Station Road", "Pune", "20B-PN-5", "Sundry Creditors", "D'SOUZA TRADERS",
                                 "Cash Account", "Cash-in-hand"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("OTHER FIRM PARTY")));
    EXPECT_FALSE(text.contains(QStringLiteral("NO GROUP PARTY")));
    // The group name has to come before its account in the text, as a heading does.
    EXPECT_LT(text.indexOf(QStringLiteral("Sundry Debtors")), text.indexOf(QStringLiteral("CITY HOSPITAL")));
    // QFile::copy doesn't overwrite, so the copy from an earlier run has to go first.
    QFile::remove(testsupport::BuildFolder() + QStringLiteral("/RptActMst.pdf"));
    QFile::copy(pdf, testsupport::BuildFolder() + QStringLiteral("/RptActMst.pdf"));
}

TEST_F(AccountReportTest, TheTemplateIsWrittenIntoTheReportFolderAndAnEditedOneIsKept)
{
    const QString file = folder() + QStringLiteral("/reports/RptActMst.rpt.json");
    // The file must be absent at the start; otherwise finding it later wouldn't show that the
    // first report wrote it.
    ASSERT_FALSE(QFile::exists(file));
    toFile(QStringLiteral("first.pdf"));
    ASSERT_TRUE(QFile::exists(file));

    // The user's own heading stays in the file and is printed.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray json = f.readAll();
    f.close();
    json.replace("\"text\": \"Account Master\"", "\"text\": \"Party List of the Firm\"");
    // A replace that finds nothing changes nothing and gives no error, so this confirms that the
    // heading really was edited.
    ASSERT_TRUE(json.contains("Party List of the Firm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
    // Closing writes out the buffered text before the second report reads the file.
    f.close();
    const QString text = testsupport::PdfText(toFile(QStringLiteral("second.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Party List of the Firm"))) << text.toStdString();
    // Asking for the template again gives the path of the existing file.
    EXPECT_EQ(masters::EnsureAccountReportTemplate(), file);
}

TEST_F(AccountReportTest, AFileWithoutANameIsRefused)
{
    form->optFile->setChecked(true);
    boxes.AnswerDefault();
    form->cmdOk->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // The refusal ends the run: there is no preview either.
    EXPECT_EQ(form->LastPreview(), nullptr);
}

TEST_F(AccountReportTest, TheScreenShowsThePreviewMaximised)
{
    testsupport::SavePicture(form, QStringLiteral("RptPrdMst"));
    // The screen option is already selected when the window opens, so OK alone leads to the
    // preview.
    form->cmdOk->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    report::ReportPreview* preview = form->LastPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isMaximized());
    EXPECT_GE(preview->PageCount(), 1);
    // Reads the text from the report held by the preview, with no PDF in between.
    const QStringList lines = preview->report().TextLines();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("CITY HOSPITAL")));
    preview->report().PageImage(0).save(testsupport::BuildFolder() + QStringLiteral("/RptActMst-page1.png"));
}

TEST_F(AccountReportTest, TheProductReportListsTheCompanysProductsWithoutATemplateFile)
{
    // A product hangs on a group and that on a main group, so one row of each is needed first.
    master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnCode, PrdGrpMnName) "
                                    "values (1, 1, '01', 'TABLETS')"));
    master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpCode, PrdGrpName) "
                                    "values (1, 1, 1, '0101', 'ANALGESICS')"));
    // Both products share group 1 and differ in company, so ELSEWHERE can only be left out for its
    // NewId of 2.
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId) "
                                    "values (1, 1, 'PARACIP 500', '0101001', 1), (2, 2, 'ELSEWHERE', '0101002', 1)"));
    // Changed after the window was shown: the number in force when OK is clicked decides the
    // report.
    form->intDocId = 2;
    const QString text = testsupport::PdfText(toFile(QStringLiteral("products.pdf")));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PARACIP 500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha")));
    EXPECT_FALSE(text.contains(QStringLiteral("ELSEWHERE")));
    EXPECT_FALSE(text.contains(QStringLiteral("CITY HOSPITAL")));
}
