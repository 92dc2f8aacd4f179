// The program's options: the only place that reads the command line.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct CommandLine {
    enum class HostMode { Unlocked, Silent };

    bool headless = false;
    bool help = false;
    bool exitAtEnd = false;  // a window replay closes when its script ends instead of staying open
    int width = 480;
    int height = 800;
    float zoom = 1.0f;
    uint64_t seed = 1;
    int64_t epochSeconds = 0;  // where the virtual clock of a scripted run starts
    std::string dataDir;       // empty: the platform's usual place for app data
    std::string assetsDir;     // empty: "assets" beside the program
    std::string lang;
    std::string scriptFile;  // empty: standard input (headless)
    std::string recordFile;
    HostMode host = HostMode::Unlocked;
    bool hostPointsGiven = false;
    int hostPoints = 0;
    int reportSetsFd = -1;
    std::set<std::string> given;  // the options named, e.g. "--seed"

    bool isGiven(const std::string& option) const { return given.count(option) != 0; }

    // Fills options from argv; false with a one-line reason on a bad or unknown option.
    static bool parse(const std::vector<std::string>& args, CommandLine& options, std::string& error);
    // The options a recording carries in its header (seed, epoch, size, language, host): false with a
    // one-line reason for any other option.
    static bool parseRecorded(const std::vector<std::string>& args, CommandLine& options, std::string& error);
    // The options a recording carries, as NAME VALUE pairs that parseRecorded reads back.
    std::vector<std::string> recordedArgs() const;
    static std::string usage();
};
