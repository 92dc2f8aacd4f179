// One line per damaged file, the first time it is met.
#include "engine/files/DamagedFiles.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

bool DamagedFiles::report(const std::string& file, const std::string& problem) {
    static std::mutex guard;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(file).second) return false;
    std::fprintf(stderr, "glimmospecial: %s: %s\n", file.c_str(), problem.c_str());
    std::fflush(stderr);
    return true;
}

}  // namespace engine
