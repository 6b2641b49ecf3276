#pragma once
// The common part of the tests' file-system faults (WriteRefusal, DiskFull, CommitKill): while
// a shim lives, SQLite's default VFS is the platform's own with hooks on the files of one
// folder, so every connection opened meanwhile goes through it. A hook runs before the
// platform acts and returns SQLITE_OK to let it act, or the code SQLite gets instead.
//
// One shim at a time. Connections opened under a shim keep using it after it has ended; it
// then passes everything through.

#include <QByteArray>
#include <QString>

namespace testsupport {

class VfsShim {
public:
    VfsShim(const VfsShim&) = delete;
    VfsShim& operator=(const VfsShim&) = delete;

    // The kind of file of the open flags SQLite gives (SQLITE_OPEN_MAIN_DB, ..._MAIN_JOURNAL,
    // ..._SUPER_JOURNAL and so on).
    static bool IsJournal(int openFlags);
    static bool IsSuperJournal(const char* path);   // "<data file>-mj..."

protected:
    explicit VfsShim(const QString& folder);
    virtual ~VfsShim();

    // path is the file's full name; openFlags those it was opened with.
    virtual int onOpen(const char* path, int openFlags);
    virtual int onWrite(const char* path, int openFlags, int amount);
    virtual int onSync(const char* path, int openFlags);
    // level: SQLITE_LOCK_SHARED ... SQLITE_LOCK_EXCLUSIVE.
    virtual int onLock(const char* path, int openFlags, int level);
    virtual int onDelete(const char* path);

private:
    friend struct VfsShimAccess;
    bool inFolder(const char* path) const;
    QByteArray folder_;   // canonical, with a trailing separator
    unsigned generation_;
};

} // namespace testsupport
