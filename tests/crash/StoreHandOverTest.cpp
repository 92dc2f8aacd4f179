// Going to the background and closing hand the store's writer what is pending and wait for it: with
// every sync of the file slowed as a phone's flash may be, the star game pops a pair, stores its level
// end, and the moment the run goes to the background (or shuts down) the file holds every value the
// game holds, read through a connection of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "HookedVfs.h"
#include "TempDir.h"
#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/UserDefault.h"
#include "shell/AppDelegate.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlowSyncMs = 40;

std::string tempFolder() { return testsupport::makeTempDir("gs-hand-over"); }

// The rows of the file through the plain file layer, not the slowed one.
std::map<std::string, std::string> fileRows(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
        while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
            rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

std::map<std::string, std::string> heldByTheGame() {
    std::map<std::string, std::string> held;
    for (const auto& [key, value] : engine::UserDefault::getInstance()->getAll()) held[key] = value.text;
    return held;
}

std::string pairBoard() {
    std::string board = "4;4";
    for (int i = 2; i < 100; ++i) board += ";0";
    return board;
}

// Plays the script in this process and leaves (to the background, or closing); what the game held and
// what the file held right then, as "key=value" lines, the two parts split by a line "--".
std::string playAndLeave(bool closing) {
    enginetest::FileHooks hooks;
    hooks.sync = [](const std::string&, const std::function<int()>& real) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowSyncMs));
        return real();
    };
    enginetest::HookedVfs slowFlash("slow-flash", hooks);
    const std::string dir = tempFolder();
    if (!slowFlash.registered() || dir.empty()) return "no file layer or folder";
    CommandLine options;
    options.headless = true;
    options.epochSeconds = 1750000000;
    options.host = CommandLine::HostMode::Silent;
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    options.dataDir = dir;
    std::string error;
    AppEnvironment environment;
    if (!environment.prepare(options, "", error)) return error;
    std::unique_ptr<engine::HeadlessPlatform> platform = engine::HeadlessPlatform::create(480, 800);
    if (!platform) return "no platform";
    const std::string path = dir + "/store.sqlite";
    std::map<std::string, std::string> held, file;
    {
        AppDelegate app;
        PlatformRun run(app, *platform, options, environment);
        std::ostringstream ignored;
        ScriptDriver driver(run.session(), run.scriptHooks(false), ignored);
        // Writes in quick succession: the seeds, a saved board continued, a pop that ends the level,
        // its bonus and the next level; then the run leaves at once.
        const std::string script =
            "store-set int playing_game_index 1\nstore-set int level_index 1\n"
            "store-set int level_target 1000\nstore-set int game_score 900\n"
            "store-set int max_score 900\nstore-set string last_stars " +
            pairBoard() + "\nwait 1.3\ntap 240 247\nwait 4\ntap 24 106\nwait 0.3\ntap 24 106\nwait 6\n";
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) driver.execute(line);
        held = heldByTheGame();
        if (!closing) {
            driver.execute("background");
            file = fileRows(path);
        }
    }
    environment.shutdown();
    if (closing) file = fileRows(path);
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::string out;
    for (const auto& [key, value] : held) out += key + "=" + value + "\n";
    out += "--\n";
    for (const auto& [key, value] : file) out += key + "=" + value + "\n";
    return out;
}

TEST(StoreHandOver, GoingToTheBackgroundOrClosingLeavesTheFileHoldingWhatTheGameHolds) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "going to the background");
        // Each run in a child of its own, as each run of the program is a process of its own.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            const std::string out = playAndLeave(closing);
            const ssize_t written = ::write(fds[1], out.data(), out.size());
            ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
        }
        ::close(fds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        const size_t split = text.find("--\n");
        ASSERT_NE(split, std::string::npos) << text;
        const std::string held = text.substr(0, split), file = text.substr(split + 3);
        EXPECT_NE(held.find("level_index=2\n"), std::string::npos) << "the play did not reach the next level";
        EXPECT_EQ(file, held) << "the file misses what the game held when it left";
    }
}

}  // namespace
