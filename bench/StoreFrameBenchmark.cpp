// Star-game pops drawn frame by frame at 480x800 while the store's file syncs take as long as a phone's
// flash may (a file layer that sleeps in every sync): each pop frame (the frame that takes the pop's
// touch and stores its board and score) is timed on its own. Also counts the syncs made on the thread
// that runs the frames once the game has launched.
// Usage: bench_store_frames [--sync-ms MS] [--pops N]   (defaults 20 and 99)
// The last line is "pops N median X.XXX ms p95 Y.YYY ms p99 Z.ZZZ ms max M.MMM ms over16.7 K over33 L
// frame-thread-syncs S syncs T".
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HookedVfs.h"
#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"
#include "bench/BenchScript.h"
#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/UserDefault.h"
#include "shell/AppDelegate.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kTwoFramesMs = 2 * kFrameBudgetMs;

std::atomic<int> syncs{0};
std::atomic<int> frameThreadSyncs{0};
std::atomic<bool> counting{false};
std::thread::id frameThread;
int syncSleepMs = 20;

}  // namespace

int main(int argc, char** argv) {
    int pops = 99;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sync-ms") syncSleepMs = std::max(0, std::atoi(argv[i + 1]));
        if (option == "--pops") pops = std::max(1, std::atoi(argv[i + 1]));
    }
    frameThread = std::this_thread::get_id();
    enginetest::FileHooks hooks;
    hooks.sync = [](const std::string&, const std::function<int()>& real) {
        std::this_thread::sleep_for(std::chrono::milliseconds(syncSleepMs));
        ++syncs;
        if (counting && std::this_thread::get_id() == frameThread) ++frameThreadSyncs;
        return real();
    };
    enginetest::HookedVfs slowFlash("slow-flash", hooks);
    if (!slowFlash.registered()) {
        std::fprintf(stderr, "bench_store_frames: the file layer could not be registered\n");
        return 1;
    }

    CommandLine options;
    options.headless = true;
    options.width = 480;
    options.height = 800;
    options.epochSeconds = 1750000000;
    options.host = CommandLine::HostMode::Silent;
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    const char* tmp = std::getenv("TMPDIR");
    options.dataDir = (std::filesystem::path(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") /
                       ("bench-store-frames-" + std::to_string(getpid())))
                          .string();
    std::string error;
    AppEnvironment environment;
    if (!environment.prepare(options, argv[0], error)) {
        std::fprintf(stderr, "bench_store_frames: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<engine::HeadlessPlatform> platform = engine::HeadlessPlatform::create(480, 800);
    if (!platform) return 1;
    std::vector<double> popMs;
    {
        AppDelegate app;
        PlatformRun run(app, *platform, options, environment);
        std::ostringstream ignored;
        ScriptDriver driver(run.session(), run.scriptHooks(false), ignored);
        for (const char* line : {"store-set int playing_game_index 1", "wait 2", "tap 240 360", "wait 7"})
            driver.execute(line);
        // The first draw makes the board's scaled pictures; a window has made them long before a pop.
        engine::Director::getInstance()->drawScene(platform->renderer());
        counting = true;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        std::mt19937 rng(1);
        std::uniform_int_distribution<int> cell(0, 9);
        int sincePop = 0;
        for (int attempt = 0; attempt < 40 * pops && static_cast<int>(popMs.size()) < pops; ++attempt) {
            const int x = 24 + 48 * cell(rng), y = 106 + 48 * cell(rng);
            const std::string at = std::to_string(x) + " " + std::to_string(y);
            driver.execute("tap " + at);
            driver.execute("wait 0.2");
            const int scoreBefore = store->getIntegerForKey("game_score", 0);
            driver.execute("down " + at);
            driver.execute("frames 1");
            driver.execute("up " + at);
            const auto start = std::chrono::steady_clock::now();
            driver.execute("frames 1");
            // Drawn, as a window draws each frame it shows.
            engine::Director::getInstance()->drawScene(platform->renderer());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (store->getIntegerForKey("game_score", 0) != scoreBefore) {
                popMs.push_back(ms);
                sincePop = 0;
            }
            driver.execute("wait 0.6");
            // A game that ended (nothing popped for a while) starts again through the game-over
            // overlay's restart button; taps elsewhere on it do nothing.
            if (++sincePop > 30) {
                for (const char* line : {"wait 8", "tap 355 340", "wait 5"}) driver.execute(line);
                engine::Director::getInstance()->drawScene(platform->renderer());
                sincePop = 0;
            }
        }
        counting = false;
    }
    environment.shutdown();
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);

    const auto over = [&](double limit) {
        return std::count_if(popMs.begin(), popMs.end(), [&](double ms) { return ms > limit; });
    };
    std::printf(
        "pops %zu median %.3f ms p95 %.3f ms p99 %.3f ms max %.3f ms over16.7 %ld over33 %ld "
        "frame-thread-syncs %d syncs %d (sync %d ms)\n",
        popMs.size(), bench::percentile(popMs, 0.5), bench::percentile(popMs, 0.95),
        bench::percentile(popMs, 0.99), popMs.empty() ? 0.0 : *std::max_element(popMs.begin(), popMs.end()),
        over(kFrameBudgetMs), over(kTwoFramesMs), frameThreadSyncs.load(), syncs.load(), syncSleepMs);
    return popMs.size() >= static_cast<size_t>(pops) ? 0 : 3;
}
