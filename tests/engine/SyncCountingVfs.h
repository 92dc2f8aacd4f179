// A SQLite file layer over the default one that counts each file's unsynced writes and syncs, so a test can
// tell whether what a store wrote reached the disk before the store said it was stored.
#pragma once

#include <map>
#include <string>
#include <thread>

#include "HookedVfs.h"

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

    bool registered() const { return layer_.registered(); }
    // Every file written or synced through the layer so far, by the name SQLite opened it with.
    static const std::map<std::string, FileCounts>& counts();
    // Syncs made on that thread so far.
    static int syncsOnThread(std::thread::id thread);

private:
    HookedVfs layer_;
};

}  // namespace enginetest
