// Backup and restore of the data files.
#include "datatransfer/DataBackup.h"
#include "datatransfer/frmBackUp.h"
#include "lib/AppState.h"
#include "platform/db/Damage.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "shell/RestoreFiles.h"
#include "support/ShellTest.h"
#include "transfer_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <algorithm>
#include <QPointer>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using datatransfer::DataFiles;

class BackupRestore : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        sys::SetToday(QDate(2026, 1, 5));
    }
    void TearDown() override
    {
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }
    // The markers of the three files a test changes: the account, the company's name and a
    // year row.
    QString Markers()
    {
        return scalar(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from ActMst where ActName = 'TEMP ONE'")).toString() +
               scalar(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("select NewName from NewMst where NewId = 1")).toString() +
               scalar(yearFile, QStringLiteral("select count(*) from SP")).toString();
    }
    void Change()
    {
        execute(QStringLiteral("M1.sdb"), QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (99, 1, 'TEMP ONE', 4)"));
        execute(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("update NewMst set NewName = 'Alpha Changed' where NewId = 1"));
        execute(yearFile, QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocNo, DocPref) values (77, 1, 1, 210, 1, '')"));
    }
    QTemporaryDir backup;
};

TEST_F(BackupRestore, TheBackupWindowCopiesEveryDataFileWhole)
{
    datatransfer::frmBackUp w(false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("BackUp Data"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("BackUp Data To :"));
    {
        OneFolder chooser(backup.path());
        w.cmdBrowse->click();
    }
    boxes.AnswerDefault();
    w.cmdBackUp->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Completed back up of data"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    const QStringList files = DataFiles(folder());
    EXPECT_TRUE(files.contains(QStringLiteral("M1.sdb")));
    EXPECT_EQ(DataFiles(backup.path()), files);
    for (const QString& name : files)
        EXPECT_FALSE(db::QuickCheck(backup.filePath(name)).damaged()) << name.toStdString();

    // The program folder is not a place for its own backup.
    w.Dir1->setText(QDir::toNativeSeparators(folder()));
    boxes.AnswerDefault();
    w.cmdBackUp->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
}

TEST_F(BackupRestore, ARestoreKeepsASafetyCopyOfEachRunAndBringsTheBackupBack)
{
    const QString before = Markers();
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    Change();
    const QString changed = Markers();
    ASSERT_NE(changed, before);

    datatransfer::frmBackUp w(true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Restore Data"));
    EXPECT_EQ(w.cmdBackUp->text(), QStringLiteral("&Restore"));
    w.Dir1->setText(QDir::toNativeSeparators(backup.path()));
    boxes.AnswerDefault();
    w.cmdBackUp->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Completed restoring of data"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_EQ(Markers(), before);
    EXPECT_FALSE(App::state().cnYear.IsOpen());   // the company is closed
    const QString safety = folder() + QStringLiteral("/NewAutoBack-05-Jan-2026");
    db::Connection cn;
    cn.OpenReadOnly(safety + QStringLiteral("/M1.sdb"));
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("select count(*) from ActMst where ActName = 'TEMP ONE'"))[0].toInt(), 1);
    cn.Close();
    EXPECT_FALSE(QFileInfo::exists(path(shell::RestoreRecordName())));

    boxes.AnswerDefault();
    w.cmdBackUp->click();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Completed restoring of data"));
    EXPECT_TRUE(QFileInfo(safety + QStringLiteral("-2")).isDir());
    EXPECT_EQ(Markers(), before);
}

TEST_F(BackupRestore, AFolderWithADamagedOrMissingFileChangesNothing)
{
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    Change();
    {
        QFile f(backup.filePath(QStringLiteral("M1.sdb")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    const QString changed = Markers();
    const auto r = datatransfer::RestoreData(backup.path());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("M1.sdb"))) << r.refusal().text.toStdString();
    EXPECT_EQ(Markers(), changed);
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")));

    QTemporaryDir empty;
    const auto none = datatransfer::RestoreData(empty.path());
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.refusal().text, QStringLiteral("Database files not found in the Selected path."));
}

// Stopped after each move of a file into place, as a crash would stop it, and settled at the
// next start: every old file or every restored one.
TEST_F(BackupRestore, ARestoreStoppedAnywhereIsSettledWholeAtTheNextStart)
{
    const QString restored = Markers();
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    Change();
    const QString old = Markers();
    QTemporaryDir oldFiles;
    App::state().CloseAll();
    for (const QString& name : DataFiles(folder()))
        ASSERT_TRUE(QFile::copy(path(name), oldFiles.filePath(name)));
    const int steps = int(DataFiles(backup.path()).size()) + 1;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(k);
        App::state().CloseAll();
        for (const QString& name : DataFiles(oldFiles.path())) {
            QFile::remove(path(name));
            ASSERT_TRUE(QFile::copy(oldFiles.filePath(name), path(name)));
        }
        ASSERT_TRUE(datatransfer::RestoreData(backup.path(), [k](int step) { return step == k; }).ok());
        App::state().CloseAll();
        ASSERT_TRUE(QFileInfo::exists(path(shell::RestoreRecordName())));
        shell::RecoverRestore(folder());
        EXPECT_EQ(Markers(), k < steps ? old : restored);
        EXPECT_FALSE(QFileInfo::exists(path(shell::RestoreRecordName())));
        EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.restore*")}, QDir::Files).isEmpty());
    }
}

// With the main window up and a user logged in, a completed restore closes its window, logs the
// user out and opens the company selection; the company opened again holds the restored files.
class RestoreFromTheMainWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        sys::SetToday(QDate(2026, 1, 5));
    }
    void TearDown() override
    {
        sys::ResetToday();
        ShellTest::TearDown();
    }
    int TempOnes()
    {
        return int(App::state().cnMaster.OpenRecordset(
                       QStringLiteral("select count(*) from ActMst where ActName = 'TEMP ONE'"))[0]
                       .toInt());
    }
    QTemporaryDir backup;
};

// The texts of the "Please wait..." boxes shown while it lives.
struct WaitBoxes : QObject {
    WaitBoxes() { qApp->installEventFilter(this); }
    ~WaitBoxes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmMsg"))
            if (auto* label = o->findChild<QLabel*>(QStringLiteral("Label1")))
                shown << label->text();
        return false;
    }
    QStringList shown;
};

TEST_F(RestoreFromTheMainWindow, ACompletedRestoreOpensTheCompanySelection)
{
    testsupport::MakeCompany(folder());
    startAndLogIn();
    ASSERT_TRUE(App::state().blnLoggedIn);
    App::state().frmMain = main.get();   // as the program's start sets it
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    App::state().cnMaster.Execute(
        QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (99, 1, 'TEMP ONE', 4)"));
    ASSERT_EQ(TempOnes(), 1);

    QPointer<datatransfer::frmBackUp> w = new datatransfer::frmBackUp(true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Dir1->setText(QDir::toNativeSeparators(backup.path()));
    boxes.Expect(QStringLiteral("Completed restoring of data"));
    WaitBoxes wait;
    w->cmdBackUp->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The wait box said what was going on while the files were copied, and is gone.
    EXPECT_EQ(wait.shown, QStringList{QStringLiteral("Please wait, now restoring data...")});
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* t) {
        return t->objectName() == QLatin1String("frmMsg") && t->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() != nullptr; }));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_FALSE(App::state().blnLoggedIn);
    EXPECT_EQ(App::state().intUserId, 0);
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")).isDir());

    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    logIn();
    EXPECT_EQ(TempOnes(), 0);
}
