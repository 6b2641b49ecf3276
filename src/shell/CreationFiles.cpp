/*
 * Makes the files of a new company or year so that an interrupted creation can be finished or
 * undone. Begin writes a record of the targets, Stage copies each template beside its target, and
 * Place moves existing files aside and renames the copies into position. Finish then drops the old
 * files, or Undo brings them back, and the record goes last. After an interruption,
 * RecoverCreation reads the record under the database's write lock and decides between the same
 * two endings, from the committed rows or, for an overwrite, from the files themselves.
 */
#include "shell/CreationFiles.h"

#include "lib/LibFun01.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/FileSync.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <optional>

namespace shell {

namespace {

// Run-time error numbers of file operations, as the program reports them.
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrFileExists = 58;
constexpr std::int32_t kErrFileAccess = 75;
const QString kFileSource = QStringLiteral("File system");

// Suffixes added to a target's full name: T12.sdb is staged as T12.sdb.new and moved aside as
// T12.sdb.old. The pattern in removeStrays spells them out again, so a change here must be made
// there too.
const QString kCopy = QStringLiteral(".new");
const QString kAside = QStringLiteral(".old");
const QString kJournal = QStringLiteral("-journal");

CreationStepHook& hook()
{
    static CreationStepHook h;
    return h;
}

[[noreturn]] void fileError(std::int32_t number, const QString& text)
{
    throw db::DbError(number, text, 0, kFileSource);
}

// A missing file counts as removed, so undoing or finishing can be repeated after it was itself
// interrupted.
bool removeIfThere(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// Moves a file and the journal SQLite may have left beside it; a journal belongs to the
// file of its name, so it travels with it.
bool moveWithJournal(const QString& from, const QString& to)
{
    // QFile::rename does not replace an existing file, so callers clear the destination and its
    // journal first.
    if (!QFile::rename(from, to))
        return false;
    return !QFileInfo::exists(from + kJournal) || QFile::rename(from + kJournal, to + kJournal);
}

QByteArray recordText(const CreationRecord& record)
{
    // The key names and the two kinds must match readRecord, which may be reading a record left by
    // an earlier run.
    QJsonArray targets;
    for (const CreationRecord::Target& t : record.targets)
        targets.append(QJsonObject{{QStringLiteral("name"), t.name}, {QStringLiteral("existed"), t.existed}});
    const QJsonObject o{
        {QStringLiteral("kind"), record.company ? QStringLiteral("company") : QStringLiteral("year")},
        {QStringLiteral("newId"), record.newId},
        {QStringLiteral("oldId"), record.oldId},
        {QStringLiteral("yearFile"), record.yearFile},
        {QStringLiteral("targets"), targets},
        {QStringLiteral("overwrite"), record.overwrite},
    };
    return QJsonDocument(o).toJson();
}

CreationRecord readRecord(const QString& path)
{
    const auto unreadable = [&] {
        fileError(kErrFileAccess, QStringLiteral("The record of an unfinished company creation cannot be read: ") +
                                      path);
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        unreadable();
    // Text that is not valid JSON gives an empty object, hence no kind and zero ids, which the
    // check at the end turns into the same error as a file that cannot be opened.
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    CreationRecord r;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    r.company = kind == QLatin1String("company");
    r.newId = std::int16_t(o.value(QStringLiteral("newId")).toInt());
    r.oldId = std::int16_t(o.value(QStringLiteral("oldId")).toInt());
    r.yearFile = o.value(QStringLiteral("yearFile")).toString();
    r.overwrite = o.value(QStringLiteral("overwrite")).toBool();
    for (const QJsonValue& v : o.value(QStringLiteral("targets")).toArray()) {
        CreationRecord::Target t;
        t.name = v.toObject().value(QStringLiteral("name")).toString();
        t.existed = v.toObject().value(QStringLiteral("existed")).toBool();
        // The names are joined to the folder and the results deleted or renamed, so one with a
        // path in it would reach files elsewhere.
        if (!sys::IsBareFileName(t.name))
            unreadable();
        r.targets.push_back(t);
    }
    if ((!r.company && kind != QLatin1String("year")) || r.newId <= 0 || r.oldId <= 0 || !sys::IsBareFileName(r.yearFile))
        unreadable();
    return r;
}

// Writes the record under a temporary name, syncs it and renames it, so the record is there
// whole or not at all.
void writeRecord(const QString& folder, const CreationRecord& record)
{
    const QString path = folder + QLatin1Char('/') + CreationRecordName();
    const QString temp = path + QStringLiteral(".tmp");
    QFile f(temp);
    const QByteArray text = recordText(record);
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() &&
                         f.flush();
    f.close();
    // The order matters: the contents reach the disk before the final name appears, and the folder
    // is synced so that the name lasts. The rename fails if a record is already there, so a
    // pending creation is not overwritten by a new one.
    if (!written || !sys::SyncFile(temp) || !QFile::rename(temp, path) || !sys::SyncFolder(folder)) {
        QFile::remove(temp);
        fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + path);
    }
}

bool removeRecord(const QString& folder)
{
    const bool removed = removeIfThere(folder + QLatin1Char('/') + CreationRecordName());
    sys::SyncFolder(folder);
    return removed;
}

// Puts one target back as it was before the creation. False when a file could not be
// removed or put back.
bool undoTarget(const QString& folder, const CreationRecord::Target& t)
{
    const QString path = folder + QLatin1Char('/') + t.name;
    bool ok = true;
    // A file moved aside is the original, so whatever now stands in its place goes and it returns.
    // With nothing aside, a target that did not exist before was made by the creation and is
    // removed, while one that did exist was never moved and is left untouched.
    if (QFileInfo::exists(path + kAside)) {
        ok = removeIfThere(path) && removeIfThere(path + kJournal) && moveWithJournal(path + kAside, path);
    } else if (!t.existed) {
        ok = removeIfThere(path) && removeIfThere(path + kJournal);
    }
    // The copy, and the engine's copy of the template still on its way to it.
    for (const QString& copy : {path + kCopy, path + kCopy + kJournal, path + kCopy + QStringLiteral(".copy"),
                                path + kCopy + QStringLiteral(".copy") + kJournal})
        ok = removeIfThere(copy) && ok;
    return ok;
}

// Keeps one target made by a committed creation: what was moved aside goes.
bool finishTarget(const QString& folder, const CreationRecord::Target& t)
{
    const QString path = folder + QLatin1Char('/') + t.name;
    bool ok = true;
    // A committed creation placed every copy; a copy still beside its target was never needed.
    for (const QString& gone : {path + kAside, path + kAside + kJournal, path + kCopy, path + kCopy + kJournal})
        ok = removeIfThere(gone) && ok;
    return ok;
}

// A target of a year file made anew whose copy went into its place.
bool placed(const QString& folder, const CreationRecord::Target& t)
{
    const QString path = folder + QLatin1Char('/') + t.name;
    // Renaming the copy is what places it, so a copy gone and a target present together show that
    // the step was reached.
    return !QFileInfo::exists(path + kCopy) && QFileInfo::exists(path);
}

bool rowsCommitted(db::Connection& cn, const CreationRecord& r)
{
    // The year row must match in id, company and file name, so a row that merely has the same id
    // does not count. The throwing form of the lookup matters: a database error taken for "no row"
    // would undo a creation that was committed.
    const bool year = lib::RecExistsOrThrow(
        cn, QStringLiteral("select OldId from OldMst where OldId = ? and NewId = ? and DbName = ?"),
        {r.oldId, r.newId, r.yearFile});
    return year && (!r.company || lib::RecExistsOrThrow(cn, QStringLiteral("select NewId from NewMst where NewId = ?"),
                                                          {r.newId}));
}

// Copies, files moved aside and their journals that no creation under way owns: with the
// write lock held and no record left, any there are strays of an earlier end.
QStringList removeStrays(const QString& folder)
{
    // Matches T12.sdb.new, T12.sdb.old-journal and T12.sdb.new.copy, also with digits after new or
    // old, but not T12.sdb itself or its own journal. The temporary name of the record is checked
    // separately below.
    static const QRegularExpression stray(QStringLiteral("^.+\\.sdb\\.(new|old)[0-9]*(\\.copy)?(-journal)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!stray.match(name).hasMatch() && name != CreationRecordName() + QStringLiteral(".tmp"))
            continue;
        if (!QFile::remove(dir.filePath(name)))
            fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + dir.filePath(name));
        removed << name;
    }
    if (!removed.isEmpty())
        sys::SyncFolder(folder);
    return removed;
}

} // namespace

QString CreationRecordName()
{
    return QStringLiteral("CompanyCreation.pending");
}

void SetCreationStepHook(CreationStepHook h)
{
    hook() = std::move(h);
}

void CreationStepDone(CreationStep step, const QString& target)
{
    // Without a hook this does nothing; with one, the hook is told of each step just after it
    // happened, and an exception it throws passes through the creation code.
    if (hook())
        hook()(step, target);
}

CreationFiles::CreationFiles(QString folder) : folder_(std::move(folder)) {}

// Must come before the first Stage, so that no file is made that a later recovery would not know
// of. If writing the record throws, begun_ stays false and both Finish and Undo do nothing.
void CreationFiles::Begin(const CreationRecord& record)
{
    record_ = record;
    writeRecord(folder_, record_);
    begun_ = true;
    CreationStepDone(CreationStep::Recorded);
}

// Prepares one target without touching it and returns the path of the copy, which the caller can
// fill before Place. An existing target is refused unless it is replaceable.
QString CreationFiles::Stage(const QString& templateName, const QString& target, bool replaceable)
{
    const QString from = folder_ + QLatin1Char('/') + templateName;
    const QString to = folder_ + QLatin1Char('/') + target;
    if (!QFileInfo::exists(from))
        fileError(kErrFileNotFound, QStringLiteral("File not found: ") + templateName);
    if (!replaceable && QFileInfo::exists(to))
        fileError(kErrFileExists, QStringLiteral("File already exists: ") + target);
    const QString copy = to + kCopy;
    const QString failed = QStringLiteral("Path/File access error: ") + templateName + QStringLiteral(" to ") + target;
    // A copy left by an earlier attempt, or its journal, must not mix with the new one.
    if (!removeIfThere(copy) || !removeIfThere(copy + kJournal))
        fileError(kErrFileAccess, failed);
    // Through the engine, so a full disk is named as a save names it: "database or disk is
    // full (<folder>/T12.sdb.new)".
    try {
        db::CopyDataFile(from, copy);
    } catch (const db::DbError& e) {
        fileError(kErrFileAccess, failed + QStringLiteral(": ") + e.description());
    }
    // Sets the mode explicitly, so a template that is read-only does not produce a data file that
    // cannot be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    CreationStepDone(CreationStep::Copied, target);
    return copy;
}

void CreationFiles::Place()
{
    // All copies are synced before any target is moved; a failure here therefore leaves every
    // existing file in its place.
    for (const CreationRecord::Target& t : record_.targets) {
        const QString copy = folder_ + QLatin1Char('/') + t.name + kCopy;
        if (QFileInfo::exists(copy) && !sys::SyncFile(copy))
            fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + t.name);
    }
    for (const CreationRecord::Target& t : record_.targets) {
        const QString path = folder_ + QLatin1Char('/') + t.name;
        if (!QFileInfo::exists(path + kCopy))
            continue;   // not in the creation list
        // An existing file is renamed, not deleted, since Undo needs it. An older aside file is
        // cleared first because the rename would not replace it.
        if (QFileInfo::exists(path)) {
            if (!removeIfThere(path + kAside) || !removeIfThere(path + kAside + kJournal) ||
                !moveWithJournal(path, path + kAside))
                fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + t.name);
            CreationStepDone(CreationStep::MovedAside, t.name);
        }
        if (!QFile::rename(path + kCopy, path))
            fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + t.name);
        CreationStepDone(CreationStep::Placed, t.name);
    }
    // Makes the renames themselves last; the earlier syncs covered only the contents of the
    // copies.
    if (!sys::SyncFolder(folder_))
        fileError(kErrFileAccess, QStringLiteral("Path/File access error: ") + folder_);
}

void CreationFiles::Finish()
{
    if (!begun_)
        return;
    // Cleared before the work starts, so an Undo called afterwards does nothing; it would
    // otherwise remove targets that are meant to stay.
    begun_ = false;
    bool ok = true;
    for (const CreationRecord::Target& t : record_.targets) {
        const QString aside = folder_ + QLatin1Char('/') + t.name + kAside;
        // Asked before finishTarget, which removes the file; the step is reported only for targets
        // that replaced something.
        const bool wasAside = QFileInfo::exists(aside);
        ok = finishTarget(folder_, t) && ok;
        if (wasAside)
            CreationStepDone(CreationStep::AsideRemoved, t.name);
    }
    // If something could not be removed, the record stays and RecoverCreation can try again.
    if (ok && removeRecord(folder_))
        CreationStepDone(CreationStep::Done);
}

void CreationFiles::Undo()
{
    if (!begun_)
        return;
    begun_ = false;
    bool ok = true;
    // Goes through the targets in the reverse of the order in which they were placed, and carries
    // on after a failure. The record is removed only when every target is back.
    for (auto it = record_.targets.rbegin(); it != record_.targets.rend(); ++it)
        ok = undoTarget(folder_, *it) && ok;
    if (ok)
        removeRecord(folder_);
}

// Holding the transaction keeps other writers of the system database out while the files are
// examined. The result tells whether another connection held the lock, or whether a recorded
// creation was finished or undone, and lists the strays removed.
RecoveryResult RecoverCreation(db::Connection& cnSystem, const QString& folder, bool waitForLock)
{
    RecoveryResult r;
    std::optional<db::Transaction> lock;
    // With no timeout a held lock is reported at once as Busy. The normal timeout is restored on
    // both the failing and the succeeding path below, so later work on this connection waits as
    // usual.
    if (!waitForLock && !cnSystem.InTransaction())
        cnSystem.SetBusyTimeout(0);
    try {
        lock.emplace(cnSystem);
    } catch (const db::DbError& e) {
        cnSystem.SetBusyTimeout(db::Connection::kBusyTimeoutMs);
        if (e.LockConflict()) {
            // Another connection is writing, perhaps a creation still under way, so no file may be
            // touched.
            r.outcome = RecoveryOutcome::Busy;
            return r;
        }
        throw;
    }
    cnSystem.SetBusyTimeout(db::Connection::kBusyTimeoutMs);

    const QString recordPath = folder + QLatin1Char('/') + CreationRecordName();
    if (QFileInfo::exists(recordPath)) {
        r.record = readRecord(recordPath);
        // An overwrite is not judged by its rows: it starts as committed, and each target is then
        // kept or undone by whether its copy was placed. For other records the rows decide for all
        // targets alike. One overwrite target undone makes the whole outcome Undone.
        bool committed = r.record.overwrite || rowsCommitted(cnSystem, r.record);
        bool ok = true;
        for (auto it = r.record.targets.rbegin(); it != r.record.targets.rend(); ++it) {
            const bool keep = r.record.overwrite ? placed(folder, *it) : committed;
            committed = committed && keep;
            ok = (keep ? finishTarget(folder, *it) : undoTarget(folder, *it)) && ok;
        }
        // The record is still there when a target failed, so the next recovery starts from it
        // again.
        if (!ok || !removeRecord(folder))
            fileError(kErrFileAccess, QStringLiteral("The unfinished company creation recorded in %1 could not be %2.")
                                          .arg(recordPath, committed ? QStringLiteral("finished")
                                                                     : QStringLiteral("undone")));
        r.outcome = committed ? RecoveryOutcome::Finished : RecoveryOutcome::Undone;
    }
    // Only after the record is dealt with: the copies and aside files it needs match the same
    // pattern and would be deleted as strays.
    r.removed = removeStrays(folder);
    lock->Rollback();   // nothing was written
    return r;
}

} // namespace shell
