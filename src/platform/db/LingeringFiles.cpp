#include "platform/db/LingeringFiles.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace db {

namespace {

// The lingering files of each open connection (db/LingeringFiles.h), by schema name: Idle
// between transactions, Asked while a LingerRequest waits for its transaction, Kept through the
// transaction that asked for it.
enum class Linger { Idle, Asked, Kept };
struct LingeringFile {
    QString schema;
    Linger state = Linger::Idle;
};

std::mutex& LingerMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<const Connection*, std::vector<LingeringFile>>& LingeringOf()
{
    static std::unordered_map<const Connection*, std::vector<LingeringFile>> files;
    return files;
}

bool SameSchema(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace lingering {

void Forget(const Connection* cn, const QString* schema)
{
    const std::lock_guard lock(LingerMutex());
    auto it = LingeringOf().find(cn);
    if (it == LingeringOf().end())
        return;
    if (schema)
        std::erase_if(it->second, [&](const LingeringFile& f) { return SameSchema(f.schema, *schema); });
    if (!schema || it->second.empty())
        LingeringOf().erase(it);
}

namespace {

// The lingering files of the connection that `pick` takes; `next` gives each file's state after.
template <typename Pick, typename Next>
std::vector<QString> TakeLingering(const Connection* cn, Pick pick, Next next)
{
    std::vector<QString> names;
    const std::lock_guard lock(LingerMutex());
    auto it = LingeringOf().find(cn);
    if (it == LingeringOf().end())
        return names;
    for (LingeringFile& f : it->second) {
        if (pick(f.state))
            names.push_back(f.schema);
        f.state = next(f.state);
    }
    return names;
}

// Detaches the files; one that cannot go now (a recordset still reads it) stays and is tried
// again at the next transaction's begin and end. One no longer attached is only forgotten.
void DetachLingering(Connection& cn, const std::vector<QString>& names)
{
    for (const QString& name : names) {
        if (!cn.IsAttached(name.toUtf8().constData())) {
            Forget(&cn, &name);
            continue;
        }
        try {
            cn.Detach(name);
        } catch (const DbError&) {
        }
    }
}

// Every lingering file of the connection, after a rollback or a failed begin: a save that did
// not commit leaves nothing attached behind it.
void DetachAllLingering(Connection& cn)
{
    DetachLingering(cn, TakeLingering(&cn, [](Linger) { return true; }, [](Linger) { return Linger::Idle; }));
}

} // namespace

void BeforeBegin(Connection& cn)
{
    DetachLingering(cn, TakeLingering(
                            &cn, [](Linger l) { return l == Linger::Idle; },
                            [](Linger l) { return l == Linger::Asked ? Linger::Kept : l; }));
}

void AfterCommit(Connection& cn)
{
    DetachLingering(cn, TakeLingering(
                            &cn, [](Linger l) { return l == Linger::Idle; },
                            [](Linger l) { return l == Linger::Kept ? Linger::Idle : l; }));
}

void AfterRollback(Connection& cn)
{
    DetachAllLingering(cn);
}

} // namespace lingering


LingerRequest::LingerRequest(Connection& cn, const char* schema) : cn_(cn), schema_(QLatin1String(schema))
{
    const std::lock_guard lock(LingerMutex());
    std::vector<LingeringFile>& files = LingeringOf()[&cn];
    for (LingeringFile& f : files)
        if (SameSchema(f.schema, schema_)) {
            f.state = Linger::Asked;
            return;
        }
    files.push_back({schema_, Linger::Asked});
}

LingerRequest::~LingerRequest()
{
    // No transaction took the ask (the save's files could not be attached): it goes, and a name
    // that was never attached is forgotten.
    bool attachedNow = false;
    try {
        attachedNow = cn_.IsAttached(schema_.toUtf8().constData());
    } catch (...) {
    }
    const std::lock_guard lock(LingerMutex());
    auto it = LingeringOf().find(&cn_);
    if (it == LingeringOf().end())
        return;
    for (LingeringFile& f : it->second)
        if (SameSchema(f.schema, schema_) && f.state == Linger::Asked)
            f.state = Linger::Idle;
    if (!attachedNow)
        std::erase_if(it->second, [&](const LingeringFile& f) { return SameSchema(f.schema, schema_); });
    if (it->second.empty())
        LingeringOf().erase(it);
}

bool Lingers(const Connection& cn, const QString& schema)
{
    const std::lock_guard lock(LingerMutex());
    auto it = LingeringOf().find(&cn);
    return it != LingeringOf().end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](const LingeringFile& f) { return SameSchema(f.schema, schema); });
}

} // namespace db
