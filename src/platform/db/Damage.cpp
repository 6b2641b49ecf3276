#include "platform/db/Damage.h"

#include "platform/db/CheckRecord.h"
#include "platform/sys/Clock.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <sqlite3.h>
#include <vector>

namespace db {

using namespace checkrecord;

namespace {

struct DamageRegistry {
    std::mutex mutex;
    std::set<QString> files;   // canonical paths
    DamageNotifier notify;
    std::atomic<int> count{0};
    // Files found sound in this session (by a check, or by the record of their last one, see
    // CheckRecord), by canonical path: a clean close records them.
    struct Vouch {
        qint64 checkedAt = 0;   // the time of the last whole check
        QByteArray identity;    // the file as it was then, or as the last clean close left it
        int ownCommits = 0;     // commits of this session's connections that wrote it since
        QByteArray checkedAs;   // the file as its last whole check found it, when known
    };
    std::map<QString, Vouch> vouched;
    std::atomic<int> vouchedCount{0};
    int checksRun = 0;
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

// Never destroyed: a connection held by a static object closes at exit, after this file's
// statics would be gone, and its close still looks here.
DamageRegistry& Registry()
{
    static DamageRegistry* r = new DamageRegistry;
    return *r;
}

BackgroundChecks& Background()
{
    Registry();   // made first, so that it outlives the threads
    static BackgroundChecks b;
    return b;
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

namespace {
void ForgetRecords(const QStringList& paths);
}

namespace {

void MarkDamagedTelling(const QString& path, const QString& finding, bool tell)
{
    DamageRegistry& r = Registry();
    DamageNotifier notify;
    {
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.files.insert(CanonicalPath(path)).second)
            return;
        ++r.count;
        if (r.vouched.erase(CanonicalPath(path)))
            --r.vouchedCount;
        notify = r.notify;
    }
    // The next opening checks it again, whatever it looks like then.
    ForgetRecords({path});
    if (notify && tell)
        notify(path, finding);
}

FileCheck RunCheck(const QString& path, int limitMs, const std::atomic<bool>* stop);

} // namespace

void MarkDamaged(const QString& path, const QString& finding)
{
    MarkDamagedTelling(path, finding, true);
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
    r.vouched.clear();
    r.vouchedCount = 0;
    r.checksRun = 0;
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
        const FileCheck c = RunCheck(f, 0, nullptr);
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

namespace {

FileCheck RunCheck(const QString& path, int limitMs, const std::atomic<bool>* stop)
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

} // namespace

FileCheck QuickCheck(const QString& path, int limitMs, const std::atomic<bool>* stop)
{
    const FileCheck c = RunCheck(path, limitMs, stop);
    if (c.damaged()) {
        // A file the session took for sound is marked damaged, without the notifier: whoever
        // asked says what it found. Any other file (one brought to be imported or restored, a
        // data file the session did not open) only leaves the record.
        bool vouched = false;
        {
            DamageRegistry& r = Registry();
            const std::lock_guard<std::mutex> lock(r.mutex);
            vouched = r.vouched.count(CanonicalPath(path)) > 0;
        }
        if (vouched)
            MarkDamagedTelling(path, c.finding, false);
        else
            ForgetRecords({path});
    }
    return c;
}

namespace {

// How long a whole check is trusted: a file is checked whole again a day after its last whole
// check whatever it looks like, for damage that leaves a file's size, times and header as they
// were (a page rotted on the medium, bytes written by another program whose change the
// session's own commits hide).
constexpr qint64 kRecordLifeSecs = 24 * 3600;

qint64 NowSecs()
{
    return sys::Now().toSecsSinceEpoch();
}

// Whether the file as it stands now is what the session's own commits made of it since it was
// vouched for: unchanged, or its change counter moved by no more than the commits of the
// session's connections that wrote it. Another program's commit meanwhile moves it further, a
// change by anything else without a commit changes the times of a file the session did not
// write.
bool OwnChangesExplain(const DamageRegistry::Vouch& v, const QByteArray& now)
{
    if (now == v.identity)
        return true;
    if (v.ownCommits <= 0)
        return false;
    const quint32 moved = ChangeCounter(now) - ChangeCounter(v.identity);
    return moved >= 1 && moved <= quint32(v.ownCommits);
}

// Takes the files out of their folders' records.
void ForgetRecords(const QStringList& paths)
{
    std::map<QString, QStringList> byFolder;
    for (const QString& p : paths) {
        const QString c = CanonicalPath(p);
        byFolder[FolderOf(c)] << QFileInfo(c).fileName();
    }
    const std::lock_guard<std::mutex> lock(RecordMutex());
    for (const auto& [folder, names] : byFolder) {
        if (!QFileInfo::exists(CheckRecord::PathIn(folder)))
            continue;
        CheckRecord r = CheckRecord::Read(folder);
        size_t erased = 0;
        for (const QString& n : names)
            erased += r.entries.erase(n);
        if (erased)
            r.Write(folder);
    }
}

void Vouch(const QString& canonical, const DamageRegistry::Vouch& v)
{
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.files.count(canonical))
        return;
    if (r.vouched.insert_or_assign(canonical, v).second)
        ++r.vouchedCount;
}

// The whole check's finding for the file's folder record, while the file stands as it was
// checked: written when the checks end (WriteChecks), a session that ends without a clean close
// (killed, a power cut) leaves it there, so the next opening of the file as it is checks it no
// more. A file the session changed meanwhile is left to its clean close.
void AddCheck(const QString& canonical, const DamageRegistry::Vouch& v, Closes& checks)
{
    if (v.identity.isEmpty() || HasJournal(canonical) || Identify(canonical).text != v.identity)
        return;
    {
        DamageRegistry& r = Registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (r.files.count(canonical))
            return;
    }
    checks[FolderOf(canonical)][QFileInfo(canonical).fileName()] = {v.checkedAt, v.identity, true};
}

// Marks a damaged file, vouches for a sound one (as it was before the check) and adds it to
// the checks to record; true when the check came to an end.
bool Note(const QString& path, DamageRegistry::Vouch before, const FileCheck& c, Closes& checks)
{
    if (c.damaged()) {
        MarkDamaged(path, c.finding);
        return true;
    }
    if (c.state != FileCheck::State::Sound)
        return false;
    before.checkedAs = before.identity;
    const QString canonical = CanonicalPath(path);
    Vouch(canonical, before);
    AddCheck(canonical, before, checks);
    return true;
}

// Checked in this session within the record's life and left as the check or a clean close
// found it.
bool VouchedAsItIs(const QString& canonical, qint64 now)
{
    DamageRegistry::Vouch v;
    {
        DamageRegistry& r = Registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.vouched.find(canonical);
        if (it == r.vouched.end())
            return false;
        v = it->second;
    }
    return now - v.checkedAt < kRecordLifeSecs && !v.identity.isEmpty() && !HasJournal(canonical) &&
           Identify(canonical).text == v.identity;
}

FileCheck CountedCheck(const QString& path, int limitMs, const std::atomic<bool>* stop)
{
    {
        DamageRegistry& r = Registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        ++r.checksRun;
    }
    return RunCheck(path, limitMs, stop);
}

// The files among paths whose record stands for them as they are now, with the time of their
// check. Every one of paths is taken out of the record (a session that ends without closing
// them cleanly leaves none), the standing ones vouched for in this session instead; but an
// entry of the file exactly as its whole check found it stays while it stands.
std::map<QString, DamageRegistry::Vouch> TakeRecords(const QStringList& paths)
{
    std::map<QString, QStringList> byFolder;
    for (const QString& p : paths) {
        const QString c = CanonicalPath(p);
        byFolder[FolderOf(c)] << c;
    }
    std::map<QString, DamageRegistry::Vouch> standing;
    const std::lock_guard<std::mutex> lock(RecordMutex());
    const qint64 now = NowSecs();
    for (const auto& [folder, files] : byFolder) {
        if (!QFileInfo::exists(CheckRecord::PathIn(folder)))
            continue;
        CheckRecord r = CheckRecord::Read(folder);
        size_t erased = 0;
        for (const QString& c : files) {
            const auto it = r.entries.find(QFileInfo(c).fileName());
            if (it == r.entries.end())
                continue;
            const CheckRecord::Entry e = it->second;
            if (now - e.checkedAt < kRecordLifeSecs && e.checkedAt <= now && !HasJournal(c) &&
                Identify(c).text == e.identity) {
                standing[c] = {e.checkedAt, e.identity, 0, e.asChecked ? e.identity : QByteArray()};
                if (e.asChecked)
                    continue;
            }
            r.entries.erase(it);
            ++erased;
        }
        if (erased)
            r.Write(folder);
    }
    return standing;
}

} // namespace

QString CheckRecordName()
{
    return QStringLiteral("CheckedFiles.lst");
}

int ChecksRunAtOpening()
{
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return r.checksRun;
}

bool AnyVouched()
{
    return Registry().vouchedCount.load() > 0;
}

namespace {

// A connection's files written by its open transaction, by schema name; each commit counts one
// for each of them. Rows of a table without rowid, and a table emptied whole, are not reported
// by the engine: such a commit goes uncounted and its file is checked again at the next opening.
struct OwnWrites {
    sqlite3* db = nullptr;
    std::vector<std::string> written;
    const char* last = nullptr;   // the schema of the previous row (the engine keeps the name)

    void Clear()
    {
        written.clear();
        last = nullptr;
    }

    static void OnRow(void* p, int, const char* schema, const char*, sqlite3_int64)
    {
        auto* w = static_cast<OwnWrites*>(p);
        if (!schema || schema == w->last)
            return;
        w->last = schema;
        if (std::find(w->written.begin(), w->written.end(), schema) == w->written.end())
            w->written.emplace_back(schema);
    }

    static int OnCommit(void* p)
    {
        auto* w = static_cast<OwnWrites*>(p);
        if (AnyVouched()) {
            for (const std::string& schema : w->written) {
                const char* file = sqlite3_db_filename(w->db, schema.c_str());
                if (!file || !*file)
                    continue;
                const QString c = CanonicalPath(QString::fromUtf8(file));
                DamageRegistry& r = Registry();
                const std::lock_guard<std::mutex> lock(r.mutex);
                if (const auto it = r.vouched.find(c); it != r.vouched.end())
                    ++it->second.ownCommits;
            }
        }
        w->Clear();
        return 0;
    }

    static void OnRollback(void* p) { static_cast<OwnWrites*>(p)->Clear(); }
};

} // namespace

void WatchOwnWrites(sqlite3* db)
{
    auto* w = new OwnWrites;
    w->db = db;
    delete static_cast<OwnWrites*>(sqlite3_update_hook(db, &OwnWrites::OnRow, w));
    sqlite3_commit_hook(db, &OwnWrites::OnCommit, w);
    sqlite3_rollback_hook(db, &OwnWrites::OnRollback, w);
}

void NoteOwnWrite(sqlite3* db, const char* schema)
{
    // The connection's counter is its update hook's argument: read by setting it again.
    void* p = sqlite3_update_hook(db, nullptr, nullptr);
    if (!p)
        return;
    sqlite3_update_hook(db, &OwnWrites::OnRow, p);
    auto* w = static_cast<OwnWrites*>(p);
    if (std::find(w->written.begin(), w->written.end(), schema) == w->written.end())
        w->written.emplace_back(schema);
}

void StopWatchingWrites(sqlite3* db)
{
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    delete static_cast<OwnWrites*>(sqlite3_update_hook(db, nullptr, nullptr));
}

void NoteCleanClose(const std::vector<QString>& files)
{
    if (!AnyVouched())
        return;
    DamageRegistry& r = Registry();
    Closes byFolder;
    for (const QString& f : files) {
        const QString c = CanonicalPath(f);
        {
            const std::lock_guard<std::mutex> lock(r.mutex);
            const auto it = r.vouched.find(c);
            if (it == r.vouched.end() || r.files.count(c))
                continue;
        }
        if (HasJournal(c))
            continue;
        const FileIdentity id = Identify(c);
        if (!id.valid() || HasJournal(c))
            continue;
        qint64 checkedAt = 0;
        bool asChecked = false;
        {
            const std::lock_guard<std::mutex> lock(r.mutex);
            const auto it = r.vouched.find(c);
            if (it == r.vouched.end() || r.files.count(c))
                continue;
            // Changed by another program while the session held it: no longer vouched for, so
            // the next opening checks it whole.
            if (!OwnChangesExplain(it->second, id.text)) {
                r.vouched.erase(it);
                --r.vouchedCount;
                continue;
            }
            it->second.identity = id.text;
            it->second.ownCommits = 0;
            checkedAt = it->second.checkedAt;
            asChecked = id.text == it->second.checkedAs;
        }
        byFolder[FolderOf(c)][QFileInfo(c).fileName()] = {checkedAt, id.text, asChecked};
    }
    WriteCloses(std::move(byFolder));
}

QStringList CheckAtOpening(const QStringList& paths, int limitMs, std::function<void(const QStringList&)> done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    QStringList present;
    for (const QString& path : paths)
        if (QFileInfo(path).isFile() && !IsDamaged(path))
            present << path;
    const std::map<QString, DamageRegistry::Vouch> standing = TakeRecords(present);
    const qint64 now = NowSecs();
    QStringList later;
    Closes checks;
    for (const QString& path : present) {
        const QString canonical = CanonicalPath(path);
        if (const auto it = standing.find(canonical); it != standing.end()) {
            Vouch(canonical, it->second);
            continue;
        }
        if (VouchedAsItIs(canonical, now))
            continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        FileCheck c;
        const DamageRegistry::Vouch before{now, Identify(canonical).text};
        if (left > 0) {
            c = CountedCheck(path, int(left), nullptr);
        } else {
            c.state = FileCheck::State::Unchecked;
            c.cut = true;
        }
        if (!Note(path, before, c, checks) && c.cut)
            later << path;
    }
    if (!checks.empty())
        WriteChecks(checks);
    if (later.isEmpty())
        return later;
    BackgroundChecks& b = Background();
    const std::lock_guard<std::mutex> lock(b.mutex);
    b.threads.emplace_back([later, done = std::move(done), &b] {
        for (const QString& path : later) {
            const DamageRegistry::Vouch before{NowSecs(), Identify(CanonicalPath(path)).text};
            const FileCheck c = CountedCheck(path, 0, &b.stop);
            if (c.cut)
                return;
            Closes checks;
            Note(path, before, c, checks);
            WriteChecks(checks);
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
