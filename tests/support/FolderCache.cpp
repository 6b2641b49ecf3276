/*
 * Keeps prepared folders on disk and hands out their paths, building a folder when no process of
 * this build has done so yet. A caller names an entry by key; the entry is built under a lock in a
 * work folder beside it and then renamed into place, so its mere existence means it is complete.
 * Tests are meant to work on copies, made with the listing and copying helpers, because the entry
 * itself is shared between processes. Failures of these file steps surface as exceptions through
 * one helper.
 */
#include "support/FolderCache.h"

#include "support/ProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// The cache folder of this build of the running executable. Made on first use, when the
// folders of the executable's earlier builds are removed.
QString BuildCache()
{
    // Worked out once per process; if the lambda throws, the next call tries again.
    static const QString folder = [] {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        const QString prefix = exe.fileName() + QLatin1Char('-');
        // An executable "tests" of 5000 bytes changed at 1700000000000 gets
        // "tests-5000-1700000000000", so a rebuild leads to a new folder.
        const QString name = prefix + QString::number(exe.size()) + QLatin1Char('-') +
                             QString::number(exe.lastModified().toMSecsSinceEpoch());
        QDir root(BuildFolder() + QStringLiteral("/test-cache"));
        if (!root.mkpath(name))
            fail(QStringLiteral("cannot make the test cache folder ") + root.filePath(name));
        // Matches just the folders whose names start with this executable's file name and a dash.
        for (const QString& old : root.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (old != name)
                QDir(root.filePath(old)).removeRecursively();
        return root.filePath(name);
    }();
    return folder;
}

} // namespace

QString CachedFolder(const QString& key, const std::function<void(const QString& folder)>& build)
{
    const QString entry = BuildCache() + QLatin1Char('/') + key;
    // An entry appears whole (renamed into place once built), so one that is there is done.
    if (QFileInfo(entry).isDir())
        return entry;
    // The lock file lies beside the entry, not in it, since the entry must not exist before the
    // rename. The build callback must not ask for the same key: it would wait for the lock this
    // call holds.
    QLockFile lock(entry + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);   // a lock is stale only when its process is gone
    if (!lock.lock())
        fail(QStringLiteral("cannot lock the test cache entry ") + entry);
    if (QFileInfo(entry).isDir())
        return entry;   // built by another process meanwhile
    const QString work = entry + QStringLiteral(".building");
    QDir(work).removeRecursively();   // left by a process that was stopped
    if (!QDir().mkpath(work))
        fail(QStringLiteral("cannot make ") + work);
    // If this throws, the entry never appears and the lock goes with its object; the next caller
    // clears the half-made work folder and starts over.
    build(work);
    if (!QDir().rename(work, entry))
        fail(QStringLiteral("cannot keep the test cache entry ") + entry);
    return entry;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void CopyFiles(const QString& from, const QString& to, const QStringList& names)
{
    namespace fs = std::filesystem;
    for (const QString& name : names) {
        const fs::path target = (to + QLatin1Char('/') + name).toStdString();
        std::error_code error;
        fs::copy_file((from + QLatin1Char('/') + name).toStdString(), target, fs::copy_options::overwrite_existing,
                      error);
        // The copy takes over the source's permissions, so a read-only source would otherwise
        // leave a file the test cannot write.
        if (!error)
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
        if (error)
            fail(QStringLiteral("cannot copy %1 from %2 to %3: %4")
                     .arg(name, from, to, QString::fromStdString(error.message())));
    }
}

QByteArray DigestOfFiles(const QString& folder)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The listing is sorted by name, which keeps the digest independent of the order the file
    // system gives.
    for (const QString& name : FilesIn(folder)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read ") + file.fileName());
        digest.addData(name.toUtf8());
        // The size ahead of the contents makes bytes moved from the end of one file to the start
        // of the next change the digest.
        digest.addData(QByteArray::number(file.size()) + '\0');
        digest.addData(&file);
    }
    return digest.result();
}

} // namespace testsupport
