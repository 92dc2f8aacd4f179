// The hooked file layer: a wrapper file holds the default layer's file right behind it and forwards
// every method, the writes and syncs through the hooks.
#include "HookedVfs.h"

#include <sqlite3.h>

namespace enginetest {

namespace {

// SQLite allocates one block of szOsFile bytes per open file and passes it around as a
// sqlite3_file*. The base must stay the first member, or the casts in realOf and nameOf would read
// the wrong bytes. The real pointer leads into the same block, just past this struct, so it is
// never freed on its own.
struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
};

// SQLite's callbacks are plain functions with no room for captured state, so the hooks live at
// file scope. That is why only one HookedVfs can be registered at a time.
FileHooks activeHooks;
bool active = false;
sqlite3_vfs* realVfs = nullptr;
// SQLite keeps the address of a registered layer and links it into its list, so this needs static
// storage rather than a place on the constructor's stack.
sqlite3_vfs hookedVfs;

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }
// SQLite opens temporary files with a null name. Building a std::string from null is undefined, so
// hooks get an empty name for them.
std::string nameOf(sqlite3_file* file) {
    const char* name = reinterpret_cast<WrappedFile*>(file)->name;
    return name == nullptr ? std::string() : std::string(name);
}

int hookedClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
int hookedRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    const auto forward = [&] { return real->pMethods->xRead(real, buffer, amount, offset); };
    return activeHooks.read ? activeHooks.read(nameOf(file), buffer, amount, forward) : forward();
}
int hookedWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    const auto forward = [&] {
        const int rc = real->pMethods->xWrite(real, buffer, amount, offset);
        if (rc == SQLITE_OK && activeHooks.wrote) activeHooks.wrote(nameOf(file), buffer, amount, offset);
        return rc;
    };
    return activeHooks.write ? activeHooks.write(nameOf(file), forward) : forward();
}
int hookedTruncate(sqlite3_file* file, sqlite3_int64 size) {
    const int rc = realOf(file)->pMethods->xTruncate(realOf(file), size);
    if (rc == SQLITE_OK && activeHooks.truncated) activeHooks.truncated(nameOf(file), size);
    return rc;
}
int hookedSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    const auto forward = [&] { return real->pMethods->xSync(real, flags); };
    return activeHooks.sync ? activeHooks.sync(nameOf(file), forward) : forward();
}
int hookedFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int hookedLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }
int hookedUnlock(sqlite3_file* file, int level) {
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int hookedCheckReservedLock(sqlite3_file* file, int* out) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int hookedFileControl(sqlite3_file* file, int op, void* arg) {
    return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int hookedSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int hookedDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int hookedShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, out);
}
int hookedShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void hookedShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }
int hookedShmUnmap(sqlite3_file* file, int deleteFlag) {
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
int hookedFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
}
int hookedUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

// One table per method version: each wrapped file offers the version its real file offers.
const sqlite3_io_methods kMethods[] = {
    {1, hookedClose, hookedRead, hookedWrite, hookedTruncate, hookedSync, hookedFileSize, hookedLock,
     hookedUnlock, hookedCheckReservedLock, hookedFileControl, hookedSectorSize, hookedDeviceCharacteristics,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, hookedClose, hookedRead, hookedWrite, hookedTruncate, hookedSync, hookedFileSize, hookedLock,
     hookedUnlock, hookedCheckReservedLock, hookedFileControl, hookedSectorSize, hookedDeviceCharacteristics,
     hookedShmMap, hookedShmLock, hookedShmBarrier, hookedShmUnmap, nullptr, nullptr},
    {3, hookedClose, hookedRead, hookedWrite, hookedTruncate, hookedSync, hookedFileSize, hookedLock,
     hookedUnlock, hookedCheckReservedLock, hookedFileControl, hookedSectorSize, hookedDeviceCharacteristics,
     hookedShmMap, hookedShmLock, hookedShmBarrier, hookedShmUnmap, hookedFetch, hookedUnfetch},
};

// The real layer is called with realVfs, not with the hooked layer SQLite passed in, so it works
// with its own record.
int hookedOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // The real file's state starts right after the wrapper. The constructor's enlarged szOsFile
    // provides the room.
    wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(WrappedFile));
    wrapped->name = name;
    const int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    const sqlite3_io_methods* realMethods = wrapped->real->pMethods;
    // SQLite calls xClose after a failed open if pMethods is set. Passing the null on keeps it
    // from closing a file that was never opened.
    if (realMethods == nullptr) {
        file->pMethods = nullptr;
        return rc;
    }
    // Clamped to the three tables above: a version of 0 uses the first, and a version of 4 uses
    // the third, at index 2.
    const int version =
        realMethods->iVersion < 1 ? 1 : (realMethods->iVersion > 3 ? 3 : realMethods->iVersion);
    file->pMethods = &kMethods[version - 1];
    return rc;
}

int hookedDelete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir) {
    const int rc = realVfs->xDelete(realVfs, name, syncDir);
    if (rc == SQLITE_OK && activeHooks.deleted && name != nullptr) activeHooks.deleted(name);
    return rc;
}

}  // namespace

HookedVfs::HookedVfs(const char* name, FileHooks hooks) {
    if (active) return;
    realVfs = sqlite3_vfs_find(nullptr);
    if (realVfs == nullptr) return;
    hookedVfs = *realVfs;
    hookedVfs.zName = name;
    hookedVfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + realVfs->szOsFile;
    hookedVfs.xOpen = hookedOpen;
    hookedVfs.xDelete = hookedDelete;
    hookedVfs.pNext = nullptr;
    activeHooks = std::move(hooks);
    registered_ = sqlite3_vfs_register(&hookedVfs, 1) == SQLITE_OK;
    active = registered_;
}

// An instance that did not register must leave the shared state alone, since it belongs to the one
// that did. Otherwise the former default is made the default again before the hooks are dropped.
HookedVfs::~HookedVfs() {
    if (!registered_) return;
    sqlite3_vfs_unregister(&hookedVfs);
    sqlite3_vfs_register(realVfs, 1);
    activeHooks = FileHooks();
    active = false;
}

}  // namespace enginetest
