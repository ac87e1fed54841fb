/*
 * Wraps SQLite's default file system in a second one that passes each call on to it. Register
 * fills in the table of functions once and hands it to SQLite, which then calls Open for each file
 * of a connection that names this file system. Open lets the system open its own file in the bytes
 * behind the wrapper, and from there SQLite reaches that file through kMethods. Read alone adds
 * something on the way: it counts failures in a counter shared by all these files.
 */
#include "platform/store/save_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>

namespace store {

namespace {

// Never set back to zero, so only the difference between two readings means something. A failed
// read on another connection in between shows in it too.
std::atomic<int> readErrors{0};

// The system's file, kept in the bytes after ours.
struct SaveFile {
    // Must stay the first member: SQLite hands over a sqlite3_file pointer, and Real casts it
    // straight to SaveFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<SaveFile*>(f)->Real(); }

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    const int rc = Real(f)->pMethods->xRead(Real(f), buf, n, at);
    // A short read is ordinary, as when SQLite asks an empty new save for its header, and leaves
    // the count alone. The result goes back unchanged either way.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) ++readErrors;
    return rc;
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xWrite(Real(f), buf, n, at); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Version 1: no shared memory (no WAL) and no memory mapping.
const sqlite3_io_methods kMethods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The system's functions must be given their own sqlite3_vfs, not ours, whose pAppData holds
// something else.
sqlite3_vfs* System(sqlite3_vfs* ours) { return static_cast<sqlite3_vfs*>(ours->pAppData); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<SaveFile*>(f);
    // Stays null when the system's open leaves no methods, and SQLite then does not call Close.
    file->base.pMethods = nullptr;
    const int rc = System(vfs)->xOpen(System(vfs), name, file->Real(), flags, outFlags);
    // SQLite calls xClose even after a failed open when pMethods is set.
    if (file->Real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return System(vfs)->xDelete(System(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) { return System(vfs)->xAccess(System(vfs), name, flags, out); }
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) { return System(vfs)->xFullPathname(System(vfs), name, n, out); }
int Randomness(sqlite3_vfs* vfs, int n, char* out) { return System(vfs)->xRandomness(System(vfs), n, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return System(vfs)->xSleep(System(vfs), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return System(vfs)->xCurrentTime(System(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int n, char* out) { return System(vfs)->xGetLastError(System(vfs), n, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) { return System(vfs)->xCurrentTimeInt64(System(vfs), out); }

sqlite3_vfs* Register() {
    // Static because SQLite keeps the pointer, not a copy.
    static sqlite3_vfs v{};
    static const bool registered = [] {
        sqlite3_initialize();
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system) std::abort();
        v.iVersion = 2;
        // Room for both files in one block: with a wrapper of 8 bytes and a system file of 120,
        // SQLite sets aside 128 and the system's file starts at byte 8.
        v.szOsFile = static_cast<int>(sizeof(SaveFile)) + system->szOsFile;
        v.mxPathname = system->mxPathname;
        v.zName = "roomescape-save";
        v.pAppData = system;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        // Extensions are never loaded into a save.
        v.xDlOpen = nullptr;
        v.xDlError = nullptr;
        v.xDlSym = nullptr;
        v.xDlClose = nullptr;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        // Left null when the system has no such clock; SQLite then uses xCurrentTime.
        v.xCurrentTimeInt64 = system->iVersion >= 2 && system->xCurrentTimeInt64 ? CurrentTimeInt64 : nullptr;
        // The 0 keeps the system's file system as the default, so only connections that ask for
        // this one by name get it.
        return sqlite3_vfs_register(&v, 0) == SQLITE_OK;
    }();
    if (!registered) std::abort();
    return &v;
}

}  // namespace

const char* SaveVfsName() { return Register()->zName; }

int ReadErrorsSoFar() { return readErrors.load(); }

}  // namespace store
