// The counting file layer: the hooks note each successful write and sync on the way to the real file.
#include "SyncCountingVfs.h"

#include <sqlite3.h>

namespace enginetest {

namespace {

std::map<std::string, SyncCountingVfs::FileCounts> fileCounts;

FileHooks countingHooks() {
    fileCounts.clear();
    FileHooks hooks;
    hooks.write = [](const std::string& file, const std::function<int()>& real) {
        const int rc = real();
        if (rc == SQLITE_OK) ++fileCounts[file].unsyncedWrites;
        return rc;
    };
    hooks.sync = [](const std::string& file, const std::function<int()>& real) {
        const int rc = real();
        if (rc == SQLITE_OK) {
            ++fileCounts[file].syncs;
            fileCounts[file].unsyncedWrites = 0;
        }
        return rc;
    };
    return hooks;
}

}  // namespace

SyncCountingVfs::SyncCountingVfs() : layer_("sync-counting", countingHooks()) {}

const std::map<std::string, SyncCountingVfs::FileCounts>& SyncCountingVfs::counts() { return fileCounts; }

}  // namespace enginetest
