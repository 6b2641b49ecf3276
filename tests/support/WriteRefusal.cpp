#include "support/WriteRefusal.h"

#include <QDir>
#include <cstring>
#include <sqlite3.h>

namespace {

// The VFS the refusal installs as SQLite's default: the platform's own, except that a journal
// of a file in the refused folder cannot be made. Connections opened meanwhile keep it; it
// refuses nothing once the refusal has ended.
struct RefusingVfs {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    QByteArray folder;   // with a trailing separator; empty: refuse nothing
    int refused = 0;
};

RefusingVfs& shim()
{
    static RefusingVfs s;
    return s;
}

constexpr int kJournals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_SUBJOURNAL |
                          SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_WAL;

int refusingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    RefusingVfs& s = shim();
    if (name && !s.folder.isEmpty() && (flags & kJournals) && std::strncmp(name, s.folder.constData(),
                                                                            size_t(s.folder.size())) == 0) {
        ++s.refused;
        file->pMethods = nullptr;
        // What the platform's VFS says when the folder does not let it make the journal.
        return SQLITE_READONLY_DIRECTORY;
    }
    return s.base->xOpen(s.base, name, file, flags, outFlags);
}

} // namespace

WriteRefusal::WriteRefusal(const QString& folder)
{
    RefusingVfs& s = shim();
    if (!s.base) {
        s.base = sqlite3_vfs_find(nullptr);
        s.vfs = *s.base;
        s.vfs.pNext = nullptr;
        s.vfs.zName = "tarvelo-write-refusal";
        s.vfs.xOpen = refusingOpen;
    }
    s.folder = (QDir(folder).canonicalPath() + QLatin1Char('/')).toUtf8();
    s.refused = 0;
    sqlite3_vfs_register(&s.vfs, 1);
}

WriteRefusal::~WriteRefusal()
{
    RefusingVfs& s = shim();
    s.folder.clear();
    sqlite3_vfs_register(s.base, 1);
}

int WriteRefusal::Refused() const
{
    return shim().refused;
}
