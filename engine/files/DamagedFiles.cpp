// One line per damaged file, the first time it is met.
#include "engine/files/DamagedFiles.h"

#include <mutex>
#include <set>

#include "engine/core/ErrorLines.h"

namespace engine {

namespace {

std::mutex guard;
std::set<std::string> reported;
bool missingHushed = false;

}  // namespace

bool DamagedFiles::report(const std::string& file, const std::string& problem) {
    std::lock_guard<std::mutex> lock(guard);
    // The set keeps names exactly as given, so one file under two spellings is reported twice.
    if (!reported.insert(file).second) return false;
    writeErrorLine("glimmospecial: " + file + ": " + problem);
    return true;
}

bool DamagedFiles::reportMissing(const std::string& file) {
    {
        // The inner block gives the lock back before report() takes the same mutex; std::mutex is
        // not recursive, so a thread still holding it there would typically deadlock.
        std::lock_guard<std::mutex> lock(guard);
        if (missingHushed || file.empty()) return false;
    }
    return report(file, "missing from the assets");
}

void DamagedFiles::hushMissing(bool hushed) {
    std::lock_guard<std::mutex> lock(guard);
    missingHushed = hushed;
}

}  // namespace engine
