/*
 * Stands between SQLite and the default VFS by wrapping each file that SQLite opens through it.
 * install_counting_vfs copies the default VFS and replaces xOpen, so calls that do not concern an
 * open file go straight to the copied functions. x_open creates the system's file behind the
 * wrapper and hands SQLite the io_methods table, whose functions find that file again through
 * real() and forward to it. On the way, x_sync raises the process-wide counters behind
 * sync_counts().
 */
#pragma once

// An SQLite VFS that passes everything to the system's own and counts the syncs asked of the
// database and its write-ahead log. Installed as the default, it sees every connection Qt's
// driver opens in this process (the driver and this program share the system's libsqlite3).

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace tavorin::bench {

struct SyncCounts {
    std::atomic<long> database{0}; // syncs of the main database file
    std::atomic<long> wal{0};      // syncs of its write-ahead log
    // The counters are loaded one after the other, so the sum is a consistent figure only while no
    // sync is running.
    long total() const { return database.load() + wal.load(); }
};

inline SyncCounts &sync_counts()
{
    static SyncCounts counts;
    return counts;
}

namespace counting_vfs_detail {

// SQLite sees this block as a plain sqlite3_file, so base must stay the first member for the casts
// between the two to hold. real points to a separate allocation, made in x_open and released in
// x_close.
struct CountingFile {
    sqlite3_file base;
    sqlite3_file *real;
    bool main_db;
    bool wal;
};

inline sqlite3_vfs *&real_vfs()
{
    static sqlite3_vfs *vfs = nullptr;
    return vfs;
}

inline sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<CountingFile *>(file)->real;
}

inline int x_close(sqlite3_file *file)
{
    sqlite3_file *inner = real(file);
    // pMethods is null when the system's open failed without setting it; then only the memory is
    // released. The result is kept in rc because inner is gone after the free.
    const int rc = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    sqlite3_free(inner);
    return rc;
}
inline int x_read(sqlite3_file *f, void *b, int n, sqlite3_int64 o)
{
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
inline int x_write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
inline int x_truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
inline int x_sync(sqlite3_file *f, int flags)
{
    const auto *file = reinterpret_cast<CountingFile *>(f);
    // Counted before the call, so a sync that fails counts too. Files opened with neither flag,
    // such as a rollback journal, are forwarded uncounted.
    if (file->main_db)
        ++sync_counts().database;
    else if (file->wal)
        ++sync_counts().wal;
    return real(f)->pMethods->xSync(real(f), flags);
}
inline int x_file_size(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
inline int x_lock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
inline int x_unlock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
inline int x_check_reserved(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
inline int x_file_control(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
inline int x_sector_size(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
inline int x_device_characteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int x_shm_map(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
inline int x_shm_lock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void x_shm_barrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
inline int x_shm_unmap(sqlite3_file *f, int remove)
{
    return real(f)->pMethods->xShmUnmap(real(f), remove);
}
inline int x_fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
inline int x_unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

inline const sqlite3_io_methods &io_methods()
{
    // The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells
    // SQLite that the shared-memory entries and xFetch and xUnfetch are there to call.
    static const sqlite3_io_methods methods = {
        3,
        x_close,
        x_read,
        x_write,
        x_truncate,
        x_sync,
        x_file_size,
        x_lock,
        x_unlock,
        x_check_reserved,
        x_file_control,
        x_sector_size,
        x_device_characteristics,
        x_shm_map,
        x_shm_lock,
        x_shm_barrier,
        x_shm_unmap,
        x_fetch,
        x_unfetch,
    };
    return methods;
}

inline int x_open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *out_flags)
{
    auto *counting = reinterpret_cast<CountingFile *>(file);
    sqlite3_vfs *inner_vfs = real_vfs();
    // The memory behind file holds only the wrapper, so the system's file needs its own block, of
    // the size its VFS asks for.
    counting->real = static_cast<sqlite3_file *>(sqlite3_malloc(inner_vfs->szOsFile));
    if (!counting->real)
        return SQLITE_NOMEM;
    // Zeroed so that x_close finds a null pMethods if the open fails before setting it.
    std::memset(counting->real, 0, size_t(inner_vfs->szOsFile));
    counting->main_db = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    counting->wal = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = inner_vfs->xOpen(inner_vfs, name, counting->real, flags, out_flags);
    // SQLite calls xClose even after a failed open when pMethods is set.
    counting->base.pMethods = &io_methods();
    (void)vfs;
    return rc;
}

} // namespace counting_vfs_detail

// Installs the counting VFS as the default; call before any connection opens.
inline bool install_counting_vfs()
{
    using namespace counting_vfs_detail;
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs;
    sqlite3_vfs *inner = sqlite3_vfs_find(nullptr);
    if (!inner)
        return false;
    real_vfs() = inner;
    vfs = *inner;
    vfs.zName = "tavorin-counting";
    // SQLite allocates this many bytes per file before calling xOpen, so the size must be the
    // wrapper's and not the copied one.
    vfs.szOsFile = int(sizeof(CountingFile));
    vfs.xOpen = x_open;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

} // namespace tavorin::bench
