// The program: reads the options and the head of the script, prepares folders, store and host, then runs
// the game in a window or headless from a script.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptHeader.h"
#include "engine/core/ErrorLines.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kUsageExitCode = 2;

int fail(const std::string& error, int code = AppEnvironment::kFailedExitCode) {
    engine::writeErrorLine("glimmospecial: " + error);
    return code;
}

// A window played by hand draws its seed from the system's entropy and starts its clock at the real
// time, unless told otherwise; it says which, so the moment can be played again.
void chooseSeedAndEpoch(CommandLine& options) {
    if (!options.isGiven("--seed")) options.seed = std::random_device()();
    if (!options.isGiven("--epoch")) options.epochSeconds = static_cast<int64_t>(std::time(nullptr));
    engine::writeErrorLine("seed " + std::to_string(options.seed) + " epoch " +
                           std::to_string(options.epochSeconds));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(args, options, error)) {
        std::cerr << "glimmospecial: " << error << "\n" << CommandLine::usage();
        return kUsageExitCode;
    }
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }

    // A window needs SDL, which loads meanwhile.
    if (!options.headless) engine::SdlPlatform::prepareWindow();

    std::ifstream scriptFile;
    std::istream* script = options.headless ? &std::cin : nullptr;
    if (!options.scriptFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options.scriptFile, ec))
            return fail("the script " + options.scriptFile + " is a folder, not a file");
        scriptFile.open(options.scriptFile);
        if (!scriptFile) return fail("cannot read the script " + options.scriptFile);
        script = &scriptFile;
    }
    // A recorded script starts with the options it was recorded with; the command line wins over them.
    std::string firstCommand;
    if (script != nullptr) {
        std::vector<std::string> recorded;
        ScriptHeader::read(*script, recorded, firstCommand);
        CommandLine replay;
        if (!CommandLine::parseRecorded(recorded, replay, error))
            return fail("the script's options: " + error, kUsageExitCode);
        CommandLine::parse(args, replay, error);
        options = replay;
    } else {
        chooseSeedAndEpoch(options);
    }

    if (!options.recordFile.empty() && script != nullptr)
        engine::writeErrorLine(
            "glimmospecial: --record records a window played by hand; this scripted run is not recorded");
    // Shut down by the run, or here on any path that ends before the run has a platform.
    AppEnvironment environment;
    if (!environment.prepare(options, argv[0], error)) return fail(error);
    AppDelegate app;
    if (!options.headless) return DesktopRunner(options, environment).run(app, script, firstCommand);
    return HeadlessRunner(options, environment).run(app, *script, firstCommand, std::cout);
}
