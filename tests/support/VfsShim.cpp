/*
 * Wraps SQLite's platform VFS so that a living shim can refuse opens, writes, syncs, locks and
 * deletes in one folder. The constructor makes the wrapper the default VFS; xOpen then lays a File
 * in front of the platform's own file and stamps it with the shim's generation. Later calls on
 * that file reach the trampolines, which ask the shim's hook where there is one and otherwise
 * forward to the platform. The wrapper and the pointers to the platform's VFS and the current shim
 * are static, because connections can outlive the shim they were opened under.
 */
#include "support/VfsShim.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace testsupport {

// The trampolines SQLite calls; they find the shim that lives now.
struct VfsShimAccess {
    // SQLite allocates this block and knows it only as a sqlite3_file, so base must stay the first
    // member for the casts to hold.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;     // the platform's file, right after this struct
        const char* path;       // valid until xClose (SQLite keeps the name alive)
        int flags;
        unsigned generation;    // of the shim it was opened under; 0: outside its folder
    };

    static sqlite3_vfs*& platform()
    {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static VfsShim*& current()
    {
        static VfsShim* shim = nullptr;
        return shim;
    }
    static unsigned& generations()
    {
        static unsigned n = 0;
        return n;
    }
    // The shim a file answers to, when the one it was opened under still lives.
    static VfsShim* owner(sqlite3_file* f)
    {
        File* p = reinterpret_cast<File*>(f);
        VfsShim* s = current();
        // A file opened under shim 1 carries generation 1. Once shim 2 lives, 1 differs from 2, so
        // the result is null and the call goes straight to the platform instead of to a hook of
        // the wrong shim.
        return s && p->generation != 0 && p->generation == s->generation_ ? s : nullptr;
    }
    static sqlite3_file* r(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int xClose(sqlite3_file* f) { return r(f)->pMethods->xClose(r(f)); }
    static int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return r(f)->pMethods->xRead(r(f), b, n, o); }
    static int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
    {
        // A refusal returns before the platform is called, so none of the bytes reach the file.
        if (VfsShim* s = owner(f))
            if (const int rc = s->onWrite(file(f)->path, file(f)->flags, n); rc != SQLITE_OK)
                return rc;
        return r(f)->pMethods->xWrite(r(f), b, n, o);
    }
    static int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return r(f)->pMethods->xTruncate(r(f), s); }
    static int xSync(sqlite3_file* f, int fl)
    {
        if (VfsShim* s = owner(f))
            if (const int rc = s->onSync(file(f)->path, file(f)->flags); rc != SQLITE_OK)
                return rc;
        return r(f)->pMethods->xSync(r(f), fl);
    }
    static int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return r(f)->pMethods->xFileSize(r(f), s); }
    static int xLock(sqlite3_file* f, int l)
    {
        if (VfsShim* s = owner(f))
            if (const int rc = s->onLock(file(f)->path, file(f)->flags, l); rc != SQLITE_OK)
                return rc;
        return r(f)->pMethods->xLock(r(f), l);
    }
    static int xUnlock(sqlite3_file* f, int l) { return r(f)->pMethods->xUnlock(r(f), l); }
    static int xCheckReservedLock(sqlite3_file* f, int* o) { return r(f)->pMethods->xCheckReservedLock(r(f), o); }
    static int xFileControl(sqlite3_file* f, int op, void* a) { return r(f)->pMethods->xFileControl(r(f), op, a); }
    static int xSectorSize(sqlite3_file* f) { return r(f)->pMethods->xSectorSize(r(f)); }
    static int xDeviceCharacteristics(sqlite3_file* f) { return r(f)->pMethods->xDeviceCharacteristics(r(f)); }
    static int xShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
    {
        return r(f)->pMethods->xShmMap(r(f), i, s, e, p);
    }
    static int xShmLock(sqlite3_file* f, int o, int n, int fl) { return r(f)->pMethods->xShmLock(r(f), o, n, fl); }
    static void xShmBarrier(sqlite3_file* f) { r(f)->pMethods->xShmBarrier(r(f)); }
    static int xShmUnmap(sqlite3_file* f, int d) { return r(f)->pMethods->xShmUnmap(r(f), d); }
    static int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return r(f)->pMethods->xFetch(r(f), o, n, p); }
    static int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return r(f)->pMethods->xUnfetch(r(f), o, p); }

    static const sqlite3_io_methods* methods(int version)
    {
        // The platform's files answer the memory-mapped and shared-memory calls of their
        // version only; the wrapper offers what the platform's file does.
        static const sqlite3_io_methods v[3] = {
            {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
             xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
            {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
             xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr},
            {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
             xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch},
        };
        // Clamps to the three tables: version 0 or 1 gives v[0], 2 gives v[1], 3 or higher gives
        // v[2].
        return &v[std::max(1, std::min(version, 3)) - 1];
    }

    static int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
    {
        File* p = file(f);
        // The platform's file begins at the first byte after this struct, in the room that
        // szOsFile asks for in vfs().
        p->real = reinterpret_cast<sqlite3_file*>(p + 1);
        p->path = name;
        p->flags = flags;
        p->generation = 0;
        // SQLite calls xClose after a failed open only when pMethods is set. Null here means a
        // refused open is not closed, which matters as real has not been opened.
        p->base.pMethods = nullptr;
        VfsShim* s = current();
        // SQLite passes a null name for a temporary file; such a file keeps generation 0 and never
        // meets a hook.
        if (s && name && s->inFolder(name)) {
            p->generation = s->generation_;
            if (const int rc = s->onOpen(name, flags); rc != SQLITE_OK)
                return rc;
        }
        sqlite3_vfs* base = platform();
        const int rc = base->xOpen(base, name, p->real, flags, out);
        // Follows the platform's file even when rc is an error: if the platform set its methods,
        // SQLite must still close the file through the wrapper.
        if (p->real->pMethods)
            p->base.pMethods = methods(p->real->pMethods->iVersion);
        return rc;
    }
    static int xDelete(sqlite3_vfs*, const char* name, int syncDir)
    {
        VfsShim* s = current();
        // A delete comes with a path and no open file, so there is no generation to compare; the
        // folder of the current shim decides.
        if (s && name && s->inFolder(name))
            if (const int rc = s->onDelete(name); rc != SQLITE_OK)
                return rc;
        return platform()->xDelete(platform(), name, syncDir);
    }

    static sqlite3_vfs& vfs()
    {
        // Built once, on first use, from platform(), which must be set by then; the constructor
        // sees to that order.
        static sqlite3_vfs v = [] {
            sqlite3_vfs* base = platform();
            // The copy keeps the platform's other functions and its pAppData, so calls such as
            // xAccess and xFullPathname go to the platform directly.
            sqlite3_vfs made = *base;
            made.pNext = nullptr;
            made.zName = "tarvelo-test-shim";
            made.szOsFile = int(sizeof(File)) + base->szOsFile;
            made.xOpen = xOpen;
            made.xDelete = xDelete;
            return made;
        }();
        return v;
    }
};

// The trailing separator keeps neighbours out: with "/tmp/a/" the file "/tmp/ab/x.db" does not
// match. Generations start at 1, which leaves 0 free for files outside the folder.
VfsShim::VfsShim(const QString& folder)
    : folder_((QDir(folder).canonicalPath() + QLatin1Char('/')).toUtf8()),
      generation_(++VfsShimAccess::generations())
{
    // Looked up by the first shim only, while the default is still the platform's; the wrapper
    // must not be found here and made to wrap itself.
    if (!VfsShimAccess::platform())
        VfsShimAccess::platform() = sqlite3_vfs_find(nullptr);
    VfsShimAccess::current() = this;
    sqlite3_vfs_register(&VfsShimAccess::vfs(), 1);
}

VfsShim::~VfsShim()
{
    // The wrapper stays registered but is no longer the default: new connections use the platform,
    // and open ones find no owner and pass through.
    VfsShimAccess::current() = nullptr;
    sqlite3_vfs_register(VfsShimAccess::platform(), 1);
}

bool VfsShim::inFolder(const char* path) const
{
    return std::strncmp(path, folder_.constData(), size_t(folder_.size())) == 0;
}

// A write-ahead log counts as a journal here; a main database file does not.
bool VfsShim::IsJournal(int openFlags)
{
    return openFlags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_SUBJOURNAL |
                        SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_WAL);
}

bool VfsShim::IsSuperJournal(const char* path)
{
    // Looks at the file name only: "/d-mj/year.db" is no super-journal, "/d/year.db-mj01" is.
    const char* slash = std::strrchr(path, '/');
    return std::strstr(slash ? slash : path, "-mj") != nullptr;
}

// The default hooks let everything through, so a derived shim overrides just the operations it
// wants to refuse.
int VfsShim::onOpen(const char*, int) { return SQLITE_OK; }
int VfsShim::onWrite(const char*, int, int) { return SQLITE_OK; }
int VfsShim::onSync(const char*, int) { return SQLITE_OK; }
int VfsShim::onLock(const char*, int, int) { return SQLITE_OK; }
int VfsShim::onDelete(const char*) { return SQLITE_OK; }

} // namespace testsupport
