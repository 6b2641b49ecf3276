/*
 * Swaps a set of files by renames within one folder, with a small text record on disk as the state
 * that outlives a crash. PlaceRestoredFiles writes the record as staged, does the renames and
 * writes it again as placed; from that second write on the new set stands. RecoverRestore reads
 * the same record and calls Undo only for a staged one. The record is deleted after Undo, so an
 * undo that was cut short is repeated at the next recovery.
 */
#include "shell/RestoreFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace shell {

namespace {

const QString kOldSuffix = QStringLiteral(".restore-old");

QString OldName(const QString& name)
{
    return name + kOldSuffix;
}

void SyncFolder(const QString& folder)
{
    // A rename is a change to the folder, so it is sure to survive a power cut only once the
    // folder itself is synced.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Move(const QString& folder, const QString& from, const QString& to)
{
    const QDir dir(folder);
    // Both names lie in one folder, so no data is copied, and rename replaces an existing target
    // in one step.
    return ::rename(QFile::encodeName(dir.filePath(from)).constData(), QFile::encodeName(dir.filePath(to)).constData()) == 0;
}

// On disk the first line is "staged" or "placed"; then each name has a line with a tab and 1 or 0,
// 1 when the file existed before.
struct Record {
    bool placed = false;
    QStringList names;
    QStringList existed;   // the names that had a file before
};

bool WriteRecord(const QString& folder, const Record& r)
{
    // QSaveFile writes a temporary file and renames it at commit, so a reader finds the former
    // record or the complete new one.
    QSaveFile f(QDir(folder).filePath(RestoreRecordName()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text = r.placed ? QStringLiteral("placed\n") : QStringLiteral("staged\n");
    for (const QString& name : r.names)
        text += name + (r.existed.contains(name) ? QStringLiteral("\t1\n") : QStringLiteral("\t0\n"));
    f.write(text.toUtf8());
    // Qt's own buffer must reach the system first, or fsync would miss it. A failed write makes
    // commit return false.
    f.flush();
    ::fsync(f.handle());
    if (!f.commit())
        return false;
    SyncFolder(folder);
    return true;
}

bool ReadRecord(const QString& folder, Record& r)
{
    QFile f(QDir(folder).filePath(RestoreRecordName()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return false;
    // Any first line other than "placed" counts as staged and so leads to an undo.
    r.placed = lines.first() == QLatin1String("placed");
    for (const QString& line : lines.mid(1)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Only bare file names of the folder: the record is read back from disk.
        if (parts.isEmpty() || parts[0].isEmpty() || parts[0].contains(QLatin1Char('/')) || parts[0] == QLatin1String("..") ||
            parts[0] == QLatin1String("."))
            continue;
        r.names << parts[0];
        if (parts.size() > 1 && parts[1] == QLatin1String("1"))
            r.existed << parts[0];
    }
    return true;
}

void Undo(const QString& folder, const Record& r)
{
    // Goes by what is on disk, so it can run again after stopping half way. A name that existed
    // and has no old file beside it was never moved and stays untouched.
    const QDir dir(folder);
    for (const QString& name : r.names) {
        if (dir.exists(OldName(name))) {
            QFile::remove(dir.filePath(name));
            Move(folder, OldName(name), name);
        } else if (!r.existed.contains(name)) {
            QFile::remove(dir.filePath(name));
        }
    }
}

void RemoveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    // A copy killed while it was written stays as "M1.sdb.restore.copy" with its journal.
    for (const QString& f : dir.entryList({QStringLiteral("*.restore"), QStringLiteral("*") + kOldSuffix,
                                           QStringLiteral("*.restore.copy"), QStringLiteral("*.restore.copy-journal")},
                                          QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(f));
}

} // namespace

QString RestoreRecordName()
{
    return QStringLiteral("Restore.pending");
}

QString RestoreCopyName(const QString& name)
{
    return name + QStringLiteral(".restore");
}

bool PlaceRestoredFiles(const QString& folder, const QStringList& names, const std::function<bool(int)>& stop)
{
    const QDir dir(folder);
    Record r;
    r.names = names;
    // Settled before the first rename, because afterwards the folder no longer tells which names
    // were new.
    for (const QString& name : names)
        if (dir.exists(name))
            r.existed << name;
    if (!WriteRecord(folder, r))
        return false;
    int k = 0;
    for (const QString& name : names) {
        const bool existed = r.existed.contains(name);
        if ((existed && !Move(folder, name, OldName(name))) || !Move(folder, RestoreCopyName(name), name)) {
            Undo(folder, r);
            QFile::remove(dir.filePath(RestoreRecordName()));
            RemoveLeftovers(folder);
            return false;
        }
        if (stop && stop(++k))
            return true;
    }
    // The renames must be on disk before the record says placed; otherwise a power cut could leave
    // a half-moved set that recovery takes for finished.
    SyncFolder(folder);
    r.placed = true;
    if (!WriteRecord(folder, r)) {
        Undo(folder, r);
        QFile::remove(dir.filePath(RestoreRecordName()));
        RemoveLeftovers(folder);
        return false;
    }
    if (stop && stop(++k))
        return true;
    RemoveLeftovers(folder);
    QFile::remove(dir.filePath(RestoreRecordName()));
    return true;
}

void RecoverRestore(const QString& folder)
{
    Record r;
    if (ReadRecord(folder, r) && !r.placed)
        Undo(folder, r);
    RemoveLeftovers(folder);
    QFile::remove(QDir(folder).filePath(RestoreRecordName()));
    SyncFolder(folder);
}

} // namespace shell
