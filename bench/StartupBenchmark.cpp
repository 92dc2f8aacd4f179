// Start-up in a window: from the program's entry to the end of the first frame that shows the first menu,
// with the real clock, the window, sound and store as a player gets them. One start-up per run (bench/startup
// runs it several times); it prints the milliseconds, and how far past the launch scene's route delay.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "engine/core/Director.h"
#include "shell/AppDelegate.h"
#include "shell/HelloWorld.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    CommandLine options;
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()))).string();
    std::string error;
    AppEnvironment environment;
    if (!environment.prepare(options, argc > 0 ? argv[0] : "", error)) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* launchScene = nullptr;
    double menuMs = -1;
    DesktopRunner runner(options, environment);
    runner.setFrameObserver([&] {
        engine::Scene* running = director->getRunningScene();
        if (launchScene == nullptr) launchScene = running;
        if (running == launchScene) return true;
        // The first frame of the menu scene (its transition in, when it has one) is on the screen.
        menuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return false;
    });
    AppDelegate app;
    const int code = runner.run(app, nullptr, "");
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    if (code != 0 || menuMs < 0) {
        std::fprintf(stderr, "bench_startup: the menu never showed (exit code %d)\n", code);
        return 1;
    }
    const double delayMs = HelloWorld::kRouteDelaySeconds * 1000;
    std::printf("first menu frame %.1f ms after start, %.1f ms after the %.0f ms route delay\n", menuMs,
                menuMs - delayMs, delayMs);
    return 0;
}
