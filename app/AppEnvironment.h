// What both runners set up before the game starts and take down after it: data and asset folders, the
// store, the system font, the random seed, the in-process host and the report of durable sets.
#pragma once

#include <string>

struct CommandLine;

class AppEnvironment {
public:
    // The exit code of a run that could not do what it was asked.
    static constexpr int kFailedExitCode = 1;

    // False with a one-line reason when the data folder cannot be made or the assets are missing.
    static bool prepare(const CommandLine& options, const std::string& programPath, std::string& error);
    // Ends the scenes and frees textures while the renderer is still there, then closes the store.
    static void shutdown();

    // $XDG_DATA_HOME/glimmospecial, else ~/.local/share/glimmospecial.
    static std::string defaultDataDir();
    // The "assets" folder beside the program.
    static std::string defaultAssetsDir(const std::string& programPath);
};
