// The counting file layer: the hooks note each successful write and sync on the way to the real file.
#include "SyncCountingVfs.h"

#include <sqlite3.h>

namespace enginetest {

namespace {

// File-scope because counts() and syncsOnThread() are static. Both maps are emptied when the next
// SyncCountingVfs is built, so the numbers can still be read after a layer is gone.
std::map<std::string, SyncCountingVfs::FileCounts> fileCounts;
std::map<std::thread::id, int> threadSyncs;

FileHooks countingHooks() {
    fileCounts.clear();
    threadSyncs.clear();
    FileHooks hooks;
    hooks.write = [](const std::string& file, const std::function<int()>& real) {
        const int rc = real();
        // Only a write that returned SQLITE_OK counts. Two good writes and then a good sync take
        // unsyncedWrites to 2 and back to 0, with syncs at 1.
        if (rc == SQLITE_OK) ++fileCounts[file].unsyncedWrites;
        return rc;
    };
    hooks.sync = [](const std::string& file, const std::function<int()>& real) {
        const int rc = real();
        if (rc == SQLITE_OK) {
            ++fileCounts[file].syncs;
            ++threadSyncs[std::this_thread::get_id()];
            fileCounts[file].unsyncedWrites = 0;
        }
        return rc;
    };
    return hooks;
}

}  // namespace

SyncCountingVfs::SyncCountingVfs() : layer_("sync-counting", countingHooks()) {}

const std::map<std::string, SyncCountingVfs::FileCounts>& SyncCountingVfs::counts() { return fileCounts; }

int SyncCountingVfs::syncsOnThread(std::thread::id thread) {
    auto found = threadSyncs.find(thread);
    // A lookup with find adds no entry for a thread that has not synced.
    return found == threadSyncs.end() ? 0 : found->second;
}

}  // namespace enginetest
