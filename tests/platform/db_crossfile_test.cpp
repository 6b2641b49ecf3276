// One save across several data files: the other files attached to the first file's
// connection, one transaction over all of them, committed whole or not at all, also when the
// process is killed in the middle.
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/LingeringFiles.h"
#include "support/DiskFull.h"
#include "support/FileContents.h"
#include "support/VfsShim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace db;

namespace {

class CrossFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A year file with its own copy of the account master, the master file, and the log.
        make(year(), "CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, ActName TEXT COLLATE NOCASE NOT NULL UNIQUE);"
                     "CREATE TABLE Lines (LineId INTEGER PRIMARY KEY, ActId INTEGER, Note TEXT);"
                     "INSERT INTO ActMst VALUES (1, 'Year copy');");
        make(master(), "CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, ActName TEXT COLLATE NOCASE NOT NULL UNIQUE);"
                       "INSERT INTO ActMst VALUES (1, 'Cash'), (2, 'Sales');");
        make(stockLog(), "CREATE TABLE StkLog (StkLogId INTEGER PRIMARY KEY, PrdId INTEGER NOT NULL, Qty REAL);"
                         "INSERT INTO StkLog VALUES (1, 7, 2.5);");
    }

    QString year() const { return dir.filePath(QStringLiteral("T11.sdb")); }
    QString master() const { return dir.filePath(QStringLiteral("M1.sdb")); }
    QString stockLog() const { return dir.filePath(QStringLiteral("StockLog.mdb")); }

    static void make(const QString& path, const char* sql)
    {
        Connection cn;
        cn.Open(path, true);
        cn.Execute(QString::fromLatin1(sql));
    }

    static QString contents(const QString& path) { return testsupport::FileContents(path); }

    QStringList journals() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files,
                                          QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CrossFileTest, QualifiedNamesReachTheAttachedFilesAndOneCommitKeepsThemAll)
{
    Connection cn;
    cn.Open(year());
    {
        CrossFileTransaction tr(cn, {{schema::Master, master()}, {schema::StockLog, stockLog()}});
        EXPECT_EQ(cn.AttachedPath(QLatin1String(schema::Master)), QFileInfo(master()).canonicalFilePath());
        for (const char* s : {"main", schema::Master, schema::StockLog})
            EXPECT_EQ(cn.OpenRecordset(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(QLatin1String(s)))[0].toString(),
                      QStringLiteral("delete"))
                << s;
        // The year file's own copy of ActMst answers an unqualified name.
        EXPECT_EQ(cn.OpenRecordset(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = 1"))[0].toString(),
                  QStringLiteral("Year copy"));
        cn.Execute(QStringLiteral("INSERT INTO ") + Qualified(schema::Master, "ActMst") +
                       QStringLiteral(" VALUES (3, 'Bank')"));
        cn.Execute(QStringLiteral("INSERT INTO Lines VALUES (1, 3, 'to the bank')"));
        cn.Execute(QStringLiteral("INSERT INTO SLog.StkLog VALUES (2, 7, 1)"));
        // Reads inside the save see its own writes in every file.
        EXPECT_EQ(cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM Mst.ActMst"))[0].toInt(), 3);
        tr.Commit();
    }
    // Nothing stays attached after the save.
    EXPECT_TRUE(cn.AttachedPath(QLatin1String(schema::Master)).isEmpty());
    EXPECT_TRUE(cn.AttachedPath(QLatin1String(schema::StockLog)).isEmpty());
    cn.Close();

    EXPECT_EQ(contents(year()), QStringLiteral("ActMst:[1,Year copy] Lines:[1,3,to the bank] ok"));
    EXPECT_EQ(contents(master()), QStringLiteral("ActMst:[1,Cash][2,Sales][3,Bank] ok"));
    EXPECT_EQ(contents(stockLog()), QStringLiteral("StkLog:[1,7,2.5][2,7,1] ok"));
    EXPECT_EQ(journals(), QStringList());
}

TEST_F(CrossFileTest, FailureAfterTheFirstFileWasWrittenLeavesEveryFileAsItWas)
{
    const QString before[] = {contents(year()), contents(master()), contents(stockLog())};
    Connection cn;
    cn.Open(year());
    struct Case {
        const char* what;
        const char* failing;   // the statement that fails after the others were written
    };
    const Case cases[] = {
        {"duplicate name in the master file", "INSERT INTO Mst.ActMst VALUES (4, 'CASH')"},
        {"missing value in the log", "INSERT INTO SLog.StkLog VALUES (3, NULL, 1)"},
        {"table missing from the log", "INSERT INTO SLog.ActMst VALUES (3, 'x')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CrossFileTransaction tr(cn, {{schema::Master, master()}, {schema::StockLog, stockLog()}});
            cn.Execute(QStringLiteral("INSERT INTO Lines VALUES (1, 3, 'written first')"));
            cn.Execute(QStringLiteral("UPDATE ActMst SET ActName = 'changed' WHERE ActId = 1"));
            cn.Execute(QStringLiteral("INSERT INTO Mst.ActMst VALUES (3, 'Bank')"));
            cn.Execute(QStringLiteral("INSERT INTO SLog.StkLog VALUES (2, 7, 1)"));
            cn.Execute(QString::fromLatin1(c.failing));
            tr.Commit();
            ADD_FAILURE() << "no error";
        } catch (const DbError&) {
        }
        EXPECT_FALSE(cn.InTransaction());
        EXPECT_EQ(contents(year()), before[0]);
        EXPECT_EQ(contents(master()), before[1]);
        EXPECT_EQ(contents(stockLog()), before[2]);
    }
}

// The master file lies on a disk that fills up during the save, at every point from the first
// write on: the save fails whole, its error is no lock conflict and names the master file,
// no journal or super-journal is left behind, and once there is room the same save goes
// through.
TEST_F(CrossFileTest, AFullDiskUnderOneFileFailsTheWholeSaveAndNamesTheFile)
{
    QTemporaryDir otherDisk;
    const QString onFullDisk = otherDisk.filePath(QStringLiteral("M1.sdb"));
    ASSERT_TRUE(QFile::copy(master(), onFullDisk));
    const QString before[] = {contents(year()), contents(onFullDisk), contents(stockLog())};
    const QString note(2000, QLatin1Char('n'));
    auto save = [&] {
        Connection cn;
        cn.Open(year());
        CrossFileTransaction tr(cn, {{schema::Master, onFullDisk}, {schema::StockLog, stockLog()}});
        for (int i = 1; i <= 20; ++i) {
            cn.Execute(QStringLiteral("INSERT INTO Lines VALUES (?, 1, ?)"), {i, note});
            cn.Execute(QStringLiteral("INSERT INTO Mst.ActMst VALUES (?, ?)"), {10 + i, note + QString::number(i)});
        }
        cn.Execute(QStringLiteral("INSERT INTO SLog.StkLog VALUES (2, 7, 1)"));
        tr.Commit();
    };
    int failed = 0;
    for (std::int64_t room = 0;; room += 8192) {
        SCOPED_TRACE(room);
        bool done = false;
        try {
            DiskFull disk(otherDisk.path(), room);
            save();
            done = true;
        } catch (const DbError& e) {
            ++failed;
            EXPECT_FALSE(e.LockConflict());
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("database or disk is full")) ||
                        e.description().startsWith(QStringLiteral("The transaction was rolled back")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(onFullDisk)) << e.description().toStdString();
        }
        if (done)
            break;
        EXPECT_EQ(contents(year()), before[0]);
        EXPECT_EQ(contents(onFullDisk), before[1]);
        EXPECT_EQ(contents(stockLog()), before[2]);
        // The failed save leaves no journal or super-journal beside any of its files.
        EXPECT_EQ(journals(), QStringList());
        EXPECT_EQ(QDir(otherDisk.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files),
                  QStringList());
        ASSERT_LT(room, 1 << 20) << "the save never went through";
    }
    EXPECT_GT(failed, 3);
    EXPECT_NE(contents(onFullDisk), before[1]);
}

TEST_F(CrossFileTest, FilesThatCannotBeAttachedAreRefusedByName)
{
    QFile junk(dir.filePath(QStringLiteral("junk.sdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    Connection cn;
    cn.Open(year());
    struct Case {
        const char* what;
        QString path;
        const char* schema;
        bool inTransaction;
        QString named;   // what the error text must name
    };
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("M9.sdb")), schema::Master, false, QStringLiteral("M9.sdb")},
        {"not a database", junk.fileName(), schema::Master, false, QStringLiteral("junk.sdb")},
        {"inside a transaction", master(), schema::Master, true, QStringLiteral("StockLog.mdb")},
        {"not a name", master(), "main", false, QStringLiteral("main")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Transaction> open;
        if (c.inTransaction)
            open.emplace(cn);
        try {
            CrossFileTransaction tr(cn, {{schema::StockLog, stockLog()}, {c.schema, c.path}});
            ADD_FAILURE() << "attached";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(c.named)) << e.description().toStdString();
        }
        open.reset();
        // The file attached before the refused one is detached again, and no file was made.
        EXPECT_TRUE(cn.AttachedPath(QLatin1String(schema::StockLog)).isEmpty());
        EXPECT_FALSE(cn.InTransaction());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("M9.sdb"))));

    // A name holding another file is refused, the file already there stays.
    ASSERT_TRUE(cn.Attach(QLatin1String(schema::Master), master()));
    EXPECT_FALSE(cn.Attach(QLatin1String(schema::Master), master()));   // already there: kept
    EXPECT_THROW(cn.Attach(QLatin1String(schema::Master), stockLog()), DbError);
    EXPECT_EQ(cn.AttachedPath(QLatin1String(schema::Master)), QFileInfo(master()).canonicalFilePath());
}

TEST_F(CrossFileTest, AttachedFileLeftWithAWriteAheadLogTakesTheRollbackJournal)
{
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(master().toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    Connection cn;
    cn.Open(year());
    CrossFileTransaction tr(cn, {{schema::Master, master()}});
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("PRAGMA Mst.journal_mode"))[0].toString(), QStringLiteral("delete"));
}

TEST_F(CrossFileTest, NestedSaveOverTheSameFilesIsASavepoint)
{
    Connection cn;
    cn.Open(year());
    {
        CrossFileTransaction outer(cn, {{schema::Master, master()}, {schema::StockLog, stockLog()}});
        cn.Execute(QStringLiteral("INSERT INTO Mst.ActMst VALUES (3, 'Bank')"));
        {
            CrossFileTransaction inner(cn, {{schema::Master, master()}});
            EXPECT_EQ(cn.TransLevel(), 2);
            cn.Execute(QStringLiteral("INSERT INTO SLog.StkLog VALUES (2, 7, 1)"));
            cn.Execute(QStringLiteral("INSERT INTO Mst.ActMst VALUES (4, 'Petty cash')"));
            // Left without Commit(): only its own rows go, the files stay with the outer save.
        }
        EXPECT_FALSE(cn.AttachedPath(QLatin1String(schema::Master)).isEmpty());
        outer.Commit();
    }
    EXPECT_TRUE(cn.AttachedPath(QLatin1String(schema::Master)).isEmpty());
    {
        // A file the outer save did not attach cannot join inside its transaction.
        CrossFileTransaction outer(cn, {{schema::Master, master()}});
        EXPECT_THROW(CrossFileTransaction(cn, {{schema::StockLog, stockLog()}}), DbError);
        EXPECT_EQ(cn.TransLevel(), 1);
    }
    cn.Close();
    EXPECT_EQ(contents(master()), QStringLiteral("ActMst:[1,Cash][2,Sales][3,Bank] ok"));
    EXPECT_EQ(contents(stockLog()), QStringLiteral("StkLog:[1,7,2.5] ok"));
}

// --- a work file left attached between the saves that ask for it ------------------------

namespace {

// The counter's pattern: a save into the year, the master and the work file, the work file
// asked to linger for the next such save.
void SaveAskingForWork(Connection& cn, const QString& master, const QString& work, int ticket)
{
    LingerRequest ask(cn, schema::DataWork);
    CrossFileTransaction tr(cn, {{schema::Master, master}, {schema::DataWork, work, true}});
    cn.Execute(QStringLiteral("INSERT INTO Wrk.SalCnt VALUES (?, '1')"), {ticket});
    tr.Commit();
}

// Whether a connection of its own (another window) writes the file at once, without waiting.
bool OthersWriteAtOnce(const QString& path)
{
    Connection other;
    other.Open(path, false, 0);
    try {
        Transaction tr(other);
        other.Execute(QStringLiteral("INSERT INTO SalCnt VALUES (99, 'x')"));
        tr.Rollback();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

TEST_F(CrossFileTest, ALingeringWorkFileStaysOnlyBetweenTheSavesThatAskForIt)
{
    const QString work = dir.filePath(QStringLiteral("DataWork.mdb"));
    const QString wrk = QLatin1String(schema::DataWork);
    auto makeWork = [&](int ticket) {
        QFile::remove(work);
        make(work, "CREATE TABLE SalCnt (SalCntId INTEGER PRIMARY KEY, Billed TEXT);");
        Connection w;
        w.Open(work);
        w.Execute(QStringLiteral("INSERT INTO SalCnt VALUES (?, '2')"), {ticket});
    };
    struct Case {
        const char* what;
        // What follows a committed save that left the work file attached; checks inside it.
        std::function<void(Connection&)> next;
        bool lingers;          // the work file still attached afterwards
        const char* workRows;  // the work file afterwards
    };
    const Case cases[] = {
        {"nothing: between two saves it holds no lock", [](Connection&) {}, true, "SalCnt:[1,2][2,1] ok"},
        {"the next save asking for it",
         [&](Connection& cn) {
             SaveAskingForWork(cn, master(), work, 3);
             EXPECT_TRUE(cn.IsAttached(schema::DataWork));
         },
         true, "SalCnt:[1,2][2,1][3,1] ok"},
        {"a transaction that did not ask",
         [&](Connection& cn) {
             Transaction tr(cn);
             EXPECT_FALSE(cn.IsAttached(schema::DataWork));
             EXPECT_TRUE(OthersWriteAtOnce(work));
             cn.Execute(QStringLiteral("INSERT INTO Lines (ActId, Note) VALUES (1, 'year only')"));
             tr.Commit();
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a save of other files",
         [&](Connection& cn) {
             CrossFileTransaction tr(cn, {{schema::StockLog, stockLog()}});
             EXPECT_FALSE(cn.IsAttached(schema::DataWork));
             EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO Wrk.SalCnt VALUES (3, '1')")), DbError);
             tr.Commit();
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a save asking for it that fails part way",
         [&](Connection& cn) {
             LingerRequest ask(cn, schema::DataWork);
             CrossFileTransaction tr(cn, {{schema::DataWork, work, true}});
             cn.Execute(QStringLiteral("INSERT INTO Wrk.SalCnt VALUES (3, '1')"));
             EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO Wrk.SalCnt VALUES (3, '1')")), DbError);
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a save asking for it that is refused and rolled back",
         [&](Connection& cn) {
             LingerRequest ask(cn, schema::DataWork);
             CrossFileTransaction tr(cn, {{schema::DataWork, work, true}});
             cn.Execute(QStringLiteral("INSERT INTO Wrk.SalCnt VALUES (3, '1')"));
             tr.Rollback();
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a save asking for it that cannot begin (another holds the year)",
         [&](Connection& cn) {
             Connection holder;
             holder.Open(year());
             Transaction held(holder);
             cn.SetBusyTimeout(0);
             const int open = OpenTransactions();
             EXPECT_THROW(SaveAskingForWork(cn, master(), work, 3), DbError);
             EXPECT_EQ(OpenTransactions(), open);
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a save asking for it whose other file is missing, then a transaction that did not ask",
         [&](Connection& cn) {
             EXPECT_THROW(SaveAskingForWork(cn, dir.filePath(QStringLiteral("gone.sdb")), work, 3), DbError);
             Transaction tr(cn);
             EXPECT_FALSE(cn.IsAttached(schema::DataWork));
             tr.Commit();
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"a transaction that did not ask, begun while a recordset still reads the work file",
         [&](Connection& cn) {
             Recordset rs = cn.OpenRecordset(QStringLiteral("SELECT SalCntId FROM Wrk.SalCnt ORDER BY SalCntId"));
             Transaction tr(cn);
             EXPECT_EQ(rs[0].toInt(), 1);
             rs.Close();
             cn.Execute(QStringLiteral("INSERT INTO Lines (ActId, Note) VALUES (1, 'year only')"));
             tr.Commit();
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"the connection closed and opened on the next year",
         [&](Connection& cn) {
             cn.Close();
             cn.Open(stockLog());
         },
         false, "SalCnt:[1,2][2,1] ok"},
        {"the work file replaced on disk, then a save asking for it",
         [&](Connection& cn) {
             makeWork(5);
             SaveAskingForWork(cn, master(), work, 6);
         },
         true, "SalCnt:[5,2][6,1] ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeWork(1);
        Connection cn;
        cn.Open(year());
        SaveAskingForWork(cn, master(), work, 2);
        ASSERT_TRUE(cn.IsAttached(schema::DataWork));
        c.next(cn);
        EXPECT_EQ(cn.IsAttached(schema::DataWork), c.lingers);
        EXPECT_EQ(Lingers(cn, wrk), c.lingers);
        EXPECT_EQ(OpenTransactions(), 0);
        // No lock stays behind: another window saves into the work file at once.
        EXPECT_TRUE(OthersWriteAtOnce(work));
        cn.Close();
        EXPECT_FALSE(Lingers(cn, wrk));
        EXPECT_EQ(contents(work), QString::fromLatin1(c.workRows));
        EXPECT_EQ(journals(), QStringList());
    }
}

// --- a save across two files killed in the middle -------------------------------------------

namespace {

// Stops the process (SIGSTOP) at the first write to a chosen data file once armed, so the
// parent can kill it exactly there.
class Stopper : public testsupport::VfsShim {
public:
    Stopper(const QString& folder, const QString& file) : VfsShim(folder), watched_(("/" + file).toUtf8()) {}
    bool armed = false;

private:
    int onWrite(const char* path, int openFlags, int) override
    {
        if (armed && (openFlags & SQLITE_OPEN_MAIN_DB) && QByteArray(path).endsWith(watched_))
            raise(SIGSTOP);
        return SQLITE_OK;
    }
    QByteArray watched_;
};

enum class StopAt {
    FirstFileWritten,    // the year file's rows written (and spilled to disk), the master file not yet
    MiddleOfTheCommit,   // the commit has written the year file and not yet the master file
};

// The child's save: many rows into the year file, one into the master file, then commit.
[[noreturn]] void ChildSave(const QString& year, const QString& master, StopAt stop)
{
    int code = 3;
    try {
        Stopper stopper(QFileInfo(year).absolutePath(), QStringLiteral("M1.sdb"));
        Connection cn;
        cn.Open(year);
        // A small page cache, so the year file's changes reach the disk before the commit.
        cn.Execute(QStringLiteral("PRAGMA main.cache_size = 10"));
        CrossFileTransaction tr(cn, {{schema::Master, master}});
        const QString note(200, QLatin1Char('n'));
        for (int i = 1; i <= 2000; ++i)
            cn.Execute(QStringLiteral("INSERT INTO Lines VALUES (?, 1, ?)"), {i, note});
        if (stop == StopAt::FirstFileWritten)
            raise(SIGSTOP);
        cn.Execute(QStringLiteral("INSERT INTO Mst.ActMst VALUES (3, 'Bank')"));
        stopper.armed = true;
        tr.Commit();
        code = 4;   // committed: the stop never came
    } catch (...) {
    }
    _exit(code);
}

} // namespace

class CrossFileKillTest : public CrossFileTest, public ::testing::WithParamInterface<StopAt> {};

TEST_P(CrossFileKillTest, SaveKilledInTheMiddleLeavesBothFilesWhole)
{
    const QString before[] = {contents(year()), contents(master())};
    const QByteArray yearBytes = testsupport::FileBytes(year());
    const QByteArray masterBytes = testsupport::FileBytes(master());

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0)
        ChildSave(year(), master(), GetParam());

    int status = 0;
    pid_t waited = 0;
    for (int i = 0; i < 6000 && waited == 0; ++i) {   // at most a minute
        waited = waitpid(pid, &status, WUNTRACED | WNOHANG);
        if (waited == 0)
            usleep(10000);
    }
    if (waited == 0)
        kill(pid, SIGKILL);
    ASSERT_EQ(waited, pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended with " << status << " before its stop";

    // Where it stopped: the year file changed on disk, the master file not, hot journals
    // beside them, and in the commit the super-journal that ties them together.
    EXPECT_NE(testsupport::FileBytes(year()), yearBytes);
    EXPECT_EQ(testsupport::FileBytes(master()), masterBytes);
    const QStringList hot = journals();
    EXPECT_TRUE(hot.contains(QStringLiteral("T11.sdb-journal"))) << hot.join(QLatin1Char(' ')).toStdString();
    if (GetParam() == StopAt::MiddleOfTheCommit) {
        EXPECT_TRUE(hot.contains(QStringLiteral("M1.sdb-journal"))) << hot.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(hot.filter(QStringLiteral("T11.sdb-mj")).isEmpty()) << hot.join(QLatin1Char(' ')).toStdString();
    }

    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Opened again, each file rolls its hot journal back: both as before, no journal left.
    EXPECT_EQ(contents(master()), before[1]);
    EXPECT_EQ(contents(year()), before[0]);
    EXPECT_EQ(journals(), QStringList());
    EXPECT_EQ(testsupport::FileBytes(year()), yearBytes);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, CrossFileKillTest,
                         ::testing::Values(StopAt::FirstFileWritten, StopAt::MiddleOfTheCommit),
                         [](const ::testing::TestParamInfo<StopAt>& info) {
                             return info.param == StopAt::FirstFileWritten ? std::string("FirstFileWritten")
                                                                           : std::string("MiddleOfTheCommit");
                         });
