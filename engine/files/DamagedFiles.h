// Asset files that are there but cannot be used (cut short, empty, not what their name says): each is said
// once, on standard error (in the browser, its console), naming the file and what is wrong with it. Play
// goes on without the file, as it does without a missing one.
#pragma once

#include <string>

namespace engine {

class DamagedFiles {
public:
    // Writes "glimmospecial: FILE: PROBLEM" the first time a file is reported; later reports of the same
    // file say nothing. True when this report was the one written.
    static bool report(const std::string& file, const std::string& problem);
};

}  // namespace engine
