// A data file found damaged during the session: the damaged one of the files a connection holds
// is named once, nothing more is written to it through any connection, the others stay
// writable; and the check of a file tells sound, damaged and unreadable apart.
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/Damage.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "support/CommitKill.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace db;

namespace {

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        make(year(), "CREATE TABLE Lines (LineId INTEGER PRIMARY KEY, Note TEXT);");
        make(master(), "CREATE TABLE Items (ItemId INTEGER PRIMARY KEY, Name TEXT);");
        for (const QString& f : {year(), master()}) {
            Connection cn;
            cn.Open(f);
            const QString table = f == year() ? QStringLiteral("Lines") : QStringLiteral("Items");
            for (int i = 1; i <= 50; ++i)
                cn.Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table), {i, QString(40, QLatin1Char('x'))});
        }
        SetDamageNotifier([this](const QString& path, const QString&) { told << path; });
    }
    void TearDown() override
    {
        SetDamageNotifier({});
        ForgetDamage();
    }

    QString year() const { return dir.filePath(QStringLiteral("T11.sdb")); }
    QString master() const { return dir.filePath(QStringLiteral("M1.sdb")); }

    static void make(const QString& path, const char* sql)
    {
        Connection cn;
        cn.Open(path, true);
        cn.Execute(QString::fromLatin1(sql));
    }

    // Overwrites the root page of the table (the file closed).
    static void spoil(const QString& path, const QString& table)
    {
        int root = 0, pageSize = 0;
        {
            Connection cn;
            cn.Open(path);
            root = int(cn.OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table})[0].toInt());
            pageSize = int(cn.OpenRecordset(QStringLiteral("PRAGMA page_size"))[0].toInt());
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QStringList told;
};

} // namespace

TEST_F(DamageTest, TheDamagedFileOfAConnectionIsNamedOnceAndNeverWrittenAgain)
{
    spoil(master(), QStringLiteral("Items"));
    // The year connection holds the master file attached, as an open company does.
    Connection cn;
    cn.Open(year());
    ASSERT_TRUE(cn.Attach(QLatin1String(schema::Master), master()));
    const QByteArray spoilt = bytes(master());

    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(cn.OpenRecordset(QStringLiteral("SELECT count(*), sum(length(Name)) FROM Mst.Items")), DbError);
    EXPECT_EQ(told, QStringList{master()});
    EXPECT_TRUE(IsDamaged(master()));
    EXPECT_FALSE(IsDamaged(year()));

    // Writes refused, naming the file: a transaction on a connection that holds it, a single
    // statement on it, through its own connection or another one.
    Connection own;
    own.Open(master());
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"transaction holding it", [&] { Transaction tr(cn); }},
        {"statement through the attached name", [&] { cn.Execute(QStringLiteral("DELETE FROM Mst.Items WHERE ItemId = 1")); }},
        {"statement on its own connection", [&] { own.Execute(QStringLiteral("DELETE FROM Items WHERE ItemId = 2")); }},
        {"script on its own connection", [&] { own.Execute(QStringLiteral("SELECT 1; DELETE FROM Items WHERE ItemId = 3")); }},
        {"save across the files", [&] {
             Connection other;
             other.Open(year());
             CrossFileTransaction tr(other, {{schema::Master, master()}});
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(master())) << e.description().toStdString();
            EXPECT_TRUE(IsDamageCode(e.sqliteCode()));
        }
    }
    // Reads of the file still run; the sound year file is still written on a connection of its own.
    EXPECT_NO_THROW(own.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master")));
    Connection sound;
    sound.Open(year());
    EXPECT_NO_THROW(sound.Execute(QStringLiteral("DELETE FROM Lines WHERE LineId = 1")));
    own.Close();
    cn.Close();
    EXPECT_EQ(bytes(master()), spoilt);
    EXPECT_EQ(told, QStringList{master()});
}

TEST_F(DamageTest, TheCheckOfAFileTellsSoundDamagedAndUnreadableApart)
{
    const QString junk = dir.filePath(QStringLiteral("junk.sdb"));
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write(QByteArray(4096, 'j'));
    j.close();
    spoil(year(), QStringLiteral("Lines"));
    const struct {
        const char* what;
        QString path;
        FileCheck::State state;
    } cases[] = {
        {"sound", master(), FileCheck::State::Sound},
        {"page overwritten", year(), FileCheck::State::Damaged},
        {"not a database", junk, FileCheck::State::Damaged},
        {"missing", dir.filePath(QStringLiteral("none.sdb")), FileCheck::State::Unchecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileCheck check = QuickCheck(c.path);
        EXPECT_EQ(check.state, c.state) << check.finding.toStdString();
        EXPECT_EQ(check.finding.isEmpty(), c.state == FileCheck::State::Sound) << check.finding.toStdString();
    }
    // Checking marks nothing.
    EXPECT_TRUE(told.isEmpty());
}

// The check at opening: a damaged file is marked as a statement's report marks it; a sound one
// is not checked again while it stays as it was; a check that needs more than the time left is
// done whole on a thread of its own, and one stopped there marks nothing.
TEST_F(DamageTest, FilesCheckedAtOpeningAreMarkedOnceAndLongChecksGoBehind)
{
    spoil(year(), QStringLiteral("Lines"));
    EXPECT_TRUE(CheckAtOpening({master(), year()}, 5000).isEmpty());
    EXPECT_EQ(told, QStringList{year()});
    EXPECT_TRUE(IsDamaged(year()));
    EXPECT_FALSE(IsDamaged(master()));

    // Checked sound and unchanged: nothing to do even without time.
    EXPECT_TRUE(CheckAtOpening({master()}, 0).isEmpty());

    // Changed since: checked again, here behind the opening.
    {
        Connection cn;
        cn.Open(master());
        cn.Execute(QStringLiteral("INSERT INTO Items VALUES (99, 'new')"));
    }
    spoil(master(), QStringLiteral("Items"));
    std::atomic<int> done{0};
    QStringList behind;
    EXPECT_EQ(CheckAtOpening({master()}, 0, [&](const QStringList& files) { behind = files; ++done; }),
              QStringList{master()});
    WaitForBackgroundChecks();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(behind, QStringList{master()});
    EXPECT_EQ(told, (QStringList{year(), master()}));

    // A check stopped part way marks nothing and does not report.
    ForgetDamage();
    told.clear();
    done = 0;
    CheckAtOpening({master()}, 0, [&](const QStringList&) { ++done; });
    StopBackgroundChecks();
    WaitForBackgroundChecks();
    EXPECT_LE(done.load(), 1);
    EXPECT_EQ(told.size(), done.load()) << "a finished check marks and reports, a stopped one neither";
}

// A time limit cuts a long check short without calling the file damaged.
TEST_F(DamageTest, ACheckPastItsTimeIsLeftUncheckedNotDamaged)
{
    {
        Connection cn;
        cn.Open(master());
        Transaction tr(cn);
        for (int i = 100; i < 60000; ++i)
            cn.Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"), {i, QString(200, QLatin1Char('y'))});
        tr.Commit();
    }
    std::atomic<bool> stop{true};
    const FileCheck stopped = QuickCheck(master(), 0, &stop);
    EXPECT_EQ(stopped.state, FileCheck::State::Unchecked);
    EXPECT_TRUE(stopped.cut);
    EXPECT_FALSE(QuickCheck(master(), 60000).cut);
}

namespace {

// The check at opening across sessions: ForgetDamage ends one. A session opens the file (the
// check, or the record of the last one), works on it through connections, and closes them.
class CheckRecordTest : public DamageTest {
protected:
    // The file's session as the program runs one: the opening check, then a connection that
    // adds a row and closes. Returns the checks the opening ran.
    int session(const QString& file)
    {
        ForgetDamage();
        EXPECT_TRUE(CheckAtOpening({file}, 60000).isEmpty());
        const int checks = ChecksRunAtOpening();
        Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('more')"));
        return checks;
    }

    // The next session's opening of the file: whether it was checked.
    bool checkedAtNextOpening(const QString& file)
    {
        ForgetDamage();
        // The opening opens the file as the program does first (a journal left by a killed
        // save is rolled back then).
        {
            Connection cn;
            cn.Open(file);
            cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        CheckAtOpening({file}, 60000);
        return ChecksRunAtOpening() == 1;
    }

    // The fields of the file's line in the record of checked files (none when it is not listed).
    QList<QByteArray> recordLine(const QString& file) const
    {
        QFile f(dir.filePath(CheckRecordName()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(QFileInfo(file).fileName().toUtf8() + '\t'))
                return line.split('\t');
        return {};
    }
    // Whether the record of checked files lists the file.
    bool recorded(const QString& file) const { return !recordLine(file).isEmpty(); }
    // Whether it lists the file as its whole check found it, not as a clean close left it.
    bool recordedAsChecked(const QString& file) const { return recordLine(file).value(3) == "checked"; }

    // A session killed with the file open: its opening check, a read, and a save when `write`;
    // killed at the commit's syncToKill-th sync (0: after the commit).
    void killedSession(const QString& file, bool write, int syncToKill = 0)
    {
        ForgetDamage();
        const pid_t pid = fork();
        if (pid == 0) {
            CommitKill kill(dir.path());
            CheckAtOpening({file}, 60000);
            Connection cn;
            cn.Open(file);
            cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM Items"));
            if (write) {
                Transaction tr(cn);
                for (int i = 0; i < 100; ++i)
                    cn.Execute(QStringLiteral("UPDATE Items SET Name = ? WHERE ItemId = ?"),
                               {QString(200, QLatin1Char('k')), i + 1});
                if (syncToKill)
                    kill.Arm(CommitKill::Sync, syncToKill);
                tr.Commit();
            }
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    QString itemsFile(const char* name)
    {
        const QString f = dir.filePath(QString::fromLatin1(name));
        make(f, "CREATE TABLE Items (ItemId INTEGER PRIMARY KEY, Name TEXT);");
        Connection cn;
        cn.Open(f);
        Transaction tr(cn);
        for (int i = 1; i <= 200; ++i)
            cn.Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"), {i, QString(300, QLatin1Char('i'))});
        tr.Commit();
        return f;
    }
};

// Writes bytes into the middle of the file, as a program other than the engine would.
void WriteRaw(const QString& path, qint64 at, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(data), data.size());
}

void SetTimes(const QString& path, const struct stat& st)
{
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Puts a copy of the file in its place (a new file where it lies), its times kept or new.
void ReplaceByCopy(const QString& path, bool keepTimes)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    const QString copy = path + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(path, copy));
    if (keepTimes)
        SetTimes(copy, st);
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
}

} // namespace

// A file left as its check found it, or as the program's own clean close left it since, is not
// checked at the next session's opening, nor at a second opening within a session; the session
// after one that skipped the check skips it again.
TEST_F(CheckRecordTest, AFileLeftAsTheProgramClosedItIsNotCheckedAgain)
{
    const QString file = itemsFile("Items.sdb");
    EXPECT_EQ(session(file), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(CheckRecordName())));
    EXPECT_EQ(session(file), 0);
    EXPECT_EQ(session(file), 0);
    // A second opening within the session, the file unchanged since the first.
    EXPECT_TRUE(CheckAtOpening({file}, 60000).isEmpty());
    EXPECT_EQ(ChecksRunAtOpening(), 0);
    // Only read in a session (a read-only connection, as the reports read): still not checked.
    ForgetDamage();
    CheckAtOpening({file}, 60000);
    {
        Connection reader;
        reader.OpenReadOnly(file);
        reader.OpenRecordset(QStringLiteral("SELECT count(*) FROM Items"));
    }
    EXPECT_FALSE(checkedAtNextOpening(file));
    EXPECT_TRUE(told.isEmpty());
}

// Files closed together in a batch are recorded when the batch ends (the outer one, when
// batches nest), each as its own close left it: none is listed before, all are after, and the
// next opening checks none of them. A file changed outside between its close and the end of the
// batch is checked again.
TEST_F(CheckRecordTest, FilesClosedInABatchAreRecordedTogetherWhenItEnds)
{
    const QString a = itemsFile("A.sdb"), b = itemsFile("B.sdb"), c = itemsFile("C.sdb");
    ForgetDamage();
    ASSERT_TRUE(CheckAtOpening({a, b, c}, 60000).isEmpty());
    ASSERT_EQ(ChecksRunAtOpening(), 3);
    {
        const CloseRecordBatch outer;
        {
            const CloseRecordBatch inner;
            for (const QString& f : {a, b, c}) {
                Connection cn;
                cn.Open(f);
                cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('closing')"));
            }
        }
        // Until the outer batch ends, each is listed only as its check found it.
        for (const QString& f : {a, b, c})
            EXPECT_TRUE(recordedAsChecked(f)) << f.toStdString() << "'s close listed before the outer batch ended";
        // C's times changed outside after its close.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c).constData(), &st), 0);
        st.st_mtim.tv_sec -= 60;
        SetTimes(c, st);
    }
    EXPECT_TRUE(recorded(a));
    EXPECT_TRUE(recorded(b));
    EXPECT_FALSE(recordedAsChecked(a));
    EXPECT_FALSE(recordedAsChecked(b));
    EXPECT_FALSE(checkedAtNextOpening(a));
    EXPECT_FALSE(checkedAtNextOpening(b));
    EXPECT_TRUE(checkedAtNextOpening(c));
}

// A file changed by anything other than a connection of the program that checked it is checked
// again at the next opening, and a page damaged on the way is found there.
TEST_F(CheckRecordTest, AFileChangedOutsideIsCheckedAgainAndItsDamageFound)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"a page overwritten", [](const QString& f) { WriteRaw(f, 4096 * 3, QByteArray(4096, '\x5a')); }, true},
        {"a page overwritten and its times put back",
         [](const QString& f) {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
             WriteRaw(f, 4096 * 3, QByteArray(4096, '\x5a'));
             SetTimes(f, st);
         },
         true},
        {"written by a session that did not check it",
         [](const QString& f) {
             ForgetDamage();
             Connection cn;
             cn.Open(f);
             cn.Execute(QStringLiteral("DELETE FROM Items WHERE ItemId < 50"));
         },
         false},
        {"replaced by a copy of itself, times kept", [](const QString& f) { ReplaceByCopy(f, true); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = itemsFile(QStringLiteral("Changed%1.sdb").arg(++n).toLatin1().constData());
        session(file);
        ASSERT_EQ(session(file), 0) << "recorded";
        ForgetDamage();
        told.clear();
        c.change(file);
        ForgetDamage();
        CheckAtOpening({file}, 60000);
        EXPECT_EQ(ChecksRunAtOpening(), 1);
        EXPECT_EQ(IsDamaged(file), c.damaged);
        EXPECT_EQ(told, c.damaged ? QStringList{file} : QStringList{});
        // Found damaged: never recorded, checked again at every opening.
        if (c.damaged) {
            { Connection cn; cn.Open(file); }
            ForgetDamage();
            CheckAtOpening({file}, 60000);
            EXPECT_EQ(ChecksRunAtOpening(), 1);
            EXPECT_TRUE(IsDamaged(file));
        }
    }
}

// A session killed with the file open leaves it to be checked at the next opening: killed in a
// save's commit (the journal beside the file), after a save with the connection still open, or
// having only read it.
TEST_F(CheckRecordTest, ASessionKilledWithTheFileOpenLeavesItToBeChecked)
{
    struct Case {
        const char* what;
        bool write;
        int syncToKill;   // the sync of the commit that kills the process; 0: killed after it
    };
    const Case cases[] = {
        {"killed inside a save's commit", true, 2},
        {"killed after a save, the file open", true, 0},
        {"killed having only read it", false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = itemsFile(QStringLiteral("Killed%1.sdb").arg(++n).toLatin1().constData());
        session(file);
        ASSERT_EQ(session(file), 0) << "recorded";
        killedSession(file, c.write, c.syncToKill);
        if (c.syncToKill)
            EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_TRUE(checkedAtNextOpening(file));
        EXPECT_FALSE(IsDamaged(file));
        // Closed cleanly since: recorded again.
        { Connection cn; cn.Open(file); }
        EXPECT_FALSE(checkedAtNextOpening(file));
    }
}


namespace {

// Another program's commit to the file: a handle of the engine's own, none of the program's
// connections.
void CommitOutside(const QString& file, const char* sql)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
}

} // namespace

// A file another program changed while the session held it open is left to be checked at the
// next opening, whether the session wrote it too or only read it; the session's own writes
// alone leave it recorded (AFileLeftAsTheProgramClosedItIsNotCheckedAgain).
TEST_F(CheckRecordTest, AFileAnotherProgramChangedWhileTheSessionHeldItIsCheckedAtTheNextOpening)
{
    struct Case {
        const char* what;
        bool ownWrite;
        std::function<void(const QString&)> change;
        bool damaged;
    };
    const auto commit = [](const QString& f) { CommitOutside(f, "UPDATE Items SET Name = 'other' WHERE ItemId = 5"); };
    const auto twoCommits = [](const QString& f) {
        CommitOutside(f, "UPDATE Items SET Name = 'other' WHERE ItemId = 5");
        CommitOutside(f, "UPDATE Items SET Name = 'again' WHERE ItemId = 6");
    };
    const auto page = [](const QString& f) { WriteRaw(f, 4096 * 3, QByteArray(4096, '\x5a')); };
    const std::vector<Case> cases = {
        {"another program's commit, the session only reading", false, commit, false},
        {"another program's commit between the session's own", true, commit, false},
        {"two commits of another program among the session's own", true, twoCommits, false},
        {"a page written over by another program, the session only reading", false, page, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = itemsFile(QStringLiteral("Held%1.sdb").arg(++n).toLatin1().constData());
        session(file);
        ASSERT_EQ(session(file), 0) << "recorded";
        ForgetDamage();
        told.clear();
        CheckAtOpening({file}, 60000);
        ASSERT_EQ(ChecksRunAtOpening(), 0);
        {
            Connection cn;
            cn.Open(file);
            cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (c.ownWrite)
                cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('own')"));
            c.change(file);
            if (c.ownWrite)
                cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('own again')"));
        }
        EXPECT_FALSE(recorded(file));
        EXPECT_TRUE(checkedAtNextOpening(file));
        EXPECT_EQ(IsDamaged(file), c.damaged);
    }
}

// A whole check that finds a file sound is recorded when it ends. A file changed outside (a copy
// put in its place, another program's commit) is checked whole at the first opening after it,
// and then not again while it stays so, though no session since closed it cleanly (each left it
// open, one was killed); changed again, it is checked again. A session that saves to it and is
// killed leaves it to be checked.
TEST_F(CheckRecordTest, AFileChangedOutsideIsCheckedWholeOnceThoughNoSessionClosesItCleanly)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
    };
    const std::vector<Case> cases = {
        {"a copy put in its place", [](const QString& f) { ReplaceByCopy(f, false); }},
        {"another program's commit",
         [](const QString& f) { CommitOutside(f, "UPDATE Items SET Name = Name || 'o' WHERE ItemId = 5"); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = itemsFile(QStringLiteral("Outside%1.sdb").arg(++n).toLatin1().constData());
        session(file);
        ASSERT_EQ(session(file), 0) << "recorded";
        for (int change = 1; change <= 2; ++change) {
            SCOPED_TRACE(change);
            c.change(file);
            EXPECT_TRUE(checkedAtNextOpening(file));
            EXPECT_TRUE(recordedAsChecked(file));
            EXPECT_FALSE(checkedAtNextOpening(file));
            killedSession(file, false);
            EXPECT_FALSE(checkedAtNextOpening(file));
            EXPECT_FALSE(checkedAtNextOpening(file));
        }
        killedSession(file, true);
        EXPECT_TRUE(checkedAtNextOpening(file));
        EXPECT_FALSE(IsDamaged(file));
        EXPECT_TRUE(told.isEmpty());
    }
}

// Damage that changes nothing the record sees (here a page written over behind a commit of the
// session's own, which explains the change of the file's header and times) is trusted no longer
// than a day after the file's last whole check: the first opening a day later checks it whole
// and finds it.
TEST_F(CheckRecordTest, ARotTheRecordCannotSeeIsFoundADayAfterTheLastWholeCheck)
{
    const QString file = itemsFile("Rotted.sdb");
    EXPECT_EQ(session(file), 1);
    ForgetDamage();
    CheckAtOpening({file}, 60000);
    ASSERT_EQ(ChecksRunAtOpening(), 0);
    {
        Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('own')"));
        WriteRaw(file, 4096 * 3, QByteArray(4096, '\x5a'));
    }
    ASSERT_TRUE(recorded(file));
    // The same day: the record stands, and a clean close keeps it.
    EXPECT_FALSE(checkedAtNextOpening(file));
    EXPECT_FALSE(IsDamaged(file));
    { Connection cn; cn.Open(file); }
    ASSERT_TRUE(recorded(file));

    // A day later.
    sys::SetToday(QDate::currentDate().addDays(1));
    EXPECT_TRUE(checkedAtNextOpening(file));
    EXPECT_TRUE(IsDamaged(file));
    EXPECT_EQ(told, QStringList{file});
    EXPECT_FALSE(recorded(file));
    sys::ResetToday();
    // Damaged, it is checked at every opening after.
    EXPECT_TRUE(checkedAtNextOpening(file));
    EXPECT_TRUE(IsDamaged(file));
}

// A file a check outside the opening finds damaged (the exit backup's, a restore's) is marked
// damaged at once and taken out of the record; the caller says what it found.
TEST_F(CheckRecordTest, AFileAnyCheckFindsDamagedLeavesTheRecordAtOnce)
{
    const QString file = itemsFile("Found.sdb");
    session(file);
    ForgetDamage();
    CheckAtOpening({file}, 60000);
    {
        Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("INSERT INTO Items (Name) VALUES ('own')"));
        WriteRaw(file, 4096 * 3, QByteArray(4096, '\x5a'));
    }
    ASSERT_TRUE(recorded(file));
    told.clear();
    EXPECT_TRUE(QuickCheck(file).damaged());
    EXPECT_TRUE(IsDamaged(file));
    EXPECT_FALSE(recorded(file));
    EXPECT_TRUE(told.isEmpty());
    // Not recorded by a clean close while damaged, and checked at the next opening.
    { Connection cn; cn.Open(file); }
    EXPECT_FALSE(recorded(file));
    EXPECT_TRUE(checkedAtNextOpening(file));
    EXPECT_TRUE(IsDamaged(file));
}
