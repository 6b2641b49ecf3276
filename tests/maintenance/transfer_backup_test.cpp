// Backup and restore of the data files.
#include "datatransfer/DataBackup.h"
#include "datatransfer/frmBackUp.h"
#include "lib/AppState.h"
#include "platform/db/Damage.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "shell/RestoreFiles.h"
#include "support/CommitKill.h"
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
#include <sys/wait.h>
#include <unistd.h>

using datatransfer::DataFiles;

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The box a completed restore shows: the folder restored from and the safety copy.
QString Restored(const QString& source, const QString& safety)
{
    return QStringLiteral("Completed restoring of data from %1\r\n\r\nThe data files as they were before the restore "
                          "are kept in %2")
        .arg(Native(source), Native(safety));
}

} // namespace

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
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Completed back up of data into ") + Native(backup.path()));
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
    const QString safety = folder() + QStringLiteral("/NewAutoBack-05-Jan-2026");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, Restored(backup.path(), safety));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_EQ(Markers(), before);
    EXPECT_FALSE(App::state().cnYear.IsOpen());   // the company is closed
    db::Connection cn;
    cn.OpenReadOnly(safety + QStringLiteral("/M1.sdb"));
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("select count(*) from ActMst where ActName = 'TEMP ONE'"))[0].toInt(), 1);
    cn.Close();
    EXPECT_FALSE(QFileInfo::exists(path(shell::RestoreRecordName())));

    boxes.AnswerDefault();
    w.cmdBackUp->click();
    EXPECT_EQ(boxes.Last().text, Restored(backup.path(), safety + QStringLiteral("-2")));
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

// Whether the refusal says the back up in the folder is not complete and names the file.
::testing::AssertionResult RefusedNaming(const lib::Result<QString>& r, const QString& name)
{
    if (r.ok())
        return ::testing::AssertionFailure() << "restored";
    const QString text = r.refusal().text;
    if (!text.contains(QStringLiteral("is not complete")) || !text.contains(name) ||
        !text.contains(QStringLiteral("Nothing was restored.")))
        return ::testing::AssertionFailure() << text.toStdString();
    return ::testing::AssertionSuccess();
}

// A backup stopped after each file, as a crash between two files would leave it: its list is
// unfinished, and a restore from it names the file it did not copy and changes nothing, also
// where the folder held a whole backup before.
TEST_F(BackupRestore, ABackupStoppedAfterAnyFileIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    Change();
    const QString changed = Markers();
    const QStringList files = DataFiles(folder());
    ASSERT_GT(files.size(), 5);
    for (int k = 1; k <= files.size(); ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir stopped;
        datatransfer::TakeBackup(stopped.path(), [k](int step) { return step == k; });
        const auto r = datatransfer::RestoreData(stopped.path());
        if (k < files.size())
            EXPECT_TRUE(RefusedNaming(r, QStringLiteral("it was stopped before the file %1 was copied").arg(files[k])));
        else
            EXPECT_TRUE(RefusedNaming(r, QStringLiteral("it was stopped before it ended")));
        EXPECT_EQ(Markers(), changed);
        EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")));
    }
    // Over the whole backup taken first: the files it replaced are a mixture.
    datatransfer::TakeBackup(backup.path(), [](int step) { return step == 3; });
    EXPECT_TRUE(RefusedNaming(datatransfer::RestoreData(backup.path()), QStringLiteral("it was stopped before it ended")));
    EXPECT_EQ(Markers(), changed);
}

// A backup killed inside the copy of each of its files (at every sync the copies make): the
// folder is refused, naming a file of the backup, and nothing changes.
TEST_F(BackupRestore, ABackupKilledInsideAnyCopyIsRefusedAndChangesNothing)
{
    Change();
    const QString changed = Markers();
    const QStringList files = DataFiles(folder());
    App::state().CloseAll();
    // The backup in a process of its own, killed at the nth sync of the backup folder's files;
    // 0 counts the syncs of a whole backup.
    auto run = [](const QString& target, int n) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CommitKill kill(target);
            if (n > 0)
                kill.Arm(CommitKill::Sync, n);
            const bool ok = datatransfer::TakeBackup(target).ok();
            _exit(n > 0 || !ok ? 101 : std::min(kill.Seen(CommitKill::Sync), 100));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    QTemporaryDir whole;
    const int status = run(whole.path(), 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int syncs = WEXITSTATUS(status);
    ASSERT_GE(syncs, int(files.size()));
    ASSERT_LT(syncs, 100);
    for (int n = 1; n <= syncs; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir killed;
        const int st = run(killed.path(), n);
        ASSERT_TRUE(WIFSIGNALED(st));
        const auto r = datatransfer::RestoreData(killed.path());
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const QString& f) { return RefusedNaming(r, f); }))
            << r.refusal().text.toStdString();
        EXPECT_EQ(Markers(), changed);
        EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")));
    }
    // The whole one restores.
    ASSERT_TRUE(datatransfer::RestoreData(whole.path()).ok());
    EXPECT_EQ(Markers(), changed);
}

// Each data file carries a mark of its own; a whole backup restored brings every file's mark
// back, and the folders a backup of an earlier version (no list) or a damaged list leave are
// taken or refused by what they hold.
TEST_F(BackupRestore, OnlyAWholeBackupIsRestoredAndEveryFileIsTheBackups)
{
    const QStringList files = DataFiles(folder());
    App::state().CloseAll();
    auto mark = [&](const QString& text) {
        for (const QString& f : files) {
            execute(f, QStringLiteral("create table if not exists TestMark (Mark text)"));
            execute(f, QStringLiteral("delete from TestMark"));
            execute(f, QStringLiteral("insert into TestMark (Mark) values (?)"), {text});
        }
    };
    auto marks = [&] {
        QStringList out;
        for (const QString& f : files)
            out << f + QLatin1Char('=') + scalar(f, QStringLiteral("select Mark from TestMark")).toString();
        return out;
    };
    auto all = [&](const QString& text) {
        QStringList out;
        for (const QString& f : files)
            out << f + QLatin1Char('=') + text;
        return out;
    };
    auto remove = [](const QString& dir, const QString& name) { ASSERT_TRUE(QFile::remove(QDir(dir).filePath(name))); };
    auto put = [](const QString& dir, const QString& name, const QByteArray& bytes) {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString list = datatransfer::BackupListName();
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        QString named;   // "" : restored
    };
    const Case cases[] = {
        {"whole", [](const QString&) {}, {}},
        {"an earlier version's, whole", [&](const QString& d) { remove(d, list); }, {}},
        {"an earlier version's without its year file",
         [&](const QString& d) {
             remove(d, list);
             remove(d, yearFile);
         },
         QStringLiteral("/%1 is missing").arg(yearFile)},
        {"an earlier version's without a company file",
         [&](const QString& d) {
             remove(d, list);
             remove(d, QStringLiteral("X1.sdb"));
         },
         QStringLiteral("X1.sdb is missing")},
        {"an earlier version's stopped inside a copy",
         [&](const QString& d) {
             remove(d, list);
             remove(d, QStringLiteral("X1.sdb"));
             put(d, QStringLiteral("X1.sdb.copy"), {});
             put(d, QStringLiteral("X1.sdb.copy-journal"), QByteArray(512, 'j'));
         },
         QStringLiteral("it was stopped while the file X1.sdb was copied")},
        {"a whole one's year file removed since", [&](const QString& d) { remove(d, yearFile); },
         QStringLiteral("/%1 is missing").arg(yearFile)},
        {"a list naming a file outside the folder",
         [&](const QString& d) { put(d, list, "complete\n../QNSYSDB.mdb\t10\n"); }, list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mark(QStringLiteral("taken"));
        QTemporaryDir dir;
        ASSERT_TRUE(datatransfer::TakeBackup(dir.path()).ok());
        c.spoil(dir.path());
        mark(QStringLiteral("changed"));
        const auto r = datatransfer::RestoreData(dir.path());
        App::state().CloseAll();
        if (c.named.isEmpty()) {
            ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
            EXPECT_EQ(marks(), all(QStringLiteral("taken")));
            QDir(r.value()).removeRecursively();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.refusal().text.contains(c.named)) << r.refusal().text.toStdString();
            EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("Nothing was restored.")));
            EXPECT_EQ(marks(), all(QStringLiteral("changed")));
            EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")));
        }
    }
}

// A restore killed at every sync of its files (the safety copy, the copies beside their
// targets, the placing) leaves, after the next start, every old file or every restored one
// and no temporary file of its own.
TEST_F(BackupRestore, ARestoreKilledAnywhereLeavesNoTemporaryAfterTheNextStart)
{
    const QString restored = Markers();
    ASSERT_TRUE(datatransfer::TakeBackup(backup.path()).ok());
    Change();
    const QString old = Markers();
    App::state().CloseAll();
    QTemporaryDir oldFiles;
    for (const QString& name : DataFiles(folder()))
        ASSERT_TRUE(QFile::copy(path(name), oldFiles.filePath(name)));
    auto run = [&](int n) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CommitKill kill(folder());
            if (n > 0)
                kill.Arm(CommitKill::Sync, n);
            const bool ok = datatransfer::RestoreData(backup.path()).ok();
            _exit(n > 0 || !ok ? 101 : std::min(kill.Seen(CommitKill::Sync), 250));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    auto reset = [&] {
        for (const QString& name : DataFiles(oldFiles.path())) {
            QFile::remove(path(name));
            ASSERT_TRUE(QFile::copy(oldFiles.filePath(name), path(name)));
        }
        for (const QString& f : QDir(folder()).entryList({QStringLiteral("NewAutoBack-*")}, QDir::Dirs))
            QDir(path(f)).removeRecursively();
    };
    const int status = run(0);
    ASSERT_TRUE(WIFEXITED(status));
    const int syncs = WEXITSTATUS(status);
    ASSERT_LT(syncs, 250);
    ASSERT_EQ(Markers(), restored);
    int killedInACopy = 0;
    for (int n = 1; n <= syncs; ++n) {
        SCOPED_TRACE(n);
        reset();
        ASSERT_TRUE(WIFSIGNALED(run(n)));
        const QStringList temporaries = QDir(folder()).entryList({QStringLiteral("*.restore*")}, QDir::Files);
        killedInACopy += temporaries.filter(QStringLiteral(".copy")).size() > 0;
        shell::RecoverRestore(folder());
        const QString now = Markers();
        EXPECT_TRUE(now == old || now == restored) << now.toStdString();
        EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.restore*")}, QDir::Files | QDir::Hidden).isEmpty())
            << temporaries.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(shell::RestoreRecordName())));
    }
    // The kills did fall inside the copies written beside their targets.
    EXPECT_GT(killedInACopy, 0);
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
    boxes.Expect(Restored(backup.path(), folder() + QStringLiteral("/NewAutoBack-05-Jan-2026")));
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
