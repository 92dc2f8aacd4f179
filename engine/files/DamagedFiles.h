// Asset files that are missing, or there but cannot be used (cut short, empty, not what their name says):
// each is said once, on standard error (in the browser, its console), naming the file and what is wrong
// with it. Play goes on without the file.
#pragma once

#include <string>

namespace engine {

class DamagedFiles {
public:
    // Writes "glimmospecial: FILE: PROBLEM" the first time a file is reported; later reports of the same
    // file say nothing. True when this report was the one written.
    static bool report(const std::string& file, const std::string& problem);
    // A picture, font, sound or string table the game asked for and the search paths do not hold, said
    // as "glimmospecial: FILE: missing from the assets" the first time. Nothing is said while missing
    // files are hushed (a folder with none of the game's files, which is said once for all of them).
    static bool reportMissing(const std::string& file);
    static void hushMissing(bool hushed);
};

}  // namespace engine
