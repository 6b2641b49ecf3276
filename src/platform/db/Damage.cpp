#include "platform/db/Damage.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

struct DamageRegistry {
    std::mutex mutex;
    std::set<QString> files;   // canonical paths
    DamageNotifier notify;
    std::atomic<int> count{0};
    std::set<QString> checked;   // files checked at opening, by CheckedKey
};

// The checks at opening that run on threads of their own.
struct BackgroundChecks {
    std::mutex mutex;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};

    ~BackgroundChecks() { Stop(); }
    void Stop()
    {
        stop = true;
        Join();
        stop = false;
    }
    void Join()
    {
        std::vector<std::thread> running;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            running.swap(threads);
        }
        for (std::thread& t : running)
            t.join();
    }
};

DamageRegistry& Registry()
{
    static DamageRegistry r;
    return r;
}

BackgroundChecks& Background()
{
    Registry();   // made first, so that it outlives the threads
    static BackgroundChecks b;
    return b;
}

QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}


// How long a check waits for another computer's commit to let the file be read.
constexpr int kCheckWaitMs = 2000;

} // namespace

bool IsDamageCode(int sqliteCode)
{
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SetDamageNotifier(DamageNotifier notify)
{
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.notify = std::move(notify);
}

void MarkDamaged(const QString& path, const QString& finding)
{
    DamageRegistry& r = Registry();
    DamageNotifier notify;
    {
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.files.insert(CanonicalPath(path)).second)
            return;
        ++r.count;
        notify = r.notify;
    }
    if (notify)
        notify(path, finding);
}

bool IsDamaged(const QString& path)
{
    DamageRegistry& r = Registry();
    if (r.count.load() == 0)
        return false;
    const std::lock_guard<std::mutex> lock(r.mutex);
    return r.files.count(CanonicalPath(path)) > 0;
}

QStringList DamagedFiles()
{
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return QStringList(r.files.begin(), r.files.end());
}

void ForgetDamage()
{
    StopBackgroundChecks();
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.files.clear();
    r.checked.clear();
    r.count = 0;
}

void NoteDamage(sqlite3* db, const QString& finding)
{
    const std::vector<QString> files = FilesOf(db);
    if (files.size() == 1) {
        MarkDamaged(files.front(), finding);
        return;
    }
    // A file known damaged already explains the report.
    for (const QString& f : files)
        if (IsDamaged(f))
            return;
    for (const QString& f : files) {
        const FileCheck c = QuickCheck(f);
        if (c.damaged())
            MarkDamaged(f, c.finding.isEmpty() ? finding : c.finding);
    }
}

DbError DamagedFileError(const QString& path)
{
    return DbError(ErrNo::Busy,
                   QStringLiteral("The data file %1 is damaged: nothing more is written to it in this session.").arg(path),
                   SQLITE_CORRUPT);
}

QString DamagedFileOf(sqlite3* db)
{
    if (Registry().count.load() == 0)
        return QString();
    for (const QString& f : FilesOf(db))
        if (IsDamaged(f))
            return f;
    return QString();
}

void RequireUndamaged(sqlite3* db)
{
    const QString damaged = DamagedFileOf(db);
    if (!damaged.isEmpty())
        throw DamagedFileError(damaged);
}

namespace {

// Ends a check past its time or once told to stop: the engine's progress handler returns
// non-zero and the statement ends with SQLITE_INTERRUPT.
struct CheckLimit {
    std::chrono::steady_clock::time_point until;
    bool timed = false;
    const std::atomic<bool>* stop = nullptr;
    bool cut = false;

    static int Handler(void* p)
    {
        auto* l = static_cast<CheckLimit*>(p);
        if ((l->stop && l->stop->load()) || (l->timed && std::chrono::steady_clock::now() >= l->until))
            l->cut = true;
        return l->cut ? 1 : 0;
    }
};

} // namespace

FileCheck QuickCheck(const QString& path, int limitMs, const std::atomic<bool>* stop)
{
    using State = FileCheck::State;
    if (!QFileInfo(path).isFile())
        return {State::Unchecked, QStringLiteral("the file is missing")};
    CheckLimit limit;
    limit.timed = limitMs > 0;
    limit.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    limit.stop = stop;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    FileCheck c;
    auto failed = [&](int rc) {
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        c.state = IsDamageCode(ext) || IsDamageCode(rc) ? State::Damaged : State::Unchecked;
        c.finding = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    };
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, limit.timed ? std::min(kCheckWaitMs, limitMs) : kCheckWaitMs);
        if (limit.timed || stop)
            sqlite3_progress_handler(db, 1000, &CheckLimit::Handler, &limit);
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const QString result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (result.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
                c.state = State::Damaged;
                c.finding = result;
            }
        } else {
            failed(rc);
        }
    } else {
        failed(rc);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    if (limit.cut) {
        c.state = State::Unchecked;
        c.cut = true;
        c.finding = QStringLiteral("the check was not finished");
    }
    return c;
}

namespace {

// A file as checked: its path, size and time of change. A file changed since is checked again.
QString CheckedKey(const QString& path)
{
    const QFileInfo info(path);
    return CanonicalPath(path) + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

// Marks a damaged file, remembers a sound one; true when the check came to an end.
bool Note(const QString& path, const QString& key, const FileCheck& c)
{
    if (c.damaged()) {
        MarkDamaged(path, c.finding);
        return true;
    }
    if (c.state != FileCheck::State::Sound)
        return false;
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.checked.insert(key);
    return true;
}

} // namespace

QStringList CheckAtOpening(const QStringList& paths, int limitMs, std::function<void(const QStringList&)> done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    QStringList later;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile() || IsDamaged(path))
            continue;
        const QString key = CheckedKey(path);
        {
            DamageRegistry& r = Registry();
            const std::lock_guard<std::mutex> lock(r.mutex);
            if (r.checked.count(key))
                continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        FileCheck c;
        if (left > 0) {
            c = QuickCheck(path, int(left));
        } else {
            c.state = FileCheck::State::Unchecked;
            c.cut = true;
        }
        if (!Note(path, key, c) && c.cut)
            later << path;
    }
    if (later.isEmpty())
        return later;
    BackgroundChecks& b = Background();
    const std::lock_guard<std::mutex> lock(b.mutex);
    b.threads.emplace_back([later, done = std::move(done), &b] {
        for (const QString& path : later) {
            const QString key = CheckedKey(path);
            const FileCheck c = QuickCheck(path, 0, &b.stop);
            if (c.cut)
                return;
            Note(path, key, c);
        }
        if (done)
            done(later);
    });
    return later;
}

void WaitForBackgroundChecks()
{
    Background().Join();
}

void StopBackgroundChecks()
{
    Background().Stop();
}

std::vector<QString> FilesOf(sqlite3* db)
{
    std::vector<QString> out;
    // Schema 0 is the connection's own file, 1 the temporary one, then the attached files.
    for (int i = 0; db; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema)
            break;
        const char* file = i == 1 ? nullptr : sqlite3_db_filename(db, schema);
        if (file && *file)
            out.push_back(QString::fromUtf8(file));
    }
    return out;
}

} // namespace db
