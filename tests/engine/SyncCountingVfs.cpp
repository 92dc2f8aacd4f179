// The counting file layer: every file it opens wraps the default layer's file and forwards each call,
// noting writes and syncs on the way.
#include "SyncCountingVfs.h"

#include <sqlite3.h>

#include <cstddef>

namespace enginetest {

namespace {

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
};

std::map<std::string, SyncCountingVfs::FileCounts> fileCounts;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }
SyncCountingVfs::FileCounts& countsOf(sqlite3_file* file) {
    const char* name = reinterpret_cast<CountingFile*>(file)->name;
    return fileCounts[name == nullptr ? "" : name];
}

int countingClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xClose(real);
}
int countingRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int countingWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xWrite(real, buffer, amount, offset);
    if (rc == SQLITE_OK) ++countsOf(file).unsyncedWrites;
    return rc;
}
int countingTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xTruncate(real, size);
}
int countingSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xSync(real, flags);
    if (rc == SQLITE_OK) {
        ++countsOf(file).syncs;
        countsOf(file).unsyncedWrites = 0;
    }
    return rc;
}
int countingFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}
int countingLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xLock(real, level);
}
int countingUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}
int countingCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}
int countingFileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}
int countingSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}
int countingDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}
int countingShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmMap(real, region, size, extend, out);
}
int countingShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void countingShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    real->pMethods->xShmBarrier(real);
}
int countingShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}
int countingFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFetch(real, offset, amount, out);
}
int countingUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnfetch(real, offset, page);
}

// One table per method version: each wrapped file offers the version its real file offers.
const sqlite3_io_methods kMethods[] = {
    {1, countingClose, countingRead, countingWrite, countingTruncate, countingSync, countingFileSize,
     countingLock, countingUnlock, countingCheckReservedLock, countingFileControl, countingSectorSize,
     countingDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, countingClose, countingRead, countingWrite, countingTruncate, countingSync, countingFileSize,
     countingLock, countingUnlock, countingCheckReservedLock, countingFileControl, countingSectorSize,
     countingDeviceCharacteristics, countingShmMap, countingShmLock, countingShmBarrier, countingShmUnmap,
     nullptr, nullptr},
    {3, countingClose, countingRead, countingWrite, countingTruncate, countingSync, countingFileSize,
     countingLock, countingUnlock, countingCheckReservedLock, countingFileControl, countingSectorSize,
     countingDeviceCharacteristics, countingShmMap, countingShmLock, countingShmBarrier, countingShmUnmap,
     countingFetch, countingUnfetch},
};

int countingOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    counting->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(CountingFile));
    counting->name = name;
    const int rc = realVfs->xOpen(realVfs, name, counting->real, flags, outFlags);
    const sqlite3_io_methods* realMethods = counting->real->pMethods;
    if (realMethods == nullptr) {
        file->pMethods = nullptr;
        return rc;
    }
    const int version =
        realMethods->iVersion < 1 ? 1 : (realMethods->iVersion > 3 ? 3 : realMethods->iVersion);
    file->pMethods = &kMethods[version - 1];
    if (name != nullptr) fileCounts[name];
    return rc;
}

}  // namespace

SyncCountingVfs::SyncCountingVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    if (realVfs == nullptr) return;
    countingVfs = *realVfs;
    countingVfs.zName = "sync-counting";
    countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = countingOpen;
    countingVfs.pNext = nullptr;
    resetCounts();
    registered_ = sqlite3_vfs_register(&countingVfs, 1) == SQLITE_OK;
}

SyncCountingVfs::~SyncCountingVfs() {
    if (!registered_) return;
    sqlite3_vfs_unregister(&countingVfs);
    sqlite3_vfs_register(realVfs, 1);
}

const std::map<std::string, SyncCountingVfs::FileCounts>& SyncCountingVfs::counts() { return fileCounts; }

void SyncCountingVfs::resetCounts() { fileCounts.clear(); }

}  // namespace enginetest
