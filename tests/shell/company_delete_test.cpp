// Deleting a company or one of its financial years through "Delete Company / Year".
#include "company_fixture.h"
#include "shell/CompanyDeletion.h"
#include "shell/frmDelCmpPhrm.h"

#include <QTreeWidget>

namespace {

// Compared as a whole string with the recorded box texts, so the full stop at the end counts too.
const QString kConfirm = QStringLiteral("Are you sure to delete the Company / Year.");

// Starts each test from the same folder: company 1 (Alpha) with years 1 and 2, and company 2
// (Beta) with year 3. That makes two rows in NewMst and three in OldMst, and the row counts below
// rest on these numbers. A year file is named by company id and year id, so T23.sdb belongs to
// year 3 of company 2.
class CompanyDeleteTest : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // Alpha with years 1 and 2, Beta with year 3.
        testsupport::MakeCompany(folder());
        // Year ids run on across companies: Beta's year is 3, not 1. A select on OldId alone
        // therefore finds one year.
        testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
        testsupport::MakeCompany(folder(), {2, 3, QStringLiteral("Beta"), QDate(2010, 4, 1), QDate(2011, 3, 31)});
    }

    // Opens the year and logs in before the menu item is triggered, because trigger() fails on a
    // disabled item. A failed assertion in those helpers leaves just the helper, so callers check
    // the returned pointer for null.
    shell::frmDelCmpPhrm* openDelete(std::int16_t loginYear = 1)
    {
        start();
        loginTo(loginYear);
        trigger("mnuRemComp1");
        return window<shell::frmDelCmpPhrm>("frmDelCmpPhrm");
    }

    // The table name is joined into the SQL because a bound parameter cannot stand for a table
    // name. Pass literals.
    std::int64_t rows(const char* table) { return count(kSys, QStringLiteral("select count(*) from ") + QLatin1String(table)); }
};

} // namespace

TEST_F(CompanyDeleteTest, DeletingTheOpenYearRemovesItsFileAndRowAndLogsOut)
{
    shell::frmDelCmpPhrm* f = openDelete();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Delete Company / Year"));
    // Companies are the top-level items and their years the children, so three years still give
    // two items here.
    ASSERT_EQ(f->TvwNewOld->topLevelItemCount(), 2);
    EXPECT_EQ(f->TvwNewOld->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
    EXPECT_EQ(f->TvwNewOld->topLevelItem(0)->child(0)->text(0), QStringLiteral("From   01/Apr/2010  To  31/Mar/2011"));
    // A node key is "O" with the OldId for a year, or "N" with the NewId for a company.
    ASSERT_TRUE(f->SelectNode(QStringLiteral("O1")));
    // The replies are queued before the click because both boxes come up while click() is still
    // running: Yes for the question, the default for the closing message.
    boxes.Answer(ui::vbYes).AnswerDefault();
    f->cmdDelete->click();

    // An ASSERT, since the lines below index the first two boxes.
    ASSERT_EQ(boxes.Texts(), QStringList({kConfirm, QStringLiteral("Company / Year Deleted.")}));
    EXPECT_EQ(boxes.boxes()[0].icon, ui::vbQuestion);
    EXPECT_EQ(boxes.boxes()[0].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("Information"));
    EXPECT_EQ(boxes.boxes()[1].icon, ui::vbInformation);
    // isOpen() first delivers the pending deferred deletes, so f may be gone from here on and must
    // not be used again.
    EXPECT_FALSE(isOpen("frmDelCmpPhrm"));

    EXPECT_FALSE(QFile::exists(path(QStringLiteral("T11.sdb"))));
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where OldId = 1")), 0);
    // Three years less one. Alpha still has year 2, so both company rows stay.
    EXPECT_EQ(rows("OldMst"), 2);
    EXPECT_EQ(rows("NewMst"), 2);
    for (const char* kept : {"T12.sdb", "T23.sdb", "M1.sdb", "X1.sdb", "S1.sdb"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(kept)))) << kept;

    // The deleted year was the open one, so user, company and year all fall back to 0 and the
    // panels to their logged-out texts.
    const lib::AppState& s = App::state();
    EXPECT_FALSE(s.blnLoggedIn);
    EXPECT_EQ(s.intUserId, 0);
    EXPECT_EQ(s.intNewId, 0);
    EXPECT_EQ(s.intOldId, 0);
    EXPECT_EQ(main->Panel(1), QString());
    EXPECT_EQ(main->Panel(2), QString());
    EXPECT_EQ(main->Panel(3), QStringLiteral("User: Not log in."));
    EXPECT_FALSE(main->Menus()->Action(QStringLiteral("mnuRemComp1"))->isEnabled());
    // The company's files were closed; the catalogue stays open.
    EXPECT_FALSE(s.cnYear.IsOpen());
    EXPECT_FALSE(s.cnMaster.IsOpen());
    EXPECT_TRUE(s.cnDatSet.IsOpen());
}

TEST_F(CompanyDeleteTest, DeletingACompanyRemovesAllItsYearsAndKeepsItsOtherFiles)
{
    // Gives Alpha a third year whose id does not follow on from its others (1, 2, 4), with Beta's
    // 3 in between. It is added before the window opens, so the tree is built with it.
    testsupport::AddYear(folder(), 1, 4, QDate(2012, 4, 1), QDate(2013, 3, 31));
    // Logs in to Beta's year while Alpha is the company deleted. The check of intNewId at the end
    // shows that the session ends in this case too.
    shell::frmDelCmpPhrm* f = openDelete(3);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SelectNode(QStringLiteral("N1")));
    boxes.Answer(ui::vbYes).AnswerDefault();
    f->cmdDelete->click();
    EXPECT_EQ(boxes.Texts(), QStringList({kConfirm, QStringLiteral("Company / Year Deleted.")}));

    for (const char* gone : {"T11.sdb", "T12.sdb", "T14.sdb"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(gone)))) << gone;
    // The year files go, but the company's own files stay on disk even though its row is deleted.
    for (const char* kept : {"M1.sdb", "F1.sdb", "X1.sdb", "S1.sdb", "P1.sdb", "T23.sdb", "M2.sdb"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(kept)))) << kept;
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where NewId = 1")), 0);
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst where NewId = 1")), 0);
    // Four years less Alpha's three leaves Beta's year 3.
    EXPECT_EQ(rows("OldMst"), 1);
    EXPECT_EQ(rows("NewMst"), 1);
    EXPECT_EQ(App::state().intNewId, 0);
}

TEST_F(CompanyDeleteTest, NothingIsDeletedWithoutASelectionOrAYes)
{
    shell::frmDelCmpPhrm* f = openDelete();
    ASSERT_NE(f, nullptr);
    boxes.AnswerDefault();
    f->cmdDelete->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select Company / year to delete."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));

    ASSERT_TRUE(f->SelectNode(QStringLiteral("N2")));
    // Drops the validation message from the record, so that Texts() below holds just what the
    // second click shows.
    boxes.Clear();
    // One reply is enough: after No there must be no further box.
    boxes.Answer(ui::vbNo);
    f->cmdDelete->click();
    EXPECT_EQ(boxes.Texts(), QStringList{kConfirm});
    EXPECT_EQ(rows("NewMst"), 2);
    EXPECT_EQ(rows("OldMst"), 3);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("T23.sdb"))));
    EXPECT_TRUE(isOpen("frmDelCmpPhrm"));
    EXPECT_TRUE(App::state().blnLoggedIn);
}

TEST_F(CompanyDeleteTest, TheSelectedYearGoesEvenAfterAnotherCompanyCollapses)
{
    shell::frmDelCmpPhrm* f = openDelete();
    ASSERT_NE(f, nullptr);
    QTreeWidgetItem* year = f->TvwNewOld->topLevelItem(0)->child(1);   // Alpha's second year
    f->TvwNewOld->setCurrentItem(year);
    // setCurrentItem() does not emit itemClicked, so the signal a mouse click would send is
    // emitted by hand.
    emit f->TvwNewOld->itemClicked(year, 0);
    f->TvwNewOld->collapseItem(f->TvwNewOld->topLevelItem(1));          // Beta
    // Ties the replies to the box texts, in the order the boxes appear.
    boxes.Expect(kConfirm, ui::vbYes).Expect(QStringLiteral("Company / Year Deleted."));
    f->cmdDelete->click();
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where OldId = 2")), 0);
    EXPECT_EQ(rows("OldMst"), 2);
    EXPECT_EQ(rows("NewMst"), 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("T12.sdb"))));
}

TEST_F(CompanyDeleteTest, AYearFileThatCannotBeRemovedIsReported)
{
    // The year file of Beta is in the way as a folder with a file in it.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("T23.sdb"))));
    // A folder that is not empty cannot be removed as a file, which makes the removal fail. The
    // real file had to go first, as a folder cannot be made under a name already taken.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("T23.sdb/inside")));
    // Logs in to Alpha's year 1, so the folder standing in for Beta's year file is not the year
    // being opened.
    shell::frmDelCmpPhrm* f = openDelete();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SelectNode(QStringLiteral("N2")));
    // Two default replies: one for the deletion message, one for the report of the file left
    // behind.
    boxes.Answer(ui::vbYes).AnswerDefault(2);
    f->cmdDelete->click();
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("Company / Year Deleted."));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("T23.sdb")));
    EXPECT_EQ(boxes.Last().icon, ui::vbExclamation);
    // The rows are gone all the same.
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst where NewId = 2")), 0);
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where NewId = 2")), 0);
}

TEST_F(CompanyDeleteTest, OtherOpenWindowsStopTheDeletion)
{
    shell::frmDelCmpPhrm* f = openDelete();
    ASSERT_NE(f, nullptr);
    // A second window beside the delete window is what blocks the deletion.
    ASSERT_NE(open<QWidget>("frmCmpEdtPharma"), nullptr);
    ASSERT_TRUE(f->SelectNode(QStringLiteral("O1")));
    boxes.Clear();
    boxes.AnswerDefault();
    f->cmdDelete->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Some forms are opened."));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Company Information\r")));
    // The refusal comes before anything is touched: rows, file and the open year connection are
    // all as before.
    EXPECT_EQ(rows("OldMst"), 3);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("T11.sdb"))));
    EXPECT_TRUE(App::state().cnYear.IsOpen());
}

TEST_F(CompanyDeleteTest, AFileTwoYearsShareStaysWhileOneUsesIt)
{
    // Written by an older version, two years of two companies may name one file.
    execute(kSys, QStringLiteral("update OldMst set DbName = 'T12.sdb' where OldId = 3"));
    // The deletion functions are called directly here, without the main window or a login.
    db::Connection cn;
    cn.Open(path(kSys));
    auto del = shell::DeleteYearRows(cn, 2, 3);
    ASSERT_TRUE(del.ok());
    EXPECT_EQ(del->yearRows, 1);
    EXPECT_EQ(del->yearFiles, QStringList{"T12.sdb"});
    // The rows are deleted first, and the files are then checked against the rows that remain.
    // Alpha's year 2 still names T12.sdb, so the file stays, and a file kept for that reason is
    // not reported as a failure.
    EXPECT_TRUE(shell::RemoveYearFiles(cn, folder(), del->yearFiles).isEmpty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("T12.sdb"))));

    // A stored name that is not a bare file name is never removed, only reported.
    execute(kSys, QStringLiteral("update OldMst set DbName = '../T11.sdb' where OldId = 1"));
    del = shell::DeleteCompanyRows(cn, 1);
    ASSERT_TRUE(del.ok());
    EXPECT_EQ(del->companyRows, 1);
    // Alpha's two rows named ../T11.sdb and T12.sdb. No row uses T12.sdb any more, so it is
    // removed now, while the name with a path in it comes back in the list.
    EXPECT_EQ(shell::RemoveYearFiles(cn, folder(), del->yearFiles), QStringList{"../T11.sdb"});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("T12.sdb"))));
}
