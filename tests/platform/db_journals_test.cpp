// A save across three files killed inside its commit, at every step of it: opened again, the
// files hold all of the save or none of it, and no journal or super-journal is left beside
// them; a commit that another process is making at that moment keeps its files.
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/Journals.h"
#include "support/CommitKill.h"
#include "support/FileContents.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace db;

namespace {

const char* const kFiles[] = {"T11.sdb", "M1.sdb", "StockLog.mdb"};

struct KillPoint {
    CommitKill::Point point;
    int nth;
    bool committed;   // the save counts as committed when the process dies there

    std::string name() const
    {
        const char* kinds[] = {"Sync", "SuperJournalDelete", "JournalDelete"};
        return std::string(kinds[point]) + std::to_string(nth);
    }
};

class JournalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* f : kFiles) {
            Connection cn;
            cn.Open(path(f), true);
            cn.Execute(QStringLiteral("CREATE TABLE Lines (LineId INTEGER PRIMARY KEY, Save INTEGER, Note TEXT)"));
        }
    }

    QString path(const char* file) const { return dir.filePath(QString::fromLatin1(file)); }

    QStringList leftovers() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files,
                                          QDir::Name);
    }

    // The rows of one save in each file (enough to spill to disk before the commit), then
    // the commit; kill is armed just before it.
    void save(int number, CommitKill* kill, const KillPoint* at, std::function<void()> action = {})
    {
        Connection cn;
        cn.Open(path(kFiles[0]));
        CrossFileTransaction tr(cn, {{schema::Master, path(kFiles[1])}, {schema::StockLog, path(kFiles[2])}});
        const QString note(300, QLatin1Char('n'));
        for (int i = 0; i < 40; ++i)
            for (const char* table : {"Lines", "Mst.Lines", "SLog.Lines"})
                cn.Execute(QStringLiteral("INSERT INTO %1 (Save, Note) VALUES (?, ?)").arg(QLatin1String(table)),
                           {number, note});
        if (kill && at)
            kill->Arm(at->point, at->nth, std::move(action));
        tr.Commit();
    }

    // The save in a child process stopped at the point; returns its id and status.
    pid_t forkSave(int number, const KillPoint& at, std::function<void()> action = {})
    {
        const pid_t pid = fork();
        if (pid == 0) {
            int code = 3;
            try {
                CommitKill kill(dir.path());
                save(number, &kill, &at, std::move(action));
                code = 4;   // the point never came
            } catch (...) {
            }
            _exit(code);
        }
        return pid;
    }

    // How many rows of the save each file holds, and whether each file is whole.
    QStringList saved(int number)
    {
        QStringList counts;
        for (const char* f : kFiles) {
            Connection cn;
            cn.Open(path(f));
            counts << QString::number(
                cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM Lines WHERE Save = ?"), {number})[0].toInt());
            EXPECT_EQ(cn.OpenRecordset(QStringLiteral("PRAGMA integrity_check"))[0].toString(), QStringLiteral("ok"))
                << f;
        }
        return counts;
    }

    // Every point of a commit across the three files, learnt from a commit that runs whole.
    std::vector<KillPoint> commitPoints()
    {
        std::vector<KillPoint> points;
        {
            CommitKill count(dir.path());
            save(0, nullptr, nullptr);
            const int syncs = count.Seen(CommitKill::Sync);
            EXPECT_GE(syncs, 4);   // the super-journal, then each file's journal and data
            EXPECT_EQ(count.Seen(CommitKill::SuperJournalDelete), 1);
            EXPECT_EQ(count.Seen(CommitKill::JournalDelete), 3);
            for (int n = 1; n <= syncs; ++n)
                points.push_back({CommitKill::Sync, n, false});
            points.push_back({CommitKill::SuperJournalDelete, 1, false});
            for (int n = 1; n <= 3; ++n)
                points.push_back({CommitKill::JournalDelete, n, true});
        }
        return points;
    }

    QTemporaryDir dir;
};

int waitFor(pid_t pid, int options = 0)
{
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, options), pid);
    return status;
}

} // namespace

// Each save is killed at another step of its commit, one after another in the same folder,
// and the folder is opened again as the program opens it after each kill.
TEST_F(JournalsTest, ASaveKilledAtAnyStepOfItsCommitIsWholeOrAbsentAndLeavesNoJournal)
{
    const std::vector<KillPoint> points = commitPoints();
    ASSERT_EQ(saved(0), (QStringList{"40", "40", "40"}));
    ASSERT_EQ(leftovers(), QStringList());
    int number = 0;
    for (int round = 0; round < 2; ++round)
        for (const KillPoint& at : points) {
            SCOPED_TRACE(at.name());
            ++number;
            const int status = waitFor(forkSave(number, at));
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
            ASSERT_FALSE(leftovers().isEmpty());

            RemoveLeftoverJournals(dir.path());
            const QString whole = at.committed ? QStringLiteral("40") : QStringLiteral("0");
            EXPECT_EQ(saved(number), (QStringList{whole, whole, whole}));
            EXPECT_EQ(leftovers(), QStringList());
        }
    // The earlier saves are all still there.
    EXPECT_EQ(saved(0), (QStringList{"40", "40", "40"}));
}

// Another process is inside its commit (stopped there) while the folder is opened: its
// journals and super-journal are live, and none of them goes; let go, its save completes.
TEST_F(JournalsTest, TheFilesOfACommitBeingMadeNowAreKept)
{
    const std::vector<KillPoint> points = commitPoints();
    int number = 0;
    for (const KillPoint& at : points) {
        if (at.committed)
            continue;
        SCOPED_TRACE(at.name());
        ++number;
        const pid_t pid = forkSave(number, at, [] { raise(SIGSTOP); });
        ASSERT_TRUE(WIFSTOPPED(waitFor(pid, WUNTRACED)));
        const QStringList live = leftovers();
        ASSERT_FALSE(live.isEmpty());

        EXPECT_EQ(RemoveLeftoverJournals(dir.path()), 0);
        EXPECT_EQ(leftovers(), live);

        kill(pid, SIGCONT);
        const int status = waitFor(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3 + 1) << status;
        EXPECT_EQ(saved(number), (QStringList{"40", "40", "40"}));
        EXPECT_EQ(leftovers(), QStringList());
    }
}
