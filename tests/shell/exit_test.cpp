// Leaving the program: the exit question, the unload of the main window and the backup of
// the data files it offers.
#include "platform/db/Damage.h"
#include "platform/db/Transaction.h"
#include "shell/DamagedFiles.h"
#include "shell/ExitBackup.h"
#include "shell/frmMsg.h"
#include "shell/SubMainPharma.h"
#include "support/ShellTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest-spi.h>

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you want to Exit?");
const QString kBackupQuestion = QStringLiteral("Do you want to take backup?");

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& file, const QByteArray& data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A small database file (every data file is one) holding the text.
void writeDatabase(const QString& file, const QString& text)
{
    QFile::remove(file);
    db::Connection cn;
    cn.Open(file, true);
    cn.Execute(QStringLiteral("create table T (V text)"));
    cn.Execute(QStringLiteral("insert into T values (?)"), {text});
}

// The data files of a folder: names ending in .mdb or .sdb, in any letter case.
QStringList dataFiles(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (f.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
            f.suffix().compare(QLatin1String("sdb"), Qt::CaseInsensitive) == 0)
            out << f.fileName();
    return out;
}

// The backup folders in the program folder.
QStringList backupFolders(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("AutoBack-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

class ExitTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testsupport::MakeCompany(folder());
    }

    // Today's backup folder; the day is read around the exit, so a run across midnight
    // still finds it.
    QString todaysBackup(const QDate& before) const
    {
        for (const QDate& d : {before, QDate::currentDate()}) {
            const QString f = shell::ExitBackupFolder(folder(), d);
            if (QFileInfo(f).isDir())
                return f;
        }
        return QString();
    }

    static QStringList openConnections()
    {
        lib::AppState& s = App::state();
        const std::pair<const char*, db::Connection*> all[] = {
            {"cnSystem", &s.cnSystem},   {"cnDatSet", &s.cnDatSet},     {"cnMaster", &s.cnMaster},
            {"cnYear", &s.cnYear},       {"cnFormat", &s.cnFormat},     {"cnSetting", &s.cnSetting},
            {"cnSecurity", &s.cnSecurity}, {"cnDataWork", &s.cnDataWork}, {"cnStkLog", &s.cnStkLog},
        };
        QStringList open;
        for (const auto& [name, cn] : all)
            if (cn->IsOpen())
                open << QString::fromLatin1(name);
        return open;
    }
};

} // namespace

TEST_F(ExitTest, ExitAnsweredNoKeepsTheProgramRunning)
{
    startAndLogIn();
    boxes.Answer(ui::vbNo);
    main->mnuExit_Click();
    ASSERT_EQ(boxes.Texts(), QStringList{kExitQuestion});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Confirmation question."));
    EXPECT_EQ(boxes.Last().icon, ui::vbQuestion);
    EXPECT_EQ(boxes.Last().buttons, ui::vbYesNo);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(main->ProgramEnded());
    EXPECT_TRUE(App::state().cnYear.IsOpen());
    EXPECT_TRUE(App::state().cnSystem.IsOpen());
}

TEST_F(ExitTest, ExitWithoutBackupClosesEverythingAndMakesNoFolder)
{
    start();
    ASSERT_NE(openYear(1), nullptr);   // the login window stays open
    boxes.Answer({ui::vbYes, ui::vbNo});
    main->mnuExit_Click();
    ASSERT_EQ(boxes.Texts(), (QStringList{kExitQuestion, kBackupQuestion}));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Do you want to take back u?"));
    EXPECT_EQ(boxes.Last().icon, ui::vbQuestion);
    EXPECT_EQ(boxes.Last().buttons, ui::vbYesNo);
    EXPECT_TRUE(ended);
    EXPECT_EQ(login(), nullptr);
    EXPECT_EQ(openConnections(), QStringList());
    EXPECT_EQ(backupFolders(folder()), QStringList());
}

TEST_F(ExitTest, BackupCopiesEveryDataFileAfterTheFilesAreClosed)
{
    startAndLogIn();
    // A data file whose extension is written in capitals, and a file that is not data.
    writeDatabase(path(QStringLiteral("Extra.SDB")), QStringLiteral("extra"));
    writeFile(path(QStringLiteral("notes.txt")), "notes");
    // A transaction left open on the year file is rolled back, not copied half done.
    db::Transaction leftOpen(App::state().cnYear);
    App::state().cnYear.Execute(QStringLiteral("update File1 set DocPref = 'ZZ'"));

    QStringList openAtBackupQuestion{QStringLiteral("not asked")};
    boxes.Answer({ui::vbYes, ui::vbYes});
    boxes.OnBox([&](const ui::BoxRequest& box) {
        if (box.text == kBackupQuestion)
            openAtBackupQuestion = openConnections();
    });
    const QDate day = QDate::currentDate();
    // The exit question comes while the transaction is still open, which the tests' guard
    // reports; the backup question comes after the files are closed.
    EXPECT_NONFATAL_FAILURE(main->mnuExit_Click(), "\"Are you sure you want to Exit?\" (Confirmation question.) shown "
                                                   "while 1 transaction(s) are open");
    EXPECT_EQ(boxes.Texts(), (QStringList{kExitQuestion, kBackupQuestion}));
    EXPECT_EQ(openAtBackupQuestion, QStringList());
    EXPECT_TRUE(ended);

    const QString backup = todaysBackup(day);
    ASSERT_FALSE(backup.isEmpty()) << backupFolders(folder()).join(QLatin1Char(',')).toStdString();
    const QStringList files = dataFiles(folder());
    for (const char* name : {"QNSYSDB.MDB", "Settings.mdb", "QNDATSEC.MDB", "M1.sdb", "S1.sdb", "T11.sdb", "Extra.SDB"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(dataFiles(backup), files);
    for (const QString& f : files)
        EXPECT_EQ(contents(backup + QLatin1Char('/') + f), contents(path(f))) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/notes.txt")));

    db::Connection year;
    year.Open(backup + QStringLiteral("/T11.sdb"));
    EXPECT_EQ(year.OpenRecordset(QStringLiteral("select count(*) from File1 where DocPref = 'ZZ'"))[0].toInt(), 0);
}

TEST_F(ExitTest, ClosingTheWindowRunsTheUnloadOnce)
{
    startAndLogIn();
    boxes.Answer(ui::vbNo);
    main->close();
    main->close();
    EXPECT_EQ(boxes.Texts(), QStringList{kBackupQuestion});
    EXPECT_TRUE(ended);
    EXPECT_EQ(openConnections(), QStringList());
}

TEST_F(ExitTest, FailedCopiesAreListedInsteadOfClaimedDone)
{
    startAndLogIn();
    // A folder in the way of one copy.
    const QString backup = shell::ExitBackupFolder(folder(), QDate::currentDate());
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/M1.sdb")));
    writeFile(backup + QStringLiteral("/M1.sdb/keep"), "x");
    boxes.Answer({ui::vbYes, ui::vbYes}).AnswerDefault();
    main->mnuExit_Click();
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const ui::BoxRequest report = boxes.Last();
    EXPECT_EQ(report.title, QStringLiteral("Backup not complete"));
    EXPECT_EQ(report.icon, ui::vbCritical);
    EXPECT_TRUE(report.text.contains(QStringLiteral("M1.sdb: "))) << report.text.toStdString();
    EXPECT_FALSE(report.text.contains(QStringLiteral("S1.sdb"))) << report.text.toStdString();
    // The other files are there.
    EXPECT_EQ(contents(backup + QStringLiteral("/S1.sdb")), contents(path(QStringLiteral("S1.sdb"))));
    EXPECT_TRUE(ended);
}

TEST_F(ExitTest, ADamagedYearFileIsNamedNeverWrittenAgainAndNeverCopiedOverItsBackup)
{
    const QString yearFile = path(QStringLiteral("T11.sdb"));
    int root = 0;
    {
        // Bills' open items, on a page of their own.
        db::Connection year;
        year.Open(yearFile);
        for (int i = 1; i <= 20; ++i)
            year.Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, ActId, ActEffect, DocAmt) values "
                                        "(?, 1, 1, 31, '1', 100)"),
                         {i});
        root = int(year.OpenRecordset(QStringLiteral("select rootpage from sqlite_master where name = 'AgA1'"))[0].toInt());
    }
    ASSERT_GT(root, 1);
    // A sound backup of the day, from an earlier exit.
    const QDate day = QDate::currentDate();
    ASSERT_TRUE(shell::TakeExitBackup(folder(), day).ok());
    const QByteArray sound = contents(yearFile);
    // The page of the items overwritten.
    const int pageSize = (uchar(sound[16]) << 8 | uchar(sound[17])) == 1 ? 65536 : (uchar(sound[16]) << 8 | uchar(sound[17]));
    QByteArray damaged = sound;
    damaged.replace(qsizetype(root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    writeFile(yearFile, damaged);

    startAndLogIn();
    lib::AppState& s = App::state();
    ASSERT_TRUE(s.cnYear.IsOpen());
    // Reading the items meets the damage: the box names the year file, once.
    auto readItems = [&] { s.cnYear.OpenRecordset(QStringLiteral("select Sum(DocAmt) from AgA1")); };
    EXPECT_THROW(readItems(), db::DbError);
    boxes.AnswerDefault();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.Last().title, shell::kDamagedFileTitle);
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The data file ") + yearFile + QStringLiteral(" is damaged")))
        << boxes.Last().text.toStdString();
    EXPECT_THROW(readItems(), db::DbError);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1);

    // Nothing more is written to it: a save's transaction and a single write are refused, naming
    // it; the master file, sound, is still written.
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] { db::Transaction tr(s.cnYear); },
             [&] { s.cnYear.Execute(QStringLiteral("update File1 set DocPref = 'Q'")); }}) {
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(yearFile)) << e.description().toStdString();
        }
    }
    EXPECT_NO_THROW(s.cnMaster.Execute(QStringLiteral("update ActMst set ActName = ActName where ActId = 1")));

    // The exit backup keeps the sound backup and puts the damaged file beside it.
    boxes.Clear();
    boxes.Answer({ui::vbYes, ui::vbYes}).AnswerDefault();
    main->mnuExit_Click();
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Backup not complete"));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("T11.sdb: "))) << boxes.Last().text.toStdString();
    const QString backup = shell::ExitBackupFolder(folder(), day);
    EXPECT_EQ(contents(backup + QStringLiteral("/T11.sdb")), sound);
    EXPECT_EQ(contents(backup + QStringLiteral("/T11.sdb.damaged")), damaged);
    EXPECT_EQ(contents(yearFile), damaged);
    EXPECT_EQ(contents(backup + QStringLiteral("/M1.sdb")), contents(path(QStringLiteral("M1.sdb"))));
}

TEST_F(ExitTest, RestoredBackupOpensTheSameCompany)
{
    testsupport::SetSuPassword(folder(), QStringLiteral("kept 1"));
    startAndLogIn(QStringLiteral("su"), QStringLiteral("kept 1"));
    const QString company = main->Panel(1);
    const QString year = main->Panel(2);
    const QDate day = QDate::currentDate();
    boxes.Answer({ui::vbYes, ui::vbYes});
    main->mnuExit_Click();
    const QString backup = todaysBackup(day);
    ASSERT_FALSE(backup.isEmpty());
    main.reset();
    App::state().CloseAll();
    App::resetState();

    // A fresh program folder holding only the files restored from the backup.
    QTemporaryDir fresh;
    for (const QString& f : dataFiles(backup))
        ASSERT_TRUE(QFile::copy(backup + QLatin1Char('/') + f, fresh.path() + QLatin1Char('/') + f));
    qputenv("TARVELO_HOME", fresh.path().toUtf8());
    shell::InitConstants();
    boxes.Clear();
    ended = false;
    startAndLogIn(QStringLiteral("su"), QStringLiteral("kept 1"));
    EXPECT_EQ(App::state().strYearPath, fresh.path() + QStringLiteral("/T11.sdb"));
    EXPECT_EQ(main->Panel(1), company);
    EXPECT_EQ(main->Panel(2), year);
    main.reset();
    App::state().CloseAll();
}

TEST(ExitBackupFolder, IsNamedAfterTheDayWithEnglishMonths)
{
    EXPECT_EQ(shell::ExitBackupFolder(QStringLiteral("/p"), QDate(2011, 1, 5)), QStringLiteral("/p/AutoBack-05-Jan-2011"));
    EXPECT_EQ(shell::ExitBackupFolder(QStringLiteral("/p"), QDate(2010, 12, 31)), QStringLiteral("/p/AutoBack-31-Dec-2010"));
}

class ExitBackupTest : public ProgramFolderTest {};

TEST_F(ExitBackupTest, WithoutCompaniesOnlyTheMdbFilesAreCopied)
{
    const auto r = shell::TakeExitBackup(folder(), QDate(2011, 2, 3));
    EXPECT_TRUE(r.ok()) << r.refusal().text.toStdString();
    EXPECT_EQ(r->folder, path(QStringLiteral("AutoBack-03-Feb-2011")));
    ASSERT_FALSE(r->copied.isEmpty());
    for (const QString& f : r->copied)
        EXPECT_EQ(QFileInfo(f).suffix().toLower(), QStringLiteral("mdb")) << f.toStdString();
    EXPECT_EQ(dataFiles(r->folder), dataFiles(folder()));
}

TEST_F(ExitBackupTest, SecondBackupOfTheDayReplacesTheFirstCopies)
{
    const QDate day(2011, 2, 3);
    writeDatabase(path(QStringLiteral("Z9.sdb")), QStringLiteral("first"));
    ASSERT_TRUE(shell::TakeExitBackup(folder(), day).ok());
    writeDatabase(path(QStringLiteral("Z9.sdb")), QStringLiteral("second, longer"));
    const auto r = shell::TakeExitBackup(folder(), day);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(backupFolders(folder()), QStringList{QStringLiteral("AutoBack-03-Feb-2011")});
    EXPECT_EQ(contents(r->folder + QStringLiteral("/Z9.sdb")), contents(path(QStringLiteral("Z9.sdb"))));
}

TEST_F(ExitBackupTest, FolderThatCannotBeMadeFailsEveryFile)
{
    const QDate day(2011, 2, 3);
    writeFile(shell::ExitBackupFolder(folder(), day), "a file where the folder goes");
    const auto r = shell::TakeExitBackup(folder(), day);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r->copied.isEmpty());
    EXPECT_EQ(r->failed.size(), dataFiles(folder()).size());
    EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("QNSYSDB.MDB: ")));
    EXPECT_EQ(r.refusal().title, QStringLiteral("Backup not complete"));
}

// A file whose damage the session's statements never met, recorded as sound by its clean close
// (a page written over behind a commit of the session's own, which explains the file's new
// header and times), is found damaged by the exit backup: from then on it is out of the record
// of checked files and marked damaged, and the next opening checks it again.
TEST_F(ExitBackupTest, AFileTheBackupFindsDamagedIsOutOfTheRecordAndCheckedAtTheNextOpening)
{
    const QString file = path(QStringLiteral("Z9.sdb"));
    {
        db::Connection cn;
        cn.Open(file, true);
        cn.Execute(QStringLiteral("create table T (Id integer primary key, V text)"));
        db::Transaction tr(cn);
        for (int i = 1; i <= 200; ++i)
            cn.Execute(QStringLiteral("insert into T values (?, ?)"), {i, QString(300, QLatin1Char('v'))});
        tr.Commit();
    }
    const auto recorded = [&] {
        for (const QByteArray& line : contents(path(db::CheckRecordName())).split('\n'))
            if (line.startsWith("Z9.sdb\t"))
                return true;
        return false;
    };
    db::ForgetDamage();
    ASSERT_TRUE(db::CheckAtOpening({file}, 60000).isEmpty());
    ASSERT_EQ(db::ChecksRunAtOpening(), 1);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("insert into T (V) values ('last')"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4096 * 3));
        f.write(QByteArray(4096, '\x5a'));
    }
    ASSERT_TRUE(recorded());

    const auto r = shell::TakeExitBackup(folder(), QDate(2011, 2, 3));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("Z9.sdb: "))) << r.refusal().text.toStdString();
    EXPECT_FALSE(recorded());
    EXPECT_TRUE(db::IsDamaged(file));

    db::ForgetDamage();
    db::CheckAtOpening({file}, 60000);
    EXPECT_EQ(db::ChecksRunAtOpening(), 1);
    EXPECT_TRUE(db::IsDamaged(file));
    db::ForgetDamage();
}

TEST(FrmMsg, ShowsItsWaitText)
{
    auto* box = new shell::frmMsg;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Please wait, now taking back up of data..."));
    delete box;
}
