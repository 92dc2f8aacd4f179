// Crashes inside the store's commits, made deterministic: a child runs the game in this process image
// with a file layer that ends it at its Nth sync, for every N the uninterrupted run reaches, while it
// plays a star level's end, a 2048 record or a number-path win. Every value the child reported durable
// before it died must be in the file, and a copy of the program continuing on the folder must reach
// what the uninterrupted run reached: the same level, a score no higher, the bonus paid once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FaultyVfs.h"
#include "Scenario.h"
#include "TempDir.h"
#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "shell/AppDelegate.h"
#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Store = std::map<std::string, std::string>;

constexpr int kTimeoutMs = 120000;
const std::vector<std::string> kOptions = {"--seed", "5", "--epoch", "1750000000", "--host", "silent"};
const char* const kCountsLine = "calls\t";

std::string tempDir() { return testsupport::makeTempDir("gs-crash"); }

Store storeOf(const json& dump) {
    Store out;
    const json store = dump.value("store", json::object());
    for (auto it = store.begin(); it != store.end(); ++it) out[it.key()] = DumpChecker::valueText(it.value());
    return out;
}

// The real program on the folder, driven command by command.
class Copy {
public:
    explicit Copy(const std::string& dataDir) {
        GameProcess::Options o;
        o.program = scenario::Scenario::programPath();
        o.dataDir = dataDir;
        o.extraArgs = kOptions;
        started_ = game_.start(o);
    }
    ~Copy() { game_.finish(kTimeoutMs); }
    // Sends the lines, then a dump; the dump, or null when the copy did not answer.
    json after(const std::string& lines) {
        if (!started_) return nullptr;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) game_.send(line);
        game_.send("dump");
        std::string text;
        return game_.readDump(text, kTimeoutMs) ? json::parse(text, nullptr, false) : json(nullptr);
    }

private:
    GameProcess game_;
    bool started_ = false;
};

struct Play {
    const char* name;
    std::string seed;  // store-set lines, written before the run under test
    std::string script;
    // Plays on from whatever a crash left to where the script leads; the final dump.
    std::function<json(Copy&)> continueGame;
    // Compared with the uninterrupted run after continuing: equal, or (bests) no higher.
    std::vector<std::string> sameKeys;
    std::vector<std::string> noHigherKeys;
};

struct ChildRun {
    int status = -1;
    std::vector<std::pair<std::string, std::string>> reports;
    int syncs = -1;
    int writes = -1;
};

// Runs the script in a forked child of this test on dataDir, through the faulty file layer, ending at
// call crashAt of that kind (0: never); what it reported durable and, when it ran to its end, its counts.
ChildRun runChild(const std::string& dataDir, const std::string& script, enginetest::FaultyVfs::Call call,
                  int crashAt) {
    ChildRun result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        enginetest::FaultyVfs vfs;
        if (crashAt > 0) vfs.exitAt(call, crashAt);
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--report-sets",
                                         std::to_string(fds[1])};
        args.insert(args.end(), kOptions.begin(), kOptions.end());
        CommandLine options;
        std::string error;
        AppEnvironment environment;
        if (!CommandLine::parse(args, options, error) ||
            !environment.prepare(options, fs::read_symlink("/proc/self/exe").string(), error)) {
            ::_exit(2);
        }
        int code = 0;
        {
            AppDelegate app;
            std::istringstream in(script + "quit\n");
            std::ostringstream out;
            code = HeadlessRunner(options, environment).run(app, in, "", out);
        }
        const std::string line = kCountsLine + std::to_string(vfs.calls(enginetest::FaultyVfs::Call::Sync)) +
                                 "\t" + std::to_string(vfs.calls(enginetest::FaultyVfs::Call::Write)) + "\n";
        if (::write(fds[1], line.data(), line.size()) < 0) code = 3;
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kCountsLine, 0) == 0) {
            std::istringstream counts(line.substr(std::string(kCountsLine).size()));
            counts >> result.syncs >> result.writes;
            continue;
        }
        const size_t tab = line.find('\t', 4);
        if (line.rfind("set\t", 0) == 0 && tab != std::string::npos)
            result.reports.emplace_back(line.substr(4, tab - 4), line.substr(tab + 1));
    }
    return result;
}

// A fresh folder holding the seed, written by the program itself.
std::string seededFolder(const Play& play) {
    const std::string dir = tempDir();
    Copy(dir).after(play.seed);
    return dir;
}

void expectOutcome(const Play& play, const Store& expected, const Store& found) {
    for (const std::string& key : play.sameKeys) {
        EXPECT_EQ(found.count(key) ? found.at(key) : "<absent>",
                  expected.count(key) ? expected.at(key) : "<absent>")
            << key;
    }
    for (const std::string& key : play.noHigherKeys) {
        ASSERT_EQ(found.count(key), 1u) << key;
        EXPECT_LE(std::stol(found.at(key)), std::stol(expected.at(key))) << key;
    }
}

void crashAtEveryWriteAndSync(const Play& play) {
    using Call = enginetest::FaultyVfs::Call;
    // The uninterrupted run, continued the same way, is the yardstick.
    const std::string cleanDir = seededFolder(play);
    const ChildRun clean = runChild(cleanDir, play.script, Call::Sync, 0);
    ASSERT_EQ(clean.status, 0);
    ASSERT_GT(clean.syncs, 0);
    ASSERT_GT(clean.writes, 0);
    Store expected;
    {
        Copy copy(cleanDir);
        expected = storeOf(play.continueGame(copy));
    }
    fs::remove_all(cleanDir);
    ASSERT_FALSE(expected.empty());

    std::vector<std::pair<Call, int>> points;
    for (int n = 1; n <= clean.syncs; ++n) points.emplace_back(Call::Sync, n);
    for (int n = 1; n <= clean.writes; ++n) points.emplace_back(Call::Write, n);
    for (const auto& [call, n] : points) {
        SCOPED_TRACE(std::string(play.name) + ", crashed at " + (call == Call::Sync ? "sync " : "write ") +
                     std::to_string(n));
        const std::string dir = seededFolder(play);
        const ChildRun crashed = runChild(dir, play.script, call, n);
        EXPECT_EQ(crashed.status, enginetest::FaultyVfs::kCrashExitCode) << "the run did not get there";
        // The run is deterministic: it reported what the uninterrupted one did, up to the crash.
        ASSERT_LE(crashed.reports.size(), clean.reports.size());
        EXPECT_TRUE(std::equal(crashed.reports.begin(), crashed.reports.end(), clean.reports.begin()));
        Copy copy(dir);
        const Store left = storeOf(copy.after(""));
        // Every key holds what the run last reported for it, or a value the run went on to write (the
        // crash came after the write, before the sync).
        std::map<std::string, std::set<std::string>> allowed;
        for (size_t i = 0; i < clean.reports.size(); ++i) {
            const auto& [key, value] = clean.reports[i];
            if (i < crashed.reports.size()) {
                allowed[key] = {value};
            } else if (allowed.count(key) != 0) {
                allowed[key].insert(value);
            }
        }
        for (const auto& [key, values] : allowed) {
            const std::string found = left.count(key) ? left.at(key) : "<absent>";
            EXPECT_EQ(values.count(found), 1u)
                << key << " holds " << found << ", which was not reported last";
        }
        expectOutcome(play, expected, storeOf(play.continueGame(copy)));
        fs::remove_all(dir);
        if (::testing::Test::HasFailure()) return;
    }
}

// A level-1 board of one red pair and nothing else: the pop ends the level, the empty board pays the
// whole bonus of 2000, and 920 + 2000 passes the target: level 2.
std::string pairBoard() {
    std::string board = "4;4";
    for (int i = 2; i < 100; ++i) board += ";0";
    return board;
}

bool atLevel(const json& dump, int level) { return storeOf(dump)["level_index"] == std::to_string(level); }

const std::string kPopThePair = "tap 24 106\nwait 0.3\ntap 24 106\n";
const std::string kG2Win =
    "swipe 180 322 300 322\nwait 0.3\nswipe 240 382 240 262\nwait 0.3\nswipe 240 382 240 262\nwait 0.3\n"
    "swipe 180 322 300 322\nwait 0.3\nswipe 240 382 240 262\nwait 0.3\nswipe 180 322 300 322\nwait 2.5\n";
const std::string kTo2048 = "wait 2.5\ntap 422 320\nwait 2\n";

std::string swipes2048() {
    const char* const moves[] = {"swipe 140 400 340 400", "swipe 240 300 240 500", "swipe 340 400 140 400",
                                 "swipe 240 500 240 300"};
    std::string out;
    for (int i = 0; i < 24; ++i) out += std::string(moves[i % 4]) + "\nwait 0.2\n";
    return out;
}

TEST(CrashPoint, AStarLevelEndCrashedAtEverySyncEndsAtLevelTwoWithTheBonusPaidOnce) {
    crashAtEveryWriteAndSync({"star level end",
                              "store-set int playing_game_index 1\nstore-set int level_index 1\n"
                              "store-set int level_target 1000\nstore-set int game_score 900\n"
                              "store-set int max_score 900\nstore-set string last_stars " +
                                  pairBoard() + "\n",
                              "wait 1.3\ntap 240 247\nwait 4\n" + kPopThePair + "wait 10\n",
                              [](Copy& copy) {
                                  // Continue the saved board; pop the pair if it is still there.
                                  json dump = copy.after("wait 1.3\ntap 240 247\nwait 4");
                                  if (atLevel(dump, 1)) dump = copy.after(kPopThePair + "wait 10");
                                  return dump;
                              },
                              {"level_index", "level_target", "game_score", "pre_game_score", "max_score"},
                              {}});
}

TEST(CrashPoint, A2048RecordCrashedAtEverySyncKeepsNoHigherBest) {
    crashAtEveryWriteAndSync({"2048 record",
                              "store-set int playing_game_index 0\nstore-set bool can_show_glimmo_game true\n"
                              "store-set int is_show_2048 3\nstore-set int topscore 0\n",
                              kTo2048 + swipes2048(),
                              [](Copy& copy) { return copy.after(kTo2048); },
                              {"playing_game_index"},
                              {"topscore"}});
}

TEST(CrashPoint, ANumberPathWinCrashedAtEverySyncEndsAtLevelTwoWithNoChanceSpent) {
    crashAtEveryWriteAndSync({"number-path win",
                              "store-set int playing_game_index 0\n",
                              "wait 2.5\ntap 240 320\nwait 8\n" + kG2Win,
                              [](Copy& copy) {
                                  json dump = copy.after("wait 2.5\ntap 240 320\nwait 8");
                                  if (storeOf(dump)["level"] != "2") dump = copy.after(kG2Win);
                                  return dump;
                              },
                              {"level", "chance_count"},
                              {}});
}

}  // namespace
