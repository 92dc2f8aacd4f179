// A SQLite file layer over the default one that counts each file's unsynced writes and syncs, so a test can
// tell whether what a store wrote reached the disk before the store said it was stored.
#pragma once

#include <map>
#include <string>

struct sqlite3_vfs;

namespace enginetest {

class SyncCountingVfs {
public:
    struct FileCounts {
        int syncs = 0;
        // Writes made since the file's last sync: not yet on the disk.
        int unsyncedWrites = 0;
    };

    // Becomes the default file layer until destroyed; stores opened meanwhile go through it.
    SyncCountingVfs();
    ~SyncCountingVfs();
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    bool registered() const { return registered_; }
    // Every file opened through the layer so far, by the name SQLite opened it with.
    static const std::map<std::string, FileCounts>& counts();

private:
    static void resetCounts();
    bool registered_ = false;
};

}  // namespace enginetest
