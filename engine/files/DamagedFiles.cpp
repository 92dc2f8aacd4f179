// One line per damaged file, the first time it is met.
#include "engine/files/DamagedFiles.h"

#include <mutex>
#include <set>

#include "engine/core/ErrorLines.h"

namespace engine {

bool DamagedFiles::report(const std::string& file, const std::string& problem) {
    static std::mutex guard;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(file).second) return false;
    writeErrorLine("glimmospecial: " + file + ": " + problem);
    return true;
}

}  // namespace engine
