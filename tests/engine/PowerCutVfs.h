// A SQLite file layer over the default one that notes, at every sync, what the synced file now holds: a
// log beside the store from which cut() rebuilds each file as the last sync left it. Killing the
// process and then cutting gives what a power cut at that moment leaves on a disk that keeps only
// synced writes: every write not yet synced gone, files never synced (the log index) gone.
#pragma once

#include <string>

#include "HookedVfs.h"

namespace enginetest {

class PowerCutVfs {
public:
    // Becomes the default file layer until destroyed; syncs are noted in logPath.
    explicit PowerCutVfs(const std::string& logPath);

    bool registered() const { return layer_.registered(); }
    // After the process that wrote through the layer has died: rewrites every file the log names as its
    // last sync left it, and removes the other files in the folder whose names start with storePath.
    static void cut(const std::string& logPath, const std::string& storePath);

private:
    HookedVfs layer_;
};

}  // namespace enginetest
