// A company or year creation ended at each of its steps, by an exception thrown at the step
// (the files left as a crash would leave them) and by killing a process at the step: the
// recovery the program runs at start-up leaves the whole company or none of it, no stray
// file, and the next creation makes the files of its own ids.
#include "platform/db/Transaction.h"
#include "shell/CompanyCreation.h"
#include "shell/CreationFiles.h"
#include "company_fixture.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

// Named, not anonymous: the test executable is built in unity batches.
namespace creationrecovery {

using shell::CreationStep;

// Thrown by the step hook; not a std::exception, so the creation does not clean up after it.
struct Killed {};

struct Stop {
    CreationStep step;
    QString target;
};

const char* stepName(CreationStep s)
{
    switch (s) {
    case CreationStep::Recorded: return "Recorded";
    case CreationStep::Copied: return "Copied";
    case CreationStep::Stamping: return "Stamping";
    case CreationStep::Stamped: return "Stamped";
    case CreationStep::MovedAside: return "MovedAside";
    case CreationStep::Placed: return "Placed";
    case CreationStep::RowsCommitted: return "RowsCommitted";
    case CreationStep::AsideRemoved: return "AsideRemoved";
    case CreationStep::Done: return "Done";
    }
    return "?";
}

std::string describe(const Stop& s)
{
    return std::string("after ") + stepName(s.step) + (s.target.isEmpty() ? "" : " " + s.target.toStdString());
}

const QStringList kCompanyFiles = {"F1.sdb", "M1.sdb", "P1.sdb", "S1.sdb", "T11.sdb", "X1.sdb"};
const QByteArray kLeftOver = "left by a deleted company";

class Fixture : public CompanyWindowTest {
protected:
    void TearDown() override
    {
        shell::SetCreationStepHook({});
        CompanyWindowTest::TearDown();
    }

    lib::Result<shell::CreatedCompany> create(const QString& name = QStringLiteral("Alpha"))
    {
        db::Connection cn;
        cn.Open(path(kSys));
        shell::NewCompany c;
        c.details.NewName = name;
        c.from = QDate(2010, 4, 1);
        c.to = QDate(2011, 3, 31);
        return shell::CompanyCreation(cn, folder()).Create(c);
    }

    lib::Result<shell::CreatedCompany> addYear()
    {
        db::Connection cn;
        cn.Open(path(kSys));
        return shell::CompanyCreation(cn, folder()).AddYear(1, QDate(2011, 4, 1), QDate(2012, 3, 31));
    }

    shell::RecoveryResult recover()
    {
        db::Connection cn;
        cn.Open(path(kSys));
        return shell::RecoverCreation(cn, folder(), false);
    }

    // Every step the creation passes, in order (the creation is made).
    static std::vector<Stop> stepsOf(const std::function<lib::Result<shell::CreatedCompany>()>& creation)
    {
        std::vector<Stop> steps;
        shell::SetCreationStepHook([&](CreationStep s, const QString& t) { steps.push_back({s, t}); });
        EXPECT_TRUE(creation().ok());
        shell::SetCreationStepHook({});
        return steps;
    }

    // Runs the creation with the hook throwing at the step.
    static void endAt(const Stop& stop, const std::function<lib::Result<shell::CreatedCompany>()>& creation)
    {
        shell::SetCreationStepHook([&](CreationStep s, const QString& t) {
            if (s == stop.step && t == stop.target)
                throw Killed{};
        });
        EXPECT_THROW(creation(), Killed);
        shell::SetCreationStepHook({});
    }

    // Runs the creation in a child process, killed (SIGKILL) once it reaches the step.
    static void killAt(const Stop& stop, const std::function<lib::Result<shell::CreatedCompany>()>& creation)
    {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            shell::SetCreationStepHook([&](CreationStep s, const QString& t) {
                if (s == stop.step && t == stop.target) {
                    const char reached = 1;
                    if (write(pipeFds[1], &reached, 1) == 1)
                        for (;;)
                            pause();
                }
            });
            try {
                creation();
            } catch (...) {
            }
            _exit(2);   // the step was never reached
        }
        close(pipeFds[1]);
        char reached = 0;
        const ssize_t n = ::read(pipeFds[0], &reached, 1);
        close(pipeFds[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(n, 1) << "the creation never reached the step";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    QByteArray read(const QString& file) const
    {
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList merged(QStringList a, const QStringList& b)
    {
        for (const QString& f : b)
            if (!a.contains(f))
                a << f;
        a.sort();
        return a;
    }

    // The company is there whole (rows, every file, stamped) or not at all (no rows, the
    // folder as before, a deleted company's file as it was), and nothing else is left.
    void expectWholeOrNone(bool whole, const QStringList& before, bool leftOver)
    {
        if (whole) {
            EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst where NewId = 1")), 1);
            EXPECT_EQ(scalar(kSys, QStringLiteral("select DbName from OldMst where OldId = 1 and NewId = 1")).toString(),
                      QStringLiteral("T11.sdb"));
            EXPECT_EQ(files(), merged(before, kCompanyFiles));
            EXPECT_GT(count(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from GdnMst where NewId = 1")), 0);
            EXPECT_EQ(count(QStringLiteral("T11.sdb"), QStringLiteral("select count(*) from SF1")), 0);
        } else {
            EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
            EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst")), 0);
            EXPECT_EQ(files(), before);
            if (leftOver) {
                EXPECT_EQ(read(QStringLiteral("M1.sdb")), kLeftOver);
            }
        }
    }

    // The next creation takes the next ids and files named by them.
    void expectNextCreation(bool whole)
    {
        const lib::Result<shell::CreatedCompany> next = create(QStringLiteral("Beta"));
        ASSERT_TRUE(next.ok()) << next.refusal().text.toStdString();
        EXPECT_EQ(next->newId, whole ? 2 : 1);
        EXPECT_EQ(next->yearFile, whole ? QStringLiteral("T22.sdb") : QStringLiteral("T11.sdb"));
        for (const QString& f : files())
            EXPECT_FALSE(f.contains(QLatin1String(".new")) || f.contains(QLatin1String(".old")) ||
                         f.endsWith(QLatin1String("-journal")) || f.startsWith(QLatin1String("CompanyCreation")))
                << f.toStdString();
    }

    // The folder of a new case: fresh, with the master file a deleted company left when asked.
    QStringList freshFolder(bool leftOver)
    {
        TearDown();
        SetUp();
        if (leftOver) {
            QFile f(path(QStringLiteral("M1.sdb")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kLeftOver);
        }
        return files();
    }
};

bool afterCommit(const std::vector<Stop>& steps, size_t i)
{
    for (size_t j = 0; j <= i; ++j)
        if (steps[j].step == CreationStep::RowsCommitted)
            return true;
    return false;
}

} // namespace creationrecovery

using CreationRecoveryTest = creationrecovery::Fixture;
using creationrecovery::afterCommit;
using creationrecovery::describe;
using creationrecovery::Stop;
using shell::CreationStep;

TEST_F(CreationRecoveryTest, CompanyCreationEndedAfterAnyStepIsFinishedOrUndone)
{
    for (const bool leftOver : {false, true}) {
        freshFolder(leftOver);
        const std::vector<Stop> steps = stepsOf([this] { return create(); });
        // Every kind of step is passed, a file moved aside only where one was there.
        std::set<CreationStep> kinds;
        for (const Stop& s : steps)
            kinds.insert(s.step);
        EXPECT_EQ(kinds.size(), leftOver ? 9u : 7u);

        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(describe(steps[i]) + (leftOver ? ", a deleted company's M1.sdb there" : ""));
            const QStringList before = freshFolder(leftOver);
            endAt(steps[i], [this] { return create(); });
            const shell::RecoveryResult r = recover();
            const bool whole = afterCommit(steps, i);
            const shell::RecoveryOutcome expected = steps[i].step == CreationStep::Done ? shell::RecoveryOutcome::Nothing
                                                    : whole ? shell::RecoveryOutcome::Finished
                                                            : shell::RecoveryOutcome::Undone;
            EXPECT_EQ(r.outcome, expected);
            expectWholeOrNone(whole, before, leftOver);
            expectNextCreation(whole);
        }
    }
}

TEST_F(CreationRecoveryTest, YearCreationEndedAfterAnyStepIsFinishedOrUndone)
{
    auto addYearToAlpha = [this] { return addYear(); };
    freshFolder(false);
    ASSERT_TRUE(create().ok());
    const std::vector<Stop> steps = stepsOf(addYearToAlpha);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(describe(steps[i]));
        freshFolder(false);
        ASSERT_TRUE(create().ok());
        const QStringList before = files();
        endAt(steps[i], addYearToAlpha);
        recover();
        const bool whole = afterCommit(steps, i);
        EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where OldId = 2")), whole ? 1 : 0);
        EXPECT_EQ(files(), whole ? merged(before, {"T12.sdb"}) : before);
        const lib::Result<shell::CreatedCompany> next = addYear();
        ASSERT_TRUE(next.ok()) << next.refusal().text.toStdString();
        EXPECT_EQ(next->yearFile, whole ? QStringLiteral("T13.sdb") : QStringLiteral("T12.sdb"));
        EXPECT_EQ(files(), merged(before, whole ? QStringList{"T12.sdb", "T13.sdb"} : QStringList{"T12.sdb"}));
    }
}

TEST_F(CreationRecoveryTest, ProcessKilledDuringACreationIsSettledAtTheNextStart)
{
    const struct {
        Stop stop;
        bool whole;
        const char* journal;   // a journal the killed process leaves behind
    } cases[] = {
        {{CreationStep::Stamping, QStringLiteral("M1.sdb")}, false, "M1.sdb.new-journal"},
        {{CreationStep::Placed, QStringLiteral("M1.sdb")}, false, "QNSYSDB.MDB-journal"},
        {{CreationStep::RowsCommitted, QString()}, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.stop));
        const QStringList before = freshFolder(true);
        killAt(c.stop, [this] { return create(); });
        if (c.journal) {
            EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(c.journal))));
        }

        // The start lists the company or none, and nothing of the creation is left over.
        start();
        ASSERT_NE(selection(), nullptr);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(selection()->TvwNewOld->topLevelItemCount(), c.whole ? 1 : 0);
        main.reset();
        App::state().CloseAll();
        // The system file's journal of the killed transaction is not hot (the kill came before
        // its commit began): SQLite ignores it, and the start removes it.
        expectWholeOrNone(c.whole, before, true);
        expectNextCreation(c.whole);
    }
}

// A year's file made anew under its kept row ("Overwrite Existing Data"), ended after each step
// and killed between moving the old file aside and placing the new one: the year keeps a file,
// the old one or the new, and nothing else is left.
TEST_F(CreationRecoveryTest, AYearFileMadeAnewEndedAfterAnyStepLeavesTheOldFileOrTheNew)
{
    const auto remake = [this] {
        db::Connection cn;
        cn.Open(path(kSys));
        shell::YearOptions options;
        options.overwriteOldId = 2;
        return shell::CompanyCreation(cn, folder()).AddYear(1, QDate(2011, 4, 1), QDate(2012, 3, 31), options);
    };
    // A company with its second year, whose file holds a voucher the remade file lacks.
    const auto prepare = [this] {
        freshFolder(false);
        ASSERT_TRUE(create().ok());
        ASSERT_TRUE(addYear().ok());
        db::Connection t12;
        t12.Open(path(QStringLiteral("T12.sdb")));
        t12.Execute(QStringLiteral("insert into File1 (File1Id, NewId, OldId) values (77, 1, 2)"));
    };
    const QString vouchers = QStringLiteral("select count(*) from File1 where File1Id = 77");
    const auto expectOneFile = [&](const QStringList& before, bool remade) {
        EXPECT_EQ(files(), before);
        EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst where OldId = 2 and DbName = 'T12.sdb'")), 1);
        EXPECT_EQ(count(QStringLiteral("T12.sdb"), vouchers), remade ? 0 : 1);
    };

    prepare();
    const std::vector<Stop> steps = stepsOf(remake);
    bool placed = false;
    for (const Stop& step : steps) {
        SCOPED_TRACE(describe(step));
        prepare();
        const QStringList before = files();
        endAt(step, remake);
        recover();
        placed = placed || step.step == CreationStep::Placed;
        expectOneFile(before, placed);
    }
    EXPECT_TRUE(placed);

    prepare();
    const QStringList before = files();
    killAt({CreationStep::MovedAside, QStringLiteral("T12.sdb")}, remake);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("T12.sdb"))));
    const shell::RecoveryResult r = recover();
    EXPECT_EQ(r.outcome, shell::RecoveryOutcome::Undone);
    expectOneFile(before, false);
}

TEST_F(CreationRecoveryTest, StrayCopiesOfAnEarlierEndAreRemovedAndOtherFilesKept)
{
    for (const char* name : {"M3.sdb.new", "M3.sdb.new-journal", "T31.sdb.new2", "F3.sdb.old", "CompanyCreation.pending.tmp",
                             "Notes.sdb.txt", "M3.sdb-journal"}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const shell::RecoveryResult r = recover();
    EXPECT_EQ(r.outcome, shell::RecoveryOutcome::Nothing);
    QStringList removed = r.removed;
    removed.sort();
    EXPECT_EQ(removed, (QStringList{"CompanyCreation.pending.tmp", "F3.sdb.old", "M3.sdb.new", "M3.sdb.new-journal",
                                    "T31.sdb.new2"}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Notes.sdb.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("M3.sdb-journal"))));
}

TEST_F(CreationRecoveryTest, AnotherComputerCreatingIsLeftAlone)
{
    // The other computer holds the system database's write lock while it creates.
    db::Connection other;
    other.Open(path(kSys));
    db::Transaction creating(other);
    QFile copy(path(QStringLiteral("M1.sdb.new")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    EXPECT_EQ(recover().outcome, shell::RecoveryOutcome::Busy);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("M1.sdb.new"))));
}

TEST_F(CreationRecoveryTest, AnUnreadableRecordIsReportedByItsFileAtStart)
{
    QFile record(path(shell::CreationRecordName()));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("{ not a record");
    record.close();
    boxes.AnswerDefault();
    start();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(path(shell::CreationRecordName()))) << boxes.Last().text.toStdString();
    EXPECT_NE(selection(), nullptr);   // the start goes on
    EXPECT_TRUE(QFile::exists(path(shell::CreationRecordName())));
}
