// The master lists printed from the small masters' and the users' lists: the report windows
// driven through their controls, rendered to PDF files whose text is read back.
#include "smallmst_fixture.h"

#include "masters/FrmAreaMst.h"
#include "masters/FrmCostMst.h"
#include "masters/FrmGdnMst.h"
#include "masters/RegisterForms.h"
#include "masters/RptLocMst.h"
#include "masters/RptTermMst.h"
#include "masters/SmallMstReports.h"
#include "masters/frmTermMaster.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTemplate.h"
#include "shell/frame/FormRegistry.h"
#include "support/Windows.h"
#include "support/Reports.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

// Opens the report windows as the lists or the registry do, prints through their own controls and
// checks the text of the PDF. The forms are registered on top of the company set up by the base
// class, because the term report is opened and found by its registered name.
class SmallMstReportTest : public SmallMstTest {
protected:
    void SetUp() override
    {
        SmallMstTest::SetUp();
        masters::RegisterForms(shell::FormRegistry::global());
    }
    void TearDown() override
    {
        // The registry is global and outlives the test. A term report still open in it is unloaded
        // before the base class takes the company down.
        shell::FormRegistry::global().Unload(QStringLiteral("RptTermMst"));
        SmallMstTest::TearDown();
    }

    // Chooses the file output of the report window, presses Ok and returns the PDF's text.
    QString printToPdf(masters::SmallMstReportWindow* w, const QString& name)
    {
        // A name typed without a folder is expected in reports/output under the company's folder.
        const QString pdf = path(QStringLiteral("reports/output/") + name);
        w->optFile->setChecked(true);
        w->txtFileName->setText(name);
        // Ok is pressed only after the file output is chosen and the name is typed, since it
        // prints with what the controls hold at that moment.
        w->cmdOk->click();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << name.toStdString() << " " << boxes.Texts().join('|').toStdString();
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first or the old
        // one would stay.
        QFile::remove(testsupport::BuildFolder() + QLatin1Char('/') + name);
        QFile::copy(pdf, testsupport::BuildFolder() + QLatin1Char('/') + name);
        return testsupport::PdfText(pdf);
    }
};

// The rows are chosen so that a wrong master or a wrong company shows in the text: the godown list
// may hold neither the cost centre "Retail Counter" nor the godown of company 2.
TEST_F(SmallMstReportTest, PrintOfEachLocationListRendersItsOwnMasterToPdf)
{
    addRow(masters::SmallMstKind::Godown, 2, QStringLiteral("CR"), QStringLiteral("Cold Room"));
    addRow(masters::SmallMstKind::Godown, 3, QStringLiteral("XX"), QStringLiteral("Other Company Godown"), 2);
    addRow(masters::SmallMstKind::Cost, 2, QStringLiteral("RT"), QStringLiteral("Retail Counter"));
    addRow(masters::SmallMstKind::Area, 1, QStringLiteral("N"), QStringLiteral("North Ward"));
    struct Case {
        // A function instead of a window, so each list is created only when its case runs, after
        // the rows are in place.
        std::function<masters::SmallMstListForm*()> make;
        // The number the list must hand to the report window: 2 for godowns, 4 for cost centres, 5
        // for areas.
        int docId;
        const char* pdf;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {[] { return new masters::FrmGdnMst; }, 2, "godowns.pdf",
         {"Godown Master", "Cold Room", "Main Godown", "CR"}, {"Other Company Godown", "Retail Counter"}},
        {[] { return new masters::FrmCostMst; }, 4, "costcentres.pdf",
         {"Cost Centre Master", "Retail Counter", "Main Cost Centre"}, {"Cold Room"}},
        {[] { return new masters::FrmAreaMst; }, 5, "areas.pdf", {"Area Master", "North Ward"}, {"Cold Room"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<masters::SmallMstListForm> list(c.make());
        // Called directly because the list itself is never shown.
        list->Form_Load();
        QString text;
        bool shown = false;
        // Set up before the click, because the click opens a modal window and does not return
        // until that window is closed. Everything done to the window has to happen in here.
        testsupport::WhenModalShows([&](QDialog* d) {
            auto* rpt = qobject_cast<masters::RptLocMst*>(d);
            ASSERT_NE(rpt, nullptr);
            // If no window came up, none of the checks in here would run. The flag lets the test
            // notice that after the click.
            shown = true;
            EXPECT_EQ(rpt->windowTitle(), QStringLiteral("Location Master"));
            // The list hands the window the master it prints.
            EXPECT_EQ(rpt->intDocId, c.docId);
            // The file button is off until the file output is chosen, which printToPdf does on the
            // next line.
            EXPECT_FALSE(rpt->CmdFile->isEnabled());
            text = printToPdf(rpt, QString::fromLatin1(c.pdf));
            EXPECT_TRUE(rpt->CmdFile->isEnabled());
            if (c.docId == 2)
                testsupport::SavePicture(rpt, QStringLiteral("RptLocMst"));
        });
        list->Command1[3]->click();
        EXPECT_TRUE(shown) << c.pdf;
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << c.pdf << " lacks " << p.toStdString() << "\n" << text.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(text.contains(a)) << c.pdf << " has " << a.toStdString();
        // The company heading.
        EXPECT_TRUE(text.contains(QStringLiteral("Alpha")));
        EXPECT_TRUE(text.contains(QStringLiteral("1 Market Road")));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// One window class prints both lists. It shows the terms when the term list opens it, and the
// users when blnUserMaster is set on opening.
TEST_F(SmallMstReportTest, TermListPrintsTheTermsAndTheUserListPrintsUsersWithoutPasswords)
{
    addRow(masters::SmallMstKind::Term, 1, QString(), QStringLiteral("Prices are ex-works"));
    addRow(masters::SmallMstKind::Term, 2, QString(), QStringLiteral("Payment within 30 days"));
    masters::frmTermMaster list;
    list.Form_Load();
    // The click returns while the window stays open, so the window is fetched from the registry
    // afterwards and needs no handler.
    list.Command1[3]->click();   // not modal
    auto* rpt = qobject_cast<masters::RptTermMst*>(shell::FormRegistry::global().Instance(QStringLiteral("RptTermMst")));
    ASSERT_NE(rpt, nullptr);
    EXPECT_TRUE(rpt->isVisible());
    EXPECT_EQ(rpt->windowTitle(), QStringLiteral("Term Master Report"));
    testsupport::SavePicture(rpt, QStringLiteral("RptTermMst"));
    const QString terms = printToPdf(rpt, QStringLiteral("terms.pdf"));
    EXPECT_TRUE(terms.contains(QStringLiteral("Prices are ex-works")));
    EXPECT_TRUE(terms.contains(QStringLiteral("Payment within 30 days")));
    EXPECT_TRUE(terms.contains(QStringLiteral("Term Master")));
    // Close of the term list closes the report window too.
    list.Command1[4]->click();
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("RptTermMst")), nullptr);

    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi Kumar"), QStringLiteral("secret-pw"));
    QString users;
    // This time the window is opened modal, so the handler must be in place before Open is called.
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* w = qobject_cast<masters::RptTermMst*>(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("User Master Report"));
        users = printToPdf(w, QStringLiteral("users.pdf"));
    });
    // Open returns only after the window has closed, so the text in users is complete when it is
    // checked below.
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptTermMst"), shell::OpenMode::Modal)
                                           .member("blnUserMaster", true)
                                           .caption(QStringLiteral("User Master Report")));
    EXPECT_TRUE(users.contains(QStringLiteral("Ravi Kumar")));
    // An encoded Argon2 hash carries the name of its method at the front, so this word would
    // appear if such a hash were printed.
    EXPECT_FALSE(users.contains(QStringLiteral("argon")));
    // The terms added above are still in the master file, so their absence shows that the window
    // really switched to the users.
    EXPECT_FALSE(users.contains(QStringLiteral("Prices are ex-works")));
}

TEST_F(SmallMstReportTest, FileOutputNeedsANameAndTheScreenShowsAPreview)
{
    masters::RptLocMst rpt;
    rpt.intDocId = 2;
    rpt.show();
    rpt.optFile->setChecked(true);
    // The answer is queued first, because the box opens and waits inside the click.
    boxes.AnswerDefault();
    rpt.cmdOk->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    // Printing puts the template into the reports folder. That it is not there shows that Ok
    // stopped at the missing name before it prepared anything.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("reports/RptGdnMst.rpt.json"))));

    boxes.Clear();
    rpt.optScreen->setChecked(true);
    // Going back to the screen output switches the file button off again.
    EXPECT_FALSE(rpt.CmdFile->isEnabled());
    rpt.cmdOk->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    ASSERT_NE(rpt.LastPreview(), nullptr);
    EXPECT_GE(rpt.LastPreview()->PageCount(), 1);
    // The preview stays after Ok has returned, so the test removes it itself.
    delete rpt.LastPreview();
}

// The program runs from its folder, so the working folder is the program folder: a typed
// name goes to the reports output folder, and the name of a data file or of a file of the
// program folder is refused before anything is written.
TEST_F(SmallMstReportTest, AFileNameGoesToTheReportsFolderAndNeverReplacesADataFile)
{
    // The current folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder());
    QFile ini(path(QStringLiteral("Tarvelo.ini")));
    ASSERT_TRUE(ini.exists());
    // The contents are read before any attempt, to be compared once all the names have been
    // refused.
    const QString dataWork = testsupport::FileContents(path(QStringLiteral("DataWork.mdb")));
    const QString master = testsupport::FileContents(path(QStringLiteral("M1.sdb")));
    const QByteArray iniBefore = [&] {
        ini.open(QIODevice::ReadOnly);
        return ini.readAll();
    }();
    // Closed so that the same object can be opened again for the comparison below.
    ini.close();

    masters::RptLocMst rpt;
    rpt.intDocId = 2;
    rpt.show();
    rpt.optFile->setChecked(true);
    // Covers data files, also in other case and with blanks around them, a journal beside a data
    // file, full paths into the program folder and a report template. "../../notes.txt" climbs
    // from reports/output back to the program folder.
    const QString refused[] = {QStringLiteral("DataWork.mdb"), QStringLiteral(" m1.SDB "),
                               QStringLiteral("Tarvelo.ini"), QStringLiteral("QNSYSDB.tpl"),
                               QStringLiteral("DataWork.mdb-journal"), path(QStringLiteral("notes.pdf")),
                               QStringLiteral("../../notes.txt"), path(QStringLiteral("reports/RptGdnMst.rpt.json"))};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        boxes.Clear();
        boxes.AnswerDefault();
        rpt.txtFileName->setText(name);
        // Called directly instead of through the button, because its result tells whether the
        // report was written.
        EXPECT_FALSE(rpt.cmdOk_Click());
        ASSERT_EQ(boxes.boxes().size(), 1);
        // The message quotes the name without its outer blanks: " m1.SDB " is shown as "m1.SDB".
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The report is not written to \"%1\": ").arg(name.trimmed())))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    }
    EXPECT_EQ(testsupport::FileContents(path(QStringLiteral("DataWork.mdb"))), dataWork);
    EXPECT_EQ(testsupport::FileContents(path(QStringLiteral("M1.sdb"))), master);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), iniBefore);
    // Neither of the notes files existed before. Their names are refused for the folder they lead
    // to, not because a file would be replaced.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.txt"))));

    boxes.Clear();
    rpt.txtFileName->setText(QStringLiteral("godowns.txt"));
    // A plain name is accepted with the same window and settings, so the refusals above were due
    // to the names alone.
    EXPECT_TRUE(rpt.cmdOk_Click()) << boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("reports/output/godowns.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("godowns.txt")))) << "never the working folder";
    QDir::setCurrent(working);
}

// Answers the output file choice as the user would; an empty answer is Cancel.
class ChosenFile : public report::PrintDialogs {
public:
    // Takes the place of the program's print dialogs for as long as the object lives and remembers
    // the ones it replaced.
    explicit ChosenFile(QString answer) : answer_(std::move(answer)) { previous_ = report::SetPrintDialogs(this); }
    // Puts the earlier dialogs back, so two of these must go in the reverse order of their
    // creation.
    ~ChosenFile() override { report::SetPrintDialogs(previous_); }
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
    QString ChoosePdfFile(const QString&, QWidget*) override { return answer_; }
    QString ChooseSaveFile(const QString& title, const QString& suggested, const QString&, QWidget*) override
    {
        // Title and suggested name are kept as one text, so a test can compare both at once and
        // also see how often it was asked.
        asked << title + QLatin1Char('|') + suggested;
        return answer_;
    }
    QStringList asked;

private:
    QString answer_;
    report::PrintDialogs* previous_ = nullptr;
};

// Presses the file button twice with prepared answers, first Cancel and then a full path, and at
// the end prints to the chosen path.
TEST_F(SmallMstReportTest, TheFileNameButtonFillsTheChosenFileAndCancelKeepsTheTypedOne)
{
    masters::RptLocMst rpt;
    rpt.intDocId = 2;
    rpt.show();
    rpt.optFile->setChecked(true);
    rpt.txtFileName->setText(QStringLiteral("typed.pdf"));
    {
        // The block ends this one before the next is created, so the earlier dialogs are back in
        // place by then.
        ChosenFile cancel{QString()};
        rpt.CmdFile->click();
        // Asked once, with the window's title and the name already typed as the suggestion.
        EXPECT_EQ(cancel.asked, QStringList{rpt.windowTitle() + QStringLiteral("|typed.pdf")});
        EXPECT_EQ(rpt.txtFileName->text(), QStringLiteral("typed.pdf"));
    }
    const QString pdf = path(QStringLiteral("reports/output/godowns.pdf"));
    ChosenFile chosen{pdf};
    rpt.CmdFile->click();
    EXPECT_EQ(rpt.txtFileName->text(), pdf);
    rpt.cmdOk->click();
    // A full path is accepted when it lies in the reports output folder, unlike the full paths
    // into the program folder in the test above.
    EXPECT_TRUE(QFileInfo::exists(pdf)) << boxes.Texts().join('|').toStdString();
}

// Writes the shipped template, changes it as a user would, and prints. The changed words must
// appear in the PDF, which they would not if printing wrote the shipped template over the file.
TEST_F(SmallMstReportTest, TemplatesAreWrittenToTheReportFolderOnceAndAUsersChangesKept)
{
    const QString file = path(QStringLiteral("reports/RptTermMst.rpt.json"));
    EXPECT_FALSE(QFileInfo::exists(file));
    masters::EnsureShippedReportTemplate(QStringLiteral("RptTermMst"));
    ASSERT_TRUE(QFileInfo::exists(file));

    // A title changed in the file is what prints from then on.
    report::ReportTemplate tpl = *report::LoadTemplate(QStringLiteral("RptTermMst"));
    tpl.title = QStringLiteral("Standard Terms");
    // The heading has its own text apart from the title, so both are changed.
    tpl.heading.last().text = QStringLiteral("Standard Terms");
    report::SaveTemplate(tpl);
    addRow(masters::SmallMstKind::Term, 1, QString(), QStringLiteral("Goods once sold"));
    masters::RptTermMst rpt;
    rpt.show();
    // Ok goes through the template in the reports folder again, this time with the file already
    // there.
    const QString text = printToPdf(&rpt, QStringLiteral("terms_changed.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Standard Terms")));
    EXPECT_TRUE(text.contains(QStringLiteral("Goods once sold")));

    // Every shipped template reads back.
    for (const char* name : {"RptGdnMst", "RptCostMst", "RptAreaMst", "RptLocMst", "RptStoreMst", "RptTermMst", "RptUserMst"})
        EXPECT_NO_THROW(masters::ShippedReportTemplate(QString::fromLatin1(name))) << name;
}

} // namespace
