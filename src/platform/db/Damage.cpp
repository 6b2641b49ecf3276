#include "platform/db/Damage.h"

#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

struct DamageRegistry {
    std::mutex mutex;
    std::set<QString> files;   // canonical paths
    DamageNotifier notify;
    std::atomic<int> count{0};
};

DamageRegistry& Registry()
{
    static DamageRegistry r;
    return r;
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
    DamageRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.files.clear();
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

FileCheck QuickCheck(const QString& path)
{
    using State = FileCheck::State;
    if (!QFileInfo(path).isFile())
        return {State::Unchecked, QStringLiteral("the file is missing")};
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
        sqlite3_busy_timeout(db, kCheckWaitMs);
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
    return c;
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
