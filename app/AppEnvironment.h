// What every run sets up before the game starts and takes down after it: data and asset folders, the
// store, the system font, the random seed, the in-process host and the report of durable sets. One
// object owns it from prepare to shutdown on every path: the run shuts it down before its platform
// goes, and a path that never got so far shuts it down when the object ends.
#pragma once

#include <string>

struct CommandLine;

class AppEnvironment {
public:
    // The exit code of a run that could not do what it was asked.
    static constexpr int kFailedExitCode = 1;

    AppEnvironment() = default;
    ~AppEnvironment() { shutdown(); }
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    // False with a one-line reason when the data folder cannot be made or the assets are missing; what
    // was set up before the failure is shut down all the same.
    bool prepare(const CommandLine& options, const std::string& programPath, std::string& error);
    // Ends the scenes and frees textures while the renderer is still there, then closes the store. Only
    // the first call after prepare does anything.
    void shutdown();
    // Writes the `--report-sets` lines the store's writer queued since the last call, when the report
    // descriptor is the file the dumps go to (otherwise the writer writes them itself); each frame, each
    // script command and the shutdown call it.
    static void deliverReports();

    // $XDG_DATA_HOME/glimmospecial, else ~/.local/share/glimmospecial.
    static std::string defaultDataDir();
    // The "assets" folder beside the program.
    static std::string defaultAssetsDir(const std::string& programPath);

private:
    bool prepared_ = false;
};
