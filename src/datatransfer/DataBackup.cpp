/*
 * Copies the data files of the program folder into a backup folder and brings such a folder back.
 * A backup's list is marked unfinished before the first copy and complete after the last, which
 * lets a restore tell a whole set from a stopped one. A restore checks the source, takes a safety
 * copy of the present files, closes the databases, copies the new files in under other names and
 * only then puts them in place. Failures come back as refusals that carry the text for the user,
 * and the databases are reopened on each way out after the closing.
 */
#include "datatransfer/DataBackup.h"

#include "lib/AppState.h"
#include "platform/db/Backup.h"
#include "platform/db/Damage.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSync.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/QNConnect.h"
#include "shell/RestoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <optional>

namespace datatransfer {

namespace {

// Canonical paths see through links, "..", and relative spellings. A path that does not exist
// gives an empty one, so two missing folders would compare equal; the callers test the chosen
// folder with isDir first.
bool SameFolder(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

lib::Refusal NotComplete(const QString& what, const QStringList& failed)
{
    return lib::Refuse(what + QStringLiteral("\r\n\r\n") + failed.join(QStringLiteral("\r\n")),
                       QStringLiteral("Informative message"), ui::vbCritical);
}

// Copies the files from one folder into another; the failures as "name: reason".
QStringList CopyAll(const QString& from, const QString& to, const QStringList& files,
                    const std::function<bool(int)>& stop = {})
{
    // A failed copy does not end the loop, so the user sees every file that failed in one box. The
    // stop callback gets the count of files tried so far, from 1, failed ones included, and true
    // from it ends the loop.
    QStringList failed;
    int k = 0;
    for (const QString& name : files) {
        try {
            db::CopyDataFile(QDir(from).filePath(name), QDir(to).filePath(name));
        } catch (const db::DbError& e) {
            failed << name + QStringLiteral(": ") + e.description();
        }
        if (stop && stop(++k))
            break;
    }
    return failed;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A backup folder's list: its first line "unfinished" or "complete", then a line a file,
// its name and (complete) its size, a tab between.
const QString kUnfinished = QStringLiteral("unfinished");
const QString kComplete = QStringLiteral("complete");

// None means the folder has no list file, Unreadable that it has one which cannot be opened or
// breaks the format. Names and sizes run in parallel, so an index into one fits the other.
struct BackupList {
    enum class State { None, Unfinished, Complete, Unreadable } state = State::None;
    QStringList names;
    QList<qint64> sizes;   // complete only
};

// The sizes are read from the copies in the folder, not from the program's files, so the complete
// list may only be written once the copies are there. A complete line is the name, a tab and the
// size: T11.sdb, tab, 4096.
bool WriteList(const QString& folder, const QStringList& names, bool complete)
{
    QString text = (complete ? kComplete : kUnfinished) + QLatin1Char('\n');
    for (const QString& name : names) {
        text += name;
        if (complete)
            text += QLatin1Char('\t') + QString::number(QFileInfo(QDir(folder).filePath(name)).size());
        text += QLatin1Char('\n');
    }
    // QSaveFile writes to a temporary file and replaces the list on commit, so a reader finds the
    // old list or the new one, never half of one. A failed write also makes commit return false,
    // which is why write itself is not tested.
    QSaveFile f(QDir(folder).filePath(BackupListName()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit() && sys::SyncFolder(folder);
}

bool IsDataFileName(const QString& name)
{
    return sys::IsBareFileName(name) && (name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ||
                                         name.endsWith(QLatin1String(".sdb"), Qt::CaseInsensitive));
}

// The list is read back from a folder the user chose: a line that names anything but a data
// file of the folder makes it unreadable.
BackupList ReadList(const QString& folder)
{
    BackupList list;
    QFile f(QDir(folder).filePath(BackupListName()));
    if (!f.exists())
        return list;
    // Set before the first test, so each early return below reports a list that is there but
    // cannot be used.
    list.state = BackupList::State::Unreadable;
    if (!f.open(QIODevice::ReadOnly))
        return list;
    const QStringList lines = QString::fromUtf8(f.read(1 << 20)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || (lines[0] != kComplete && lines[0] != kUnfinished))
        return list;
    const bool complete = lines[0] == kComplete;
    for (const QString& line : lines.mid(1)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // An unfinished line has no size, so it passes as a number from the start and stores -1. A
        // complete line must split into exactly two parts with a size of 0 or more: "T11.sdb"
        // alone leaves number false and the whole list unreadable.
        bool number = !complete;
        const qint64 size = complete && parts.size() == 2 ? parts[1].toLongLong(&number) : -1;
        if (!IsDataFileName(parts[0]) || !number || (complete && size < 0))
            return list;
        list.names << parts[0];
        list.sizes << size;
    }
    list.state = complete ? BackupList::State::Complete : BackupList::State::Unfinished;
    return list;
}

// Copies the data files of the program folder into the folder as a backup: the list first,
// unfinished, then the files, then the list complete. The failures as "name: reason".
QStringList WriteBackup(const QString& program, const QString& folder, const QStringList& files,
                        const std::function<bool(int)>& stop = {})
{
    const QString list = BackupListName() + QStringLiteral(": the list of files could not be written");
    // Written before any file is touched, so a crash during the copying leaves the folder marked.
    // It also replaces the complete list of an earlier backup in the same folder before that
    // backup's files are overwritten.
    if (!WriteList(folder, files, false))
        return {list};
    bool stopped = false;
    QStringList failed = CopyAll(program, folder, files, [&](int k) { return stopped = stop && stop(k); });
    // A stop without failures returns an empty list of failures, but the folder's list stays
    // unfinished, and a later restore refuses the folder.
    if (stopped || !failed.isEmpty())
        return failed;
    if (!WriteList(folder, files, true))
        failed << list;
    return failed;
}

// The box of a folder refused: what is wrong, that nothing changed, and what to do.
lib::Refusal NotRestorable(const QString& text, const QString& todo = {})
{
    return lib::Refuse(text + QStringLiteral(" Nothing was restored.") + (todo.isEmpty() ? QString() : QLatin1Char(' ') + todo),
                       QStringLiteral("Validation Message"), ui::vbCritical);
}

lib::Refusal Unfinished(const QString& source, const QString& how)
{
    return NotRestorable(QStringLiteral("The back up in %1 is not complete: %2.").arg(Native(source), how),
                         QStringLiteral("Please take the back up again."));
}

lib::Refusal Missing(const QString& source, const QString& name)
{
    return NotRestorable(QStringLiteral("The back up in %1 is not complete: the file %2 is missing.")
                             .arg(Native(source), Native(QDir(source).filePath(name))));
}

// The file of the names whose copy a backup left half-written ("T11.sdb.copy" and its
// journal), "" when none.
QString HalfCopied(const QString& source, const QStringList& names)
{
    const QDir dir(source);
    for (const QString& f : dir.entryList({QStringLiteral("*.copy"), QStringLiteral("*.copy-journal")},
                                          QDir::Files | QDir::Hidden, QDir::Name)) {
        // Cuts at the last ".copy", so "T11.sdb.copy" and "T11.sdb.copy-journal" both give
        // "T11.sdb".
        const QString of = f.left(f.lastIndexOf(QStringLiteral(".copy")));
        for (const QString& name : names)
            if (name.compare(of, Qt::CaseInsensitive) == 0)
                return name;
        // Reached for a file the list does not name, and for each file when the folder has no list
        // and names is empty. Leftovers of other kinds, such as "notes.txt.copy", are passed over.
        if (IsDataFileName(of))
            return of;
    }
    return {};
}

// The refusal of a folder whose backup stopped while it copied one of its files.
std::optional<lib::Refusal> StoppedMidCopy(const QString& source, const QStringList& names)
{
    const QString half = HalfCopied(source, names);
    if (half.isEmpty())
        return std::nullopt;
    return Unfinished(source, QStringLiteral("it was stopped while the file %1 was copied").arg(half));
}

// The files the system database of the folder says a whole set holds: each company's
// master, print-format, settings and security files and each year file.
lib::Result<QStringList> NamedFiles(const QString& system)
{
    // Each NewId adds four names, one for each letter, and each row of OldMst adds the name it
    // records. The database is opened read-only, so the check leaves the backup as it was, and an
    // error in opening or reading it becomes a refusal.
    QStringList names;
    try {
        db::Connection cn;
        cn.OpenReadOnly(system);
        for (auto rs = cn.OpenRecordset(QStringLiteral("select NewId from NewMst order by NewId")); !rs.EOF_();
             rs.MoveNext())
            for (const char kind : {'M', 'F', 'X', 'S'})
                names << shell::CompanyFileName(QLatin1Char(kind), rs[0].toInt());
        for (auto rs = cn.OpenRecordset(QStringLiteral("select DbName from OldMst order by OldId")); !rs.EOF_();
             rs.MoveNext()) {
            const QString name = rs[0].toString().trimmed();
            // A year recorded without a file of the folder cannot be opened in either set.
            if (sys::IsBareFileName(name))
                names << name;
        }
    } catch (const db::DbError& e) {
        return NotRestorable(QStringLiteral("The file %1 cannot be restored: %2.").arg(Native(system), e.description()));
    }
    return names;
}

// Letter case is ignored because the system database, the list and the disk may spell the same
// name differently.
bool Holds(const QStringList& files, const QString& name)
{
    return files.contains(name, Qt::CaseInsensitive);
}

// The files of the folder a restore brings in, or the refusal naming what makes the folder
// no whole backup. Only what its list names is taken from a folder that carries one; a folder
// without one (a backup of an earlier version) is taken whole when no copy in it was left
// half-written.
lib::Result<QStringList> BackupFiles(const QString& source)
{
    const BackupList list = ReadList(source);
    QStringList files;
    switch (list.state) {
    case BackupList::State::Unreadable:
        return NotRestorable(QStringLiteral("The back up in %1 cannot be restored: its list of files %2 cannot be read.")
                                 .arg(Native(source), Native(QDir(source).filePath(BackupListName()))));
    case BackupList::State::Unfinished: {
        // The most exact reason is looked for first: a half-written copy, then the first listed
        // file that is absent. The general text remains for a backup whose files are all there,
        // for example one stopped right after its last file.
        if (auto half = StoppedMidCopy(source, list.names))
            return *half;
        for (const QString& name : list.names)
            if (!QFileInfo::exists(QDir(source).filePath(name)))
                return Unfinished(source, QStringLiteral("it was stopped before the file %1 was copied").arg(name));
        return Unfinished(source, QStringLiteral("it was stopped before it ended"));
    }
    case BackupList::State::Complete:
        for (int i = 0; i < list.names.size(); ++i) {
            const QFileInfo f(QDir(source).filePath(list.names[i]));
            if (!f.exists())
                return Missing(source, list.names[i]);
            // A copy opened and changed since, or cut short by a later transfer, mostly shows as
            // another size. A change that keeps the size passes here, and RestoreData still runs
            // its check on each file.
            if (f.size() != list.sizes[i])
                return NotRestorable(
                    QStringLiteral("The file %1 is not the one the back up took: its size has changed since.")
                        .arg(Native(f.filePath())));
        }
        files = list.names;
        break;
    case BackupList::State::None: {
        if (auto half = StoppedMidCopy(source, {}))
            return *half;
        files = DataFiles(source);
        break;
    }
    }
    // Kept in the spelling the folder uses, so the path also opens where file names are
    // case-sensitive.
    QString system;
    for (const QString& name : files)
        if (name.compare(QLatin1String("QNSYSDB.mdb"), Qt::CaseInsensitive) == 0)
            system = QDir(source).filePath(name);
    if (system.isEmpty())
        return list.state == BackupList::State::None
                   ? lib::Refuse(QStringLiteral("Database files not found in the Selected path."),
                                 QStringLiteral("Validation Message"), ui::vbCritical)
                   : Missing(source, QStringLiteral("QNSYSDB.mdb"));
    // A complete list is checked against the system database too: it names just what the program
    // folder held that day, so a year file already missing then would be missing from the list as
    // well.
    const auto named = NamedFiles(system);
    if (!named)
        return named.refusal();
    for (const QString& name : named.value())
        if (!Holds(files, name))
            return Missing(source, name);
    return files;
}

} // namespace

// Gives the .mdb files first, then the .sdb files, each group by name. Subfolders are not entered,
// so safety copies kept inside the program folder are not backed up again. The suffix is the part
// after the last dot, so "T11.sdb.copy" is left out.
QStringList DataFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const char* ext : {"mdb", "sdb"})
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (f.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                files << f.fileName();
    return files;
}

// The ending is neither .mdb nor .sdb, so DataFiles does not take the list for a data file.
QString BackupListName()
{
    return QStringLiteral("Backup.manifest");
}

// A folder already there is never reused: the second safety copy of a day ends in "-2", the third
// in "-3". The C locale keeps the month's name the same whatever the language of the system.
QString SafetyFolder(const QString& programFolder, const QDate& day)
{
    const QString base = programFolder + QStringLiteral("/NewAutoBack-") +
                         QLocale::c().toString(day, QStringLiteral("dd-MMM-yyyy"));
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + QStringLiteral("-%1").arg(n);
    return folder;
}

// The existence test comes before SameFolder, which needs real folders to compare. After a stop
// the full list of names is still returned, so a caller that passes stop must remember that it
// stopped the copying.
lib::Result<QStringList> TakeBackup(const QString& target, const std::function<bool(int)>& stop)
{
    const QString program = sys::ProgramFolder();
    if (target.isEmpty() || !QFileInfo(target).isDir())
        return lib::Refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target)),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    if (SameFolder(target, program))
        return lib::Refuse(QStringLiteral("Please choose a folder other than the program's own."),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    const QStringList files = DataFiles(program);
    const QStringList failed = WriteBackup(program, target, files, stop);
    if (!failed.isEmpty())
        return NotComplete(QStringLiteral("The back up into %1 is not complete. These files could not be copied:")
                               .arg(QDir::toNativeSeparators(target)),
                           failed);
    return files;
}

// No stop is passed on, so the safety copy cannot be cut short from outside. The result is the
// path of the new folder.
lib::Result<QString> BackupBeforeRestore()
{
    const QString program = sys::ProgramFolder();
    const QString folder = SafetyFolder(program, sys::Today());
    if (!QDir().mkpath(folder))
        return lib::Refuse(QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder)),
                           QStringLiteral("Informative message"), ui::vbCritical);
    const QStringList failed = WriteBackup(program, folder, DataFiles(program));
    if (!failed.isEmpty())
        return NotComplete(QStringLiteral("The safety copy into %1 is not complete, so nothing was restored. These "
                                          "files could not be copied:")
                               .arg(QDir::toNativeSeparators(folder)),
                           failed);
    return folder;
}

lib::Result<QString> RestoreData(const QString& source, const std::function<bool(int)>& stop)
{
    const QString program = sys::ProgramFolder();
    auto refuse = [](const QString& text) {
        return lib::Refuse(text, QStringLiteral("Validation Message"), ui::vbCritical);
    };
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(source)));
    if (SameFolder(source, program))
        return refuse(QStringLiteral("Please choose a folder other than the program's own."));
    const auto backup = BackupFiles(source);
    if (!backup)
        return backup.refusal();
    const QStringList& files = backup.value();
    // Each file is checked before the safety copy is made and before a database is closed, so a
    // damaged backup is refused while the program's data and the open company are untouched.
    for (const QString& name : files) {
        const db::FileCheck check = db::QuickCheck(QDir(source).filePath(name));
        if (check.state != db::FileCheck::State::Sound)
            return refuse(QStringLiteral("The file %1 cannot be restored: %2. Nothing was restored.")
                              .arg(QDir::toNativeSeparators(QDir(source).filePath(name)), check.finding));
    }

    const auto safety = BackupBeforeRestore();
    if (!safety)
        return safety.refusal();

    // Every file is closed before it is replaced; the open company goes with them.
    lib::AppState& s = App::state();
    s.CloseAll();
    // The ids stay 0 on the failing ways out as well, because reopen brings back only the system
    // and DatSet connections. A company has to be chosen again after this point even when nothing
    // was restored.
    s.intNewId = 0;
    s.intOldId = 0;
    // Must run on each return after CloseAll, or the program goes on without its system database.
    // An empty path is skipped.
    auto reopen = [&s] {
        try {
            if (!s.strSystemPath.isEmpty())
                s.cnSystem.Open(s.strSystemPath);
            if (!s.strDatSetPath.isEmpty())
                s.cnDatSet.Open(s.strDatSetPath);
        } catch (const db::DbError&) {
            // The company selection reports a system database it cannot read.
        }
    };

    // A file keeps the name the program folder gives it ("QNSYSDB.MDB"), its letter case aside.
    const QStringList present = DataFiles(program);
    QStringList names;
    QStringList failed;
    for (const QString& name : files) {
        // With "QNSYSDB.MDB" in the program folder, "qnsysdb.mdb" from the backup takes the
        // present spelling, so no second file appears beside it where case matters. A file the
        // folder does not have keeps the backup's name.
        QString target = name;
        for (const QString& p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0)
                target = p;
        names << target;
        try {
            // The copy goes in under RestoreCopyName, so the present files stay as they are until
            // each new one has arrived.
            db::CopyDataFile(QDir(source).filePath(name), QDir(program).filePath(shell::RestoreCopyName(target)));
        } catch (const db::DbError& e) {
            failed << name + QStringLiteral(": ") + e.description();
        }
    }
    if (!failed.isEmpty()) {
        // Removes the copies of this attempt, including whatever a failed one left. Removing a
        // name that is not there just returns false.
        for (const QString& target : names)
            QFile::remove(QDir(program).filePath(shell::RestoreCopyName(target)));
        reopen();
        return NotComplete(QStringLiteral("Nothing was restored. These files could not be copied:"), failed);
    }
    if (!shell::PlaceRestoredFiles(program, names, stop)) {
        reopen();
        return NotComplete(QStringLiteral("Nothing was restored. The files could not be put in place in %1:")
                               .arg(QDir::toNativeSeparators(program)),
                           names);
    }
    reopen();
    // The caller gets the folder of the safety copy, where the data from before the restore can be
    // found.
    return safety.value();
}

} // namespace datatransfer
