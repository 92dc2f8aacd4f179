// Start-up in a window: from the program's exec (its libraries loaded and bound, as the program links the
// same ones) to the end of the first frame that shows the first menu, with the real clock, the window,
// sound and store as a player gets them. The benchmark starts itself again as the program: the parent
// reads the monotonic clock, forks and execs; the child plays the start-up and writes the clock's reading
// at the menu's first frame down a pipe. Prints the milliseconds from exec and from the child's main, and
// how far past the launch scene's route delay.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "shell/AppDelegate.h"
#include "shell/HelloWorld.h"

namespace {

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr const char* kReportFd = "GS_BENCH_STARTUP_FD";

// The parent: exec the child, read when it showed the menu.
int timeChild(const char* self) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const double execAt = monotonicMs();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv(kReportFd, std::to_string(fds[1]).c_str(), 1);
        execl(self, self, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    double times[2] = {-1, -1};  // the menu's first frame, the child's main, on the monotonic clock
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(times);
    for (ssize_t n; got < sizeof times && (n = read(fds[0], bytes + got, sizeof times - got)) > 0;)
        got += static_cast<size_t>(n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof times || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: the menu never showed\n");
        return 1;
    }
    const double fromExec = times[0] - execAt;
    const double delayMs = HelloWorld::kRouteDelaySeconds * 1000;
    std::printf(
        "first menu frame %.1f ms after exec (%.1f ms after main), %.1f ms after the %.0f ms route delay\n",
        fromExec, times[0] - times[1], fromExec - delayMs, delayMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* reportFd = std::getenv(kReportFd);
    if (reportFd == nullptr) return timeChild(argc > 0 ? argv[0] : "bench_startup");
    const int report = std::atoi(reportFd);
    const double mainAt = monotonicMs();
    // As the program's main does for a window.
    engine::SdlPlatform::prepareWindow();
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
        menuMs = monotonicMs();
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
    const double times[2] = {menuMs, mainAt};
    const bool written = write(report, times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(report);
    return written ? 0 : 1;
}
