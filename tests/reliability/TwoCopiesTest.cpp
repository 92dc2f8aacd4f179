// Two copies of the program on one data folder, as two windows (or two browser tabs) have: both write
// the whole time, neither is told the store cannot be written, every value a copy reported durable is
// in the file unless the other copy wrote that key later, and a best score is never lower than either
// copy showed. Then the best-score setters of each game against another copy's write that this copy
// has not read: the best kept is the larger one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "Scenario.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/UserDefault.h"
#include "game3/G3Score.h"
#include "glimmo/GlimmoUserData.h"
#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRunTimeoutMs = 240000;
const char* const kWriteProblem = "cannot be written";
const std::vector<std::string> kBestKeys = {"max_score", "topscore"};

// The star game from a new game: pairs of taps (select, pop) on random cells.
std::string starPlay(std::mt19937& rng) {
    std::ostringstream script;
    script << "store-set int playing_game_index 1\nwait 1.3\ntap 240 363\nwait 5\n";
    std::uniform_int_distribution<int> cell(0, 9);
    for (int i = 0; i < 90; ++i) {
        const int x = 24 + 48 * cell(rng), y = 106 + 48 * cell(rng);
        script << "tap " << x << " " << y << "\nwait 0.2\ntap " << x << " " << y << "\nwait 0.6\n";
    }
    return script.str();
}

// 2048 from the number-path menu: random swipes across the board.
std::string play2048(std::mt19937& rng) {
    std::ostringstream script;
    script << "store-set int playing_game_index 0\nstore-set bool can_show_glimmo_game true\nstore-set int "
              "is_show_2048 3\nwait 2.5\ntap 422 320\nwait 2\n";
    const char* const swipes[] = {"swipe 140 400 340 400", "swipe 340 400 140 400", "swipe 240 300 240 500",
                                  "swipe 240 500 240 300"};
    std::uniform_int_distribution<int> pick(0, 3);
    for (int i = 0; i < 250; ++i) script << swipes[pick(rng)] << "\nwait 0.15\n";
    return script.str();
}

struct Copy {
    std::vector<GameProcess::Report> reports;
    std::string errorText;
    json lastStore;
    // The class of the screen the copy ended on.
    std::string screen;
    int status = -1;
};

// Runs the two scripts at once on dataDir, each copy with its own seed.
std::pair<Copy, Copy> playTogether(const std::string& dataDir, const std::string& first,
                                   const std::string& second) {
    const std::string side = GameRun::makeTempDir();
    Copy copies[2];
    const std::string scripts[2] = {first, second};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            const std::string scriptPath = side + "/script" + std::to_string(i) + ".txt";
            const std::string errPath = side + "/stderr" + std::to_string(i) + ".txt";
            std::ofstream(scriptPath) << scripts[i] << "dump\nquit\n";
            GameProcess game;
            GameProcess::Options o;
            o.program = scenario::Scenario::programPath();
            o.dataDir = dataDir;
            o.stderrFile = errPath;
            o.reportSets = true;
            o.extraArgs = {"--seed", std::to_string(11 + i), "--host", "silent", "--script", scriptPath};
            if (!game.start(o)) return;
            std::string dump;
            if (game.readDump(dump, kRunTimeoutMs)) {
                const json last = json::parse(dump, nullptr, false);
                copies[i].lastStore = last.value("store", json::object());
                const json screens = last.value("scene", json::object()).value("children", json::array());
                if (!screens.empty()) copies[i].screen = screens[0].value("class", std::string());
            }
            copies[i].status = game.finish(kRunTimeoutMs);
            copies[i].reports = game.reports();
            std::ifstream err(errPath);
            std::stringstream all;
            all << err.rdbuf();
            copies[i].errorText = all.str();
        });
    }
    for (std::thread& t : threads) t.join();
    std::error_code ec;
    fs::remove_all(side, ec);
    return {copies[0], copies[1]};
}

// The store as a third copy finds it, before it launches anything.
std::map<std::string, std::string> storeOf(const std::string& dataDir) {
    const GameRun run = GameRun::run(dataDir, "dump");
    std::map<std::string, std::string> out;
    if (run.dumps.empty()) return out;
    const json& store = run.dumps[0].at("store");
    for (auto it = store.begin(); it != store.end(); ++it) out[it.key()] = DumpChecker::valueText(it.value());
    return out;
}

std::map<std::string, std::string> lastReported(const Copy& copy) {
    std::map<std::string, std::string> last;
    for (const GameProcess::Report& r : copy.reports) last[r.key] = r.value;
    return last;
}

// How much each copy writes depends on the other (a best the other copy beat is not written), so what
// shows that a copy played is said by each test.
void expectBothKept(const std::string& what, const std::function<bool(const Copy&)>& played, const Copy& a,
                    const Copy& b, const std::map<std::string, std::string>& file) {
    SCOPED_TRACE(what);
    for (const Copy* copy : {&a, &b}) {
        EXPECT_EQ(copy->status, 0) << copy->errorText;
        EXPECT_EQ(copy->errorText.find(kWriteProblem), std::string::npos) << copy->errorText;
        EXPECT_TRUE(played(*copy)) << "the copy did not play; it ended on " << copy->screen;
    }
    const std::map<std::string, std::string> lastA = lastReported(a), lastB = lastReported(b);
    std::map<std::string, std::vector<std::string>> candidates;
    for (const auto* last : {&lastA, &lastB}) {
        for (const auto& [key, value] : *last) candidates[key].push_back(value);
    }
    for (const auto& [key, values] : candidates) {
        if (std::find(kBestKeys.begin(), kBestKeys.end(), key) != kBestKeys.end()) continue;
        auto found = file.find(key);
        ASSERT_NE(found, file.end()) << key << " was reported durable and is gone";
        EXPECT_NE(std::find(values.begin(), values.end(), found->second), values.end())
            << key << " holds " << found->second << ", which neither copy's last write said";
    }
    for (const std::string& key : kBestKeys) {
        long shown = -1;
        for (const Copy* copy : {&a, &b}) {
            long previous = -1;
            for (const GameProcess::Report& r : copy->reports) {
                if (r.key != key) continue;
                const long value = std::stol(r.value);
                EXPECT_GE(value, previous) << key << " went down in one copy's reports";
                previous = value;
                shown = std::max(shown, value);
            }
            if (copy->lastStore.contains(key)) shown = std::max(shown, copy->lastStore[key].get<long>());
        }
        if (shown < 0) continue;
        auto found = file.find(key);
        ASSERT_NE(found, file.end()) << key;
        EXPECT_EQ(std::stol(found->second), shown) << key << " is lower than a copy showed";
    }
}

TEST(TwoCopies, BothPlayTheStarGameOnOneFolder) {
    const std::string dataDir = GameRun::makeTempDir();
    std::mt19937 rngA(1), rngB(2);
    const auto [a, b] = playTogether(dataDir, starPlay(rngA), starPlay(rngB));
    // Every pop stores the game's score.
    const auto popped = [](const Copy& copy) {
        return std::count_if(copy.reports.begin(), copy.reports.end(),
                             [](const GameProcess::Report& r) { return r.key == "game_score"; }) > 3;
    };
    expectBothKept("star game", popped, a, b, storeOf(dataDir));
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

TEST(TwoCopies, BothPlay2048OnOneFolder) {
    const std::string dataDir = GameRun::makeTempDir();
    std::mt19937 rngA(3), rngB(4);
    const auto [a, b] = playTogether(dataDir, play2048(rngA), play2048(rngB));
    // Swipes never leave the board's screen.
    const auto on2048 = [](const Copy& copy) { return copy.screen == "G3GameLayer"; };
    expectBothKept("2048", on2048, a, b, storeOf(dataDir));
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

// The games' best-score setters, in this process, while "another copy" (a second connection) stores a
// larger best that this process has not read yet.
TEST(TwoCopies, ABestSetterKeepsTheOtherCopysLargerBest) {
    struct Case {
        const char* name;
        std::string key;
        std::function<int()> readBest;
        std::function<void(const std::function<void()>& otherCopyWrites)> setBest;  // sets 600
    } cases[] = {
        {"star best score", "max_score", [] { return GlimmoUserData::getInstance()->getMaxScore(); },
         [](const std::function<void()>& other) {
             other();
             GlimmoUserData::getInstance()->setMaxScore(600);
         }},
        {"star best score inside a level's transaction", "max_score",
         [] { return GlimmoUserData::getInstance()->getMaxScore(); },
         [](const std::function<void()>& other) {
             GlimmoUserData::Transaction level;
             GlimmoUserData::getInstance()->setGameScore(600);
             GlimmoUserData::getInstance()->setMaxScore(600);
             other();
             // Once the writer has looked at the file again, and before the level's writes reach
             // the store: the best they will keep.
             ASSERT_TRUE(engine::UserDefault::flush());
             EXPECT_EQ(GlimmoUserData::getInstance()->getMaxScore(), 1500);
         }},
        {"2048 top score", "topscore", [] { return G3Score::getInstance()->getTopScore(); },
         [](const std::function<void()>& other) {
             other();
             G3Score::getInstance()->setTopScore(600);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = GameRun::makeTempDir();
        const std::string path = dir + "/store.sqlite";
        engine::UserDefault::setStorePath(path);
        engine::UserDefault::getInstance()->setIntegerForKey(c.key, 500);
        EXPECT_EQ(c.readBest(), 500);
        // This copy's 500 is on the file before the other copy stores its best.
        ASSERT_TRUE(engine::UserDefault::flush());
        {
            engine::KeyValueStore other(path);
            c.setBest([&] { ASSERT_TRUE(other.put(c.key, {1, "1500", true})); });
        }
        // The setter's write has been decided against the file by then.
        ASSERT_TRUE(engine::UserDefault::flush());
        EXPECT_EQ(c.readBest(), 1500);
        engine::UserDefault::closeStore();
        engine::UserDefault::setStorePath(path);
        EXPECT_EQ(c.readBest(), 1500) << "the other copy's best was lowered in the file";
        engine::UserDefault::setStorePath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// A copy's game under way is its own: another copy that starts a new game (or spends chances, or moves the
// level on) on the same folder meanwhile changes nothing of it. Copy A plays its first part and stops
// (still running); copy B, a second program on the folder, plays; then A plays on. A ends exactly as it
// ends when nobody else played: the same screen and the same score and board in the store.
TEST(TwoCopies, ACopysRunningGameIsItsOwnWhileAnotherCopyPlays) {
    const std::string starBoard =
        "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;"
        "3;1;3;2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1";
    // Two red stars at the bottom left and nothing else: popping them ends the level.
    std::string lastPair = "1;1";
    for (int i = 2; i < 100; ++i) lastPair += ";0";
    const std::string starSaved =
        "store-set int playing_game_index 1\nstore-set int level_index 3\n"
        "store-set int level_target 5000\nstore-set int max_score 9000\n";
    // Copy B starts a new star game from its menu.
    const std::string starNewGame = "wait 2\ntap 240 360\nwait 4\n";
    struct Case {
        const char* name;
        std::string first;              // A up to the other copy's play
        std::string other;              // B's whole run
        std::string second;             // A after it
        std::vector<std::string> keys;  // A's running values, as the store holds them once A played on
        const char* best;               // the star game's best, shared and kept at the larger; "" for none
    } cases[] = {
        {"a star game's score under way",
         starSaved + "store-set int game_score 2140\nstore-set string last_stars " + starBoard +
             "\nwait 2\ntap 240 247\nwait 7\ntap 24 106\nwait 0.3\ntap 24 106\nwait 1\n",
         starNewGame,
         "tap 120 200\nwait 0.3\ntap 120 200\nwait 2\n",
         {"game_score", "last_stars"},
         "9000"},
        {"a star level's end against its own target",
         starSaved + "store-set int game_score 2990\nstore-set string last_stars " + lastPair +
             "\nwait 2\ntap 240 247\nwait 7\n",
         starNewGame,
         "tap 24 106\nwait 0.3\ntap 24 106\nwait 12\n",
         {"game_score", "level_index", "level_target", "pre_game_score"},
         "9000"},
        {"a number-path board's chances and level",
         "store-set int playing_game_index 0\nstore-set int level 2\nwait 2.5\ntap 240 320\nwait 8\n",
         "store-set int chance_count 0\nstore-set int level 9\nwait 0.1\n",
         // The pause overlay's replay spends one of A's chances and replays A's level.
         "key back\nwait 2\ntap 240 400\nwait 10\n",
         {"chance_count"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> stored[2];
        json screens[2];
        for (const bool together : {false, true}) {
            const std::string dataDir = GameRun::makeTempDir();
            GameProcess a;
            GameProcess::Options o;
            o.program = scenario::Scenario::programPath();
            o.dataDir = dataDir;
            o.extraArgs = {"--seed", "1", "--epoch", "1750000000", "--host", "silent"};
            ASSERT_TRUE(a.start(o));
            std::string dump;
            ASSERT_TRUE(a.send(c.first + "dump\n"));
            ASSERT_TRUE(a.readDump(dump, kRunTimeoutMs));
            if (together) {
                const GameRun other =
                    GameRun::run(dataDir, c.other + "dump\n", false,
                                 {"--seed", "2", "--epoch", "1750000100", "--host", "silent"});
                ASSERT_EQ(other.status, 0) << other.errorText;
                ASSERT_FALSE(other.dumps.empty());
            }
            ASSERT_TRUE(a.send(c.second + "dump\n"));
            ASSERT_TRUE(a.readDump(dump, kRunTimeoutMs));
            EXPECT_EQ(a.finish(kRunTimeoutMs), 0);
            const json last = json::parse(dump);
            screens[together] = last.at("scene");
            for (const std::string& key : c.keys) {
                stored[together][key] = DumpChecker::valueText(last.at("store").value(key, json()));
            }
            if (*c.best != '\0') {
                EXPECT_EQ(DumpChecker::valueText(last.at("store").value("max_score", json())), c.best)
                    << "the best is not kept at the larger";
            }
            std::error_code ec;
            fs::remove_all(dataDir, ec);
        }
        EXPECT_EQ(stored[1], stored[0]) << "another copy's play changed this copy's game";
        EXPECT_TRUE(screens[1] == screens[0]) << "the screen differs from the one played alone";
    }
}

}  // namespace
