// A SQLite file layer over the system's that fails the way a player's machine does: a file that cannot be opened
// for writing, a folder where nothing can be created, a full disk, a disk that cannot be read. The tests run as any
// user (root ignores file modes), so the faults are injected here rather than made with chmod.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

// Each open file is a File whose method table forwards to the system's file behind it; Open, Read,
// Write and Truncate consult the faults first. The faults are static and shared by all connections
// using the layer. Read and write faults are looked up at each call, so a change reaches files
// already open, while readOnlyFile and noCreate matter only at the moment of opening.
class FaultyVfs {
public:
    static constexpr const char* NAME = "ringroad-faulty";

    struct Faults {
        bool readOnlyFile = false;  // the database opens read-only, as a 0444 file does
        bool noCreate = false;      // files that do not exist yet cannot be made (EACCES), as in a read-only folder
        int writeError = 0;         // every write and truncate fails with this code (SQLITE_FULL: a full disk)
        int writeErrno = 0;         // and the system error it reports
        bool readError = false;     // every read fails (EIO)
    };

    // Registers the layer (once) and sets the faults; Clear() lets everything through again.
    static void Set(const Faults& faults) {
        // Comes first so that the layer's name is known to SQLite before a test opens a database
        // with it.
        Register();
        Current() = faults;
    }
    // The layer stays registered, so databases opened through it keep working, now without faults.
    static void Clear() { Current() = Faults{}; }

private:
    // SQLite allocates this and sees it as an sqlite3_file, so base must stay the first member.
    // The system's own file object follows directly behind in the same block, and inner points to
    // it.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };

    static Faults& Current() {
        static Faults faults;
        return faults;
    }
    // The system's default layer, null until Register() has run; everything that forwards depends
    // on it.
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    // The system error of the latest injected fault, held until GetLastError hands it out.
    static int& LastErrno() {
        static int e = 0;
        return e;
    }
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    // Closes the inner file and frees nothing, because both file objects lie in memory SQLite
    // owns.
    static int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        if (Current().readError) {
            LastErrno() = EIO;
            return SQLITE_IOERR_READ;
        }
        return Inner(f)->pMethods->xRead(Inner(f), out, n, at);
    }
    static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (Current().writeError != 0) {
            LastErrno() = Current().writeErrno;
            return Current().writeError;
        }
        return Inner(f)->pMethods->xWrite(Inner(f), in, n, at);
    }
    // Shares the write fault, so a failing disk refuses to shorten a file as well as to write it.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (Current().writeError != 0) {
            LastErrno() = Current().writeErrno;
            return Current().writeError;
        }
        return Inner(f)->pMethods->xTruncate(Inner(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
    // WAL mode reaches its shared index through the four shared-memory calls, so they have to be
    // passed on for such databases to work.
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return Inner(f)->pMethods->xShmUnmap(Inner(f), del); }

    static const sqlite3_io_methods* Methods() {
        // The entries follow the member order of sqlite3_io_methods and must not be rearranged.
        // Version 2 ends with the shared-memory calls, so SQLite leaves the two null
        // memory-mapping entries of version 3 alone. The table is static because open files keep
        // pointing to it.
        static const sqlite3_io_methods methods = {
            2,
            Close,
            Read,
            Write,
            Truncate,
            Sync,
            FileSize,
            Lock,
            Unlock,
            CheckReservedLock,
            FileControl,
            SectorSize,
            DeviceCharacteristics,
            ShmMap,
            ShmLock,
            ShmBarrier,
            ShmUnmap,
            nullptr,
            nullptr,
        };
        return &methods;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose even after a failed open if this is set, so it stays null until the
        // inner open has succeeded.
        f->base.pMethods = nullptr;
        // The first byte after this File, where szOsFile has reserved room for the system's
        // object.
        f->inner = reinterpret_cast<sqlite3_file*>(f + 1);
        int use = flags;
        const Faults& faults = Current();
        // Files that already exist still open, while new ones beside them fail. The name is null
        // for some temporary files, and those pass.
        if (faults.noCreate && (flags & SQLITE_OPEN_CREATE) && name && !std::filesystem::exists(name)) {
            LastErrno() = EACCES;
            return SQLITE_CANTOPEN;
        }
        // Only the main database is affected: READWRITE and CREATE are taken out and READONLY put
        // in. The real open reports the mode it used through outFlags, which is how SQLite learns
        // that it cannot write.
        if (faults.readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
            use = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = Real()->xOpen(Real(), name, f->inner, use, outFlags);
        if (rc != SQLITE_OK) return rc;
        f->base.pMethods = Methods();
        return SQLITE_OK;
    }
    // The system's functions must be given their own layer, Real(), and not the one SQLite passes
    // in, since they may read data kept in it.
    static int Delete(sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
        return Real()->xAccess(Real(), name, flags, out);
    }
    static int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
        return Real()->xFullPathname(Real(), name, n, out);
    }
    static int Randomness(sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); }
    static int Sleep(sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); }
    static int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); }
    static int GetLastError(sqlite3_vfs*, int n, char* out) {
        // Hands out an injected error once and clears it, so a later real failure is not reported
        // with a stale code: ENOSPC first, then whatever the system says.
        if (LastErrno() != 0) return std::exchange(LastErrno(), 0);
        return Real()->xGetLastError(Real(), n, out);
    }

    static void Register() {
        // Static because SQLite keeps the pointer after registration; the initializer runs once,
        // however often Set() is called.
        static sqlite3_vfs vfs = [] {
            Real() = sqlite3_vfs_find(nullptr);
            sqlite3_vfs v{};
            v.iVersion = 2;
            // Room for a File and the system's object behind it. Anything smaller would let the
            // inner open write past the block SQLite allocates.
            v.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
            v.mxPathname = Real()->mxPathname;
            v.zName = NAME;
            v.xOpen = Open;
            v.xDelete = Delete;
            v.xAccess = Access;
            v.xFullPathname = FullPathname;
            v.xRandomness = Randomness;
            v.xSleep = Sleep;
            v.xCurrentTime = CurrentTime;
            v.xGetLastError = GetLastError;
            v.xCurrentTimeInt64 = CurrentTimeInt64;
            return v;
        }();
        // The 0 leaves the system's layer as the default, so only databases opened with this
        // layer's name meet the faults.
        static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        (void)registered;
    }
};
