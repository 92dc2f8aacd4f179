// The program's options: the only place that reads the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    enum class HostMode { Unlocked, Silent };

    bool headless = false;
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

    // Fills options from argv; false with a one-line reason on a bad or unknown option.
    static bool parse(const std::vector<std::string>& args, CommandLine& options, std::string& error);
    static std::string usage();
};
