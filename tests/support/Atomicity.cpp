#include "support/Atomicity.h"

#include "lib/AppState.h"
#include "platform/sys/Clock.h"
#include "schema/Schema.h"
#include "support/CommitKill.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "support/FileContents.h"
#include "support/FolderCache.h"
#include "support/StatementProbe.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <list>
#include <malloc.h>
#include <map>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A run that takes longer than this has hung (a lock never given up, a stop never reached).
constexpr auto kRunLimit = std::chrono::seconds(240);
// Room for a failure's text in a run's report.
constexpr int kMessageLimit = 1500;

// What a run found, sent from its process to the test's.
struct Report {
    int tag = 0;               // the run's own result (which state a kill left, ...)
    QStringList failures;
    QByteArray data;           // anything else the run hands back
};

QByteArray Serialize(const Report& r)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(r.tag) << r.failures << r.data;
    return out;
}

std::optional<Report> Deserialize(const QByteArray& in)
{
    QDataStream s(in);
    Report r;
    qint32 tag = 0;
    s >> tag >> r.failures >> r.data;
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    r.tag = tag;
    return r;
}

QByteArray Serialize(const std::vector<SaveOutcome>& outcomes)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(outcomes.size());
    for (const SaveOutcome& o : outcomes)
        s << o.saved << qint64(o.key) << o.title << o.text << qint32(o.icon);
    return out;
}

std::vector<SaveOutcome> DeserializeOutcomes(const QByteArray& in)
{
    QDataStream s(in);
    qint32 n = 0;
    s >> n;
    std::vector<SaveOutcome> outcomes;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        SaveOutcome o;
        qint64 key = 0;
        qint32 icon = 0;
        s >> o.saved >> key >> o.title >> o.text >> icon;
        o.key = key;
        o.icon = icon;
        outcomes.push_back(o);
    }
    return outcomes;
}

bool WriteAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The failures among GoogleTest's results.
QStringList Failures(const ::testing::TestPartResultArray& parts)
{
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) {
        const ::testing::TestPartResult& part = parts.GetTestPartResult(i);
        if (part.failed())
            out << QStringLiteral("%1:%2: %3")
                       .arg(QString::fromUtf8(part.file_name() ? part.file_name() : "?"))
                       .arg(part.line_number())
                       .arg(QString::fromUtf8(part.message()).left(kMessageLimit));
    }
    return out;
}

bool ReadAll(int fd, void* into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(into) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Runs, each of a key, in a few worker processes forked from the test's process, `limit` at
// once. A worker takes one run after another (the memory it has touched stays its own, so a
// run costs no more than in the test's process); the body starts each run from the program
// state it needs. Each run's report goes to done(key, report) as it ends, in the test's
// process. A worker that dies or hangs in a run is reported and replaced.
class Runs {
public:
    using Body = std::function<void(int key, Report&)>;
    using Done = std::function<void(int key, const Report&)>;
    Runs(int limit, Body body, Done done) : limit_(std::max(1, limit)), body_(std::move(body)), done_(std::move(done))
    {
    }
    ~Runs()
    {
        for (Worker& w : workers_)
            Stop(w, true);
    }

    void Start(int key)
    {
        Worker* idle = nullptr;
        while (!idle) {
            for (Worker& w : workers_)
                if (w.key < 0) {
                    idle = &w;
                    break;
                }
            if (!idle && int(workers_.size()) < limit_)
                idle = &Fork();
            if (!idle)
                WaitOne();
        }
        const qint32 k = key;
        if (!WriteAll(idle->tasks, QByteArray(reinterpret_cast<const char*>(&k), sizeof k)))
            throw std::runtime_error("a worker cannot be given its run");
        idle->key = key;
        idle->started = std::chrono::steady_clock::now();
        idle->out.clear();
    }
    // Waits for every run started.
    void Finish()
    {
        while (std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.key >= 0; }))
            WaitOne();
        for (Worker& w : workers_)
            Stop(w, false);
        workers_.clear();
    }

private:
    struct Worker {
        pid_t pid = -1;
        int tasks = -1;     // the runs' keys, to the worker
        int reports = -1;   // the reports, from it
        int key = -1;       // the run it is on, -1 when idle
        QByteArray out;
        std::chrono::steady_clock::time_point started;
    };

    Worker& Fork()
    {
        int tasks[2], reports[2];
        if (::pipe(tasks) != 0 || ::pipe(reports) != 0)
            throw std::runtime_error("pipe failed");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0) {
            ::close(tasks[1]);
            ::close(reports[0]);
            for (Worker& w : workers_) {
                ::close(w.tasks);
                ::close(w.reports);
            }
            Serve(tasks[0], reports[1]);
        }
        ::close(tasks[0]);
        ::close(reports[1]);
        Worker w;
        w.pid = pid;
        w.tasks = tasks[1];
        w.reports = reports[0];
        workers_.push_back(w);
        return workers_.back();
    }

    // The worker's loop: a key in, the run's report out, until the test closes its pipe.
    [[noreturn]] void Serve(int tasks, int reports)
    {
        // The worker's memory stays with it (handing it back costs more than it saves).
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        qint32 key = 0;
        while (ReadAll(tasks, &key, sizeof key)) {
            Report report;
            // The run's failures go to its report, not to the test's (copied) results.
            ::testing::TestPartResultArray parts;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
                try {
                    body_(key, report);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "threw: " << e.what();
                } catch (...) {
                    ADD_FAILURE() << "threw an unknown exception";
                }
            }
            report.failures = Failures(parts);
            const QByteArray data = Serialize(report);
            const qint32 size = qint32(data.size());
            if (!WriteAll(reports, QByteArray(reinterpret_cast<const char*>(&size), sizeof size) + data))
                break;
        }
        _exit(0);
    }

    void Stop(Worker& w, bool kill)
    {
        if (w.pid < 0)
            return;
        ::close(w.tasks);
        if (kill)
            ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        ::close(w.reports);
        w.pid = -1;
    }

    void WaitOne()
    {
        std::vector<pollfd> fds;
        for (const Worker& w : workers_)
            if (w.key >= 0)
                fds.push_back({w.reports, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), 1000) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        for (const pollfd& p : fds) {
            auto it = std::find_if(workers_.begin(), workers_.end(), [&](const Worker& w) { return w.reports == p.fd; });
            Worker& w = *it;
            bool gone = false;
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[65536];
                const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                if (n > 0)
                    w.out.append(buffer, n);
                else if (n == 0 || errno != EINTR)
                    gone = true;
            }
            qint32 size = -1;
            if (w.out.size() >= qsizetype(sizeof size))
                std::memcpy(&size, w.out.constData(), sizeof size);
            if (size >= 0 && w.out.size() >= qsizetype(sizeof size) + size) {
                const int key = w.key;
                std::optional<Report> report = Deserialize(w.out.mid(sizeof size, size));
                w.key = -1;
                if (!report) {
                    report = Report();
                    report->failures << QStringLiteral("the run's report could not be read");
                }
                done_(key, *report);
                continue;
            }
            const bool late = std::chrono::steady_clock::now() - w.started > kRunLimit;
            if (!gone && !late)
                continue;
            const int key = w.key;
            Stop(w, true);
            workers_.erase(it);
            Report report;
            report.failures << (late ? QStringLiteral("the run did not end and was stopped")
                                     : QStringLiteral("the run's process ended in the run"));
            done_(key, report);
        }
    }

    int limit_;
    Body body_;
    Done done_;
    std::list<Worker> workers_;
};

void ReportFailures(const QString& run, const Report& report)
{
    for (const QString& f : report.failures)
        ADD_FAILURE() << run.toStdString() << ": " << f.toStdString();
}

// Where two contents first differ, for a failure's text.
std::string Difference(const QStringList& now, const QStringList& expected, const QStringList& files)
{
    for (int i = 0; i < std::max(now.size(), expected.size()); ++i) {
        const QString a = now.value(i), b = expected.value(i);
        if (a == b)
            continue;
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 120);
        return QStringLiteral("%1 differs at %2:\n  now:      ...%3\n  expected: ...%4")
            .arg(QFileInfo(files.value(i)).fileName())
            .arg(at)
            .arg(a.mid(from, 240), b.mid(from, 240))
            .toStdString();
    }
    return {};
}

QStringList JournalsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// The program's connections that were open when the harness began, with their files and the
// program state's paths.
struct ProgramConnections {
    struct Opened {
        db::Connection* cn;
        QString path;
        std::vector<std::pair<QString, QString>> attached;   // schema, file (the master file of the year)
    };
    std::vector<Opened> open;
    QString home;                 // the program folder
    std::vector<QString> paths;   // the state's paths, in the order of Paths()

    static std::vector<db::Connection*> All()
    {
        lib::AppState& s = App::state();
        return {&s.cnSystem, &s.cnDatSet, &s.cnSrvInfo, &s.cnMaster, &s.cnYear,
                &s.cnFormat, &s.cnSetting, &s.cnSecurity, &s.cnDataWork, &s.cnStkLog};
    }
    static std::vector<QString*> Paths()
    {
        lib::AppState& s = App::state();
        return {&s.strAppPath,    &s.strSystemPath, &s.strDataWorkPath, &s.strSettingsMdb,
                &s.strDatSetPath, &s.strStkLogPath, &s.strMasterPath,   &s.strYearPath,
                &s.strFormatPath, &s.strSettingPath, &s.strSecurityPath};
    }
    // Closes what a run's process has open. A run's files are thrown away, so the connections
    // are first made read-only: closing them then analyses nothing.
    static void CloseAll()
    {
        for (db::Connection* cn : All())
            if (cn->IsOpen()) {
                sqlite3_exec(cn->handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
                cn->Close();
            }
    }
    // Notes the open connections and the state's paths, and closes the connections.
    void Close()
    {
        home = App::state().strAppPath;
        for (const QString* p : Paths())
            paths.push_back(*p);
        for (db::Connection* cn : All())
            if (cn->IsOpen()) {
                Opened o{cn, cn->Path(), {}};
                for (auto rs = cn->OpenRecordset(QStringLiteral("select name, file from pragma_database_list where "
                                                                "name not in ('main', 'temp') order by seq"));
                     !rs.EOF_(); rs.MoveNext())
                    o.attached.emplace_back(rs[0].toString(), rs[1].toString());
                open.push_back(std::move(o));
                cn->Close();
            }
    }
    // Opens a connection again with the files it had attached.
    static void OpenAs(const Opened& o, const std::function<QString(const QString&)>& moved)
    {
        o.cn->Open(moved(o.path));
        for (const auto& [schema, file] : o.attached)
            o.cn->Attach(schema, moved(file));
    }
    // Opens them again as they were.
    void Reopen() const
    {
        const std::vector<QString*> now = Paths();
        for (std::size_t i = 0; i < now.size(); ++i)
            *now[i] = paths[i];
        qputenv("TARVELO_HOME", home.toUtf8());
        for (const Opened& o : open)
            OpenAs(o, [](const QString& path) { return path; });
    }
    // Opens them again (closing what this process has open) with the program folder's files
    // taken from `folder`, the state's paths following.
    void OpenIn(const QString& folder) const
    {
        CloseAll();
        const auto moved = [&](const QString& path) {
            return QFileInfo(path).absolutePath() == home ? folder + QLatin1Char('/') + QFileInfo(path).fileName()
                                                          : path;
        };
        const std::vector<QString*> now = Paths();
        for (std::size_t i = 0; i < now.size(); ++i)
            *now[i] = moved(paths[i]);
        App::state().strAppPath = folder;
        qputenv("TARVELO_HOME", folder.toUtf8());
        for (const Opened& o : open)
            OpenAs(o, moved);
    }
};

void Stopped(int fd)
{
    const char reached = 1;
    if (::write(fd, &reached, 1) == 1)
        for (;;)
            ::pause();
    _exit(5);
}

void OpenCompanyIn(const QString& folder)
{
    lib::AppState& s = App::state();
    ProgramConnections::CloseAll();
    qputenv("TARVELO_HOME", folder.toUtf8());
    shell::InitConstants();
    s.cnSystem.Open(s.strSystemPath);
    const QString error = shell::OpenCompanyYearJet();
    if (!error.isEmpty())
        throw std::runtime_error("the company could not be opened: " + error.toStdString());
}

int InChild(const QString& folder, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 3;
        try {
            OpenCompanyIn(folder);
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

bool KilledAfterStatement(const QString& folder, int k, const std::function<void()>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("no pipe to the killed process");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        try {
            OpenCompanyIn(folder);
            StatementProbe probe;
            probe.stopAfter = k;
            probe.pipeFd = pipe[1];
            probe.Install(App::state().cnYear.handle());
            work();
        } catch (...) {
            _exit(4);
        }
        const char passed = 2;
        if (::write(pipe[1], &passed, 1) == 1)
            for (;;)
                ::pause();
        _exit(4);
    }
    ::close(pipe[1]);
    char reached = 0;
    const bool got = ::read(pipe[0], &reached, 1) == 1;
    ::close(pipe[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!got)
        throw std::runtime_error("the killed process ended without saying where it stood");
    return reached != 2;
}

struct Atomicity::Impl {
    AtomicSave save;
    ProgramConnections connections;
    QTemporaryDir work;        // the prepared state and the runs' folders
    QString prepared;
    std::optional<QStringList> before, after;
    int statements = 0;        // of the reference save

    QString RunFolder(const QString& name) const { return work.path() + QLatin1Char('/') + name; }

    // The files the save writes, in a folder.
    QStringList FilesOf(const QString& folder) const
    {
        QStringList out;
        for (const QString& f : save.files)
            out << folder + QLatin1Char('/') + QFileInfo(f).fileName();
        return out;
    }
    QStringList Contents(const QString& folder) const
    {
        QStringList all;
        for (const QString& f : FilesOf(folder))
            all << FileContents(f, save.skipColumns);
        return all;
    }
    // True when the files the save writes are, byte for byte, the prepared ones, with no
    // journal beside them (then they hold what Before() says, and are whole).
    bool Unchanged(const QString& folder) const
    {
        for (const QString& name : save.files) {
            const QString n = QFileInfo(name).fileName();
            QFile a(folder + QLatin1Char('/') + n), b(prepared + QLatin1Char('/') + n);
            if (QFileInfo::exists(a.fileName() + QStringLiteral("-journal")) || !a.open(QIODevice::ReadOnly) ||
                !b.open(QIODevice::ReadOnly) || a.size() != b.size() || a.readAll() != b.readAll())
                return false;
        }
        return true;
    }
    db::Connection& Connection() const { return save.connection ? save.connection() : App::state().cnYear; }

    // A run's own copy of the prepared files (a folder left by an earlier run of that name is
    // emptied first).
    QString CopyRun(const QString& name) const
    {
        const QString folder = RunFolder(name);
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot make " + folder.toStdString());
        CopyFiles(prepared, folder, FilesIn(prepared));
        return folder;
    }
    // In a run's process: the program's connections opened on a copy of the prepared files.
    QString OpenRun(const QString& name) const
    {
        const QString folder = CopyRun(name);
        connections.OpenIn(folder);
        return folder;
    }

    void ExpectContents(const QStringList& now, const QStringList& expected, const char* what) const
    {
        EXPECT_TRUE(now == expected) << what << ": " << Difference(now, expected, save.files);
    }

    // The reference save, run once: the prepared files, and the files after a save of the
    // document, with the number of its statements.
    void Reference()
    {
        if (after)
            return;
        Runs runs(
            1,
            [this](int, Report& report) {
                OpenRun(QStringLiteral("reference"));
                const auto run = save.document();
                StatementProbe probe;
                probe.Install(Connection().handle());
                const SaveOutcome saved = run();
                StatementProbe::Remove(Connection().handle());
                ASSERT_TRUE(saved.saved) << saved.title.toStdString() << ": " << saved.text.toStdString();
                report.tag = probe.count;
            },
            [this](int, const Report& r) {
                ReportFailures(QStringLiteral("the reference save"), r);
                statements = r.tag;
            });
        runs.Start(0);
        runs.Finish();
        const QString copy = CopyRun(QStringLiteral("before"));
        before = Contents(copy);
        after = Contents(RunFolder(QStringLiteral("reference")));
        QDir(copy).removeRecursively();
        QDir(RunFolder(QStringLiteral("reference"))).removeRecursively();
        EXPECT_GT(statements, 0) << "the reference save ran no statement";
        EXPECT_NE(*before, *after) << "the reference save changed no file";
        for (const QString& f : *after)
            EXPECT_TRUE(f.endsWith(QStringLiteral(" ok"))) << "the reference save left a broken file";
    }
};

Atomicity::Atomicity(AtomicSave save) : d_(std::make_unique<Impl>())
{
    // Every run saves on the day the reference save did: a save stamps the machine's date on
    // some rows (the over-issue log's EntryDate), and runs that go on past midnight would
    // otherwise differ from the reference in that stamp alone. The test's reset puts the
    // machine's clock back.
    sys::SetToday(sys::Today());
    d_->save = std::move(save);
    if (!d_->work.isValid())
        throw std::runtime_error("cannot make a folder for the runs");
    d_->connections.Close();
    // Freed memory goes back to the system, so the runs' processes do not copy it.
    malloc_trim(0);
    // Every file of the program folder: the program opens the company from a run's copy.
    const QString home = d_->connections.home;
    const QStringList names = FilesIn(home);
    d_->prepared = d_->RunFolder(QStringLiteral("prepared"));
    QDir().mkpath(d_->prepared);
    CopyFiles(home, d_->prepared, names);
}

Atomicity::~Atomicity()
{
    try {
        d_->connections.Reopen();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the program's files could not be opened again: " << e.what();
    }
}

const QStringList& Atomicity::Before()
{
    d_->Reference();
    return *d_->before;
}

const QStringList& Atomicity::After()
{
    d_->Reference();
    return *d_->after;
}

int Atomicity::FailEachStatement()
{
    Impl& d = *d_;
    d.Reference();
    if (::testing::Test::HasFailure())
        return 0;
    Runs runs(
        d.save.inFlight,
        [&d](int k, Report&) {
            const QString folder = d.OpenRun(QStringLiteral("run%1").arg(getpid()));
            const auto run = d.save.document();
            db::Connection& cn = d.Connection();
            StatementProbe probe;
            probe.failAt = k;
            probe.Install(cn.handle());
            const SaveOutcome failed = run();
            StatementProbe::Remove(cn.handle());
            ASSERT_TRUE(probe.fired) << "the save ran fewer statements than the reference save";
            if (failed.saved) {
                // A statement after the commit: the document is saved whole.
                d.ExpectContents(d.Contents(folder), *d.after, "saved after a failure past the commit");
                return;
            }
            EXPECT_TRUE(d.save.titles.contains(failed.title))
                << "the box " << failed.title.toStdString() << ": " << failed.text.toStdString();
            EXPECT_FALSE(cn.InTransaction());
            if (!d.Unchanged(folder))
                d.ExpectContents(d.Contents(folder), *d.before, "after the failure");
            const SaveOutcome again = run();
            ASSERT_TRUE(again.saved) << "saved again: " << again.title.toStdString() << ": "
                                     << again.text.toStdString();
            d.ExpectContents(d.Contents(folder), *d.after, "saved again");
        },
        [](int k, const Report& r) { ReportFailures(QStringLiteral("failure at statement %1").arg(k), r); });
    for (int k = 1; k <= d.statements; ++k)
        runs.Start(k);
    runs.Finish();
    return d.statements;
}

KillCounts Atomicity::KillAfterEachStatement()
{
    Stopper afterStatement;
    afterStatement.beforeSave = [this](int k, int fd) -> std::shared_ptr<void> {
        auto probe = std::make_shared<StatementProbe>();
        probe->stopAfter = k;
        probe->pipeFd = fd;
        probe->Install(d_->Connection().handle());
        return probe;
    };
    return KillAt(afterStatement);
}

CommitKills Atomicity::KillInsideCommit()
{
    // The CommitKill is made before the run's files are opened, so their connections go through
    // it, and armed in the saving process, which keeps it.
    const auto stopAt = [](CommitKill::Point point) {
        auto made = std::make_shared<CommitKill*>(nullptr);
        Stopper s;
        s.beforeOpen = [made](int, int, const QString& folder) -> std::shared_ptr<void> {
            auto kill = std::make_shared<CommitKill>(folder);
            *made = kill.get();
            return kill;
        };
        s.beforeSave = [made, point](int n, int fd) -> std::shared_ptr<void> {
            (*made)->Arm(point, n, [fd] { Stopped(fd); });
            return nullptr;
        };
        return s;
    };
    CommitKills kills;
    kills.syncs = KillAt(stopAt(CommitKill::Sync));
    kills.superJournal = KillAt(stopAt(CommitKill::SuperJournalDelete));
    kills.journals = KillAt(stopAt(CommitKill::JournalDelete));
    return kills;
}

KillCounts Atomicity::KillAt(const Stopper& stopper)
{
    Impl& d = *d_;
    d.Reference();
    KillCounts counts;
    if (::testing::Test::HasFailure())
        return counts;
    // Tags of a run's report.
    constexpr int kWhole = 1, kNone = 2, kPassed = 4;
    constexpr int kNoStop = 100000;
    int passed = kNoStop;            // the first stop the save never reached
    std::map<int, int> tags;         // of each run, by its stop
    Runs runs(
        d.save.inFlight,
        [&d, &stopper](int n, Report& report) {
            // The files are opened and the document made here; the saving process, forked from
            // this one with nothing locked, uses them and stops (or passes every stop).
            ProgramConnections::CloseAll();
            const QString folder = d.CopyRun(QStringLiteral("run%1").arg(getpid()));
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            std::shared_ptr<void> shim = stopper.beforeOpen ? stopper.beforeOpen(n, fds[1], folder) : nullptr;
            d.connections.OpenIn(folder);
            const auto run = d.save.document();
            std::fflush(nullptr);
            const pid_t saver = ::fork();
            ASSERT_GE(saver, 0);
            if (saver == 0) {
                ::close(fds[0]);
                try {
                    const std::shared_ptr<void> stop = stopper.beforeSave ? stopper.beforeSave(n, fds[1]) : nullptr;
                    run();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "saving process: %s\n", e.what());
                    _exit(3);
                }
                const char passedAll = 2;
                if (::write(fds[1], &passedAll, 1) == 1)
                    for (;;)
                        ::pause();
                _exit(4);
            }
            shim.reset();
            ::close(fds[1]);
            char reached = 0;
            const bool got = ReadAll(fds[0], &reached, 1);
            ::close(fds[0]);
            ::kill(saver, SIGKILL);
            int status = 0;
            ::waitpid(saver, &status, 0);
            ASSERT_TRUE(got) << "the saving process ended before its stop (status " << status << ")";
            if (reached == 2)
                report.tag |= kPassed;
            // The program opens the folder again, as at the next start.
            OpenCompanyIn(folder);
            // The running balances the year file keeps agree with its movements.
            EXPECT_TRUE(schema::CompareKeptTables(App::state().cnYear, QStringLiteral("QNDATF.MDB")).empty())
                << "the year's batch balances differ from its movements";
            if (d.save.noJournalsAfterKill) {
                EXPECT_EQ(JournalsIn(folder), QStringList());
            }
            if (d.Unchanged(folder)) {
                report.tag |= kNone;
                return;
            }
            const QStringList now = d.Contents(folder);
            for (int i = 0; i < now.size(); ++i)
                EXPECT_TRUE(now[i].endsWith(QStringLiteral(" ok")))
                    << QFileInfo(d.save.files[i]).fileName().toStdString() << ": " << now[i].right(200).toStdString();
            if (now == *d.after)
                report.tag |= kWhole;
            else if (now == *d.before)
                report.tag |= kNone;
            else
                ADD_FAILURE() << "neither the whole document nor none: " << Difference(now, *d.before, d.save.files);
        },
        [&](int n, const Report& r) {
            ReportFailures(QStringLiteral("killed at stop %1").arg(n), r);
            tags[n] = r.tag;
            if (r.tag & kPassed)
                passed = std::min(passed, n);
        });
    for (int n = 1; n < passed; ++n)
        runs.Start(n);
    runs.Finish();
    // Runs started beyond the first that passed every stop passed them too: not counted.
    for (const auto& [n, tag] : tags)
        if (n <= passed) {
            ++counts.runs;
            counts.whole += (tag & kWhole) ? 1 : 0;
            counts.none += (tag & kNone) ? 1 : 0;
        }
    EXPECT_LT(passed, kNoStop) << "the save never passed every stop";
    return counts;
}

std::vector<std::vector<SaveOutcome>> ConcurrentWriters(int writers, int count,
                                                        const std::function<SaveOutcome(int, int)>& save,
                                                        const std::function<void(int, int, const SaveOutcome&)>& check)
{
    ProgramConnections connections;
    connections.Close();
    // The writers start together once the test closes this pipe.
    int gate[2];
    if (::pipe(gate) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::vector<SaveOutcome>> outcomes(std::size_t(std::max(0, writers)));
    {
        Runs runs(
            writers,
            [&](int w, Report& report) {
                ::close(gate[1]);
                connections.Reopen();
                char none;
                while (::read(gate[0], &none, 1) < 0 && errno == EINTR) {
                }
                std::vector<SaveOutcome> mine;
                for (int i = 0; i < count; ++i)
                    mine.push_back(save(w, i));
                report.data = Serialize(mine);
            },
            [&](int w, const Report& r) {
                ReportFailures(QStringLiteral("writer %1").arg(w), r);
                outcomes[std::size_t(w)] = DeserializeOutcomes(r.data);
            });
        for (int w = 0; w < writers; ++w)
            runs.Start(w);
        ::close(gate[0]);
        ::close(gate[1]);
        runs.Finish();
    }
    connections.Reopen();
    for (int w = 0; w < writers; ++w) {
        EXPECT_EQ(int(outcomes[std::size_t(w)].size()), count) << "writer " << w;
        if (check)
            for (std::size_t i = 0; i < outcomes[std::size_t(w)].size(); ++i)
                check(w, int(i), outcomes[std::size_t(w)][i]);
    }
    return outcomes;
}

} // namespace testsupport
