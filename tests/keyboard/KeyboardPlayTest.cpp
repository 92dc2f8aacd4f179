// Played by keys alone: the scripts of tools/assets/keyboard (Tab, arrows, Enter and waits from the launch)
// finish a star level, a number-path level and a 2048 game, headless in both languages and in a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Scenario.h"
#include "TempDir.h"

namespace {

using scenario::json;
using scenario::Scenario;

// A new game's first star level asks for this score (the later ones for more).
constexpr int kFirstStarTarget = 1000;

const std::string kScripts = std::string(GS_SOURCE_DIR) + "/tools/assets/keyboard/";

struct Case {
    const char* name;
    const char* script;
    // What is missing from the end the script must reach, or "" when it is there.
    std::function<std::string(const json& dump)> missing;
};

bool shows(const json& dump, const char* layerClass) {
    return scenario::findFirstByClass(dump.at("scene"), layerClass) != nullptr;
}

const Case kCases[] = {
    {"a star level played to its target, and the next level entered", "star-level.txt",
     [](const json& dump) -> std::string {
         if (scenario::storedInt(dump, "level_index", 0) != 2) return "the second level is not stored";
         if (scenario::storedInt(dump, "pre_game_score", 0) < kFirstStarTarget)
             return "the first level ended below its target";
         if (scenario::screenClass(dump) != "GameMainLayer" || dump.at("transition").get<bool>())
             return "the star board is not on show";
         return "";
     }},
    {"the first number-path level won", "number-path-level.txt",
     [](const json& dump) -> std::string {
         if (!shows(dump, "G2GameWinLayer")) return "no win overlay";
         if (scenario::storedInt(dump, "level", 1) != 2) return "the next level is not stored";
         return "";
     }},
    {"a 2048 game played to its end", "2048-game.txt",
     [](const json& dump) -> std::string {
         return shows(dump, "G3GameOverLayer") ? "" : "no game-over overlay";
     }},
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The options of the script's header, given to the run as well (the run's own defaults would win over them).
void takeOptions(Scenario& run, const std::string& text) {
    for (const std::string& line : linesOf(text)) {
        std::istringstream words(line);
        std::string word, name, value;
        if (words >> word >> name >> value && word == "option") run.option(name, value);
    }
}

TEST(KeyboardPlayTest, TheScriptsUseTheKeyboardAlone) {
    for (const Case& c : kCases) {
        const std::string text = readBytes(kScripts + c.script);
        ASSERT_FALSE(text.empty()) << c.script;
        bool pressesTab = false;
        for (const std::string& line : linesOf(text)) {
            const std::string word = line.substr(0, line.find(' '));
            EXPECT_TRUE(line.empty() || word == "#" || word == "option" || word == "key" || word == "wait" ||
                        word == "frames")
                << c.script << ": " << line;
            pressesTab = pressesTab || line == "key tab";
        }
        EXPECT_TRUE(pressesTab) << c.script;
    }
}

TEST(KeyboardPlayTest, EachScriptFinishesItsGameHeadlessInBothLanguages) {
    for (const Case& c : kCases) {
        for (const char* lang : {"zh", "en"}) {
            Scenario run;
            const std::string text = readBytes(kScripts + c.script);
            takeOptions(run, text);
            if (std::string(lang) == "en") run.option("--lang", "en");
            const scenario::Result result = run.run(text + "dump\n");
            ASSERT_EQ(result.exitCode, 0) << c.name << " " << lang << ": " << result.errorText;
            ASSERT_FALSE(result.dumps.empty()) << c.name << " " << lang;
            EXPECT_EQ(c.missing(result.lastDump()), "") << c.name << " (" << lang << ")";
        }
    }
}

// The same scripts replayed in a window: the same end, through the window runner's own input path.
TEST(KeyboardWindowTest, EachScriptFinishesItsGameInAWindow) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display; run under xvfb-run (ctest -L display)";
    for (const Case& c : kCases) {
        testsupport::TempDir dir("gs-keyboard-window");
        const std::string script = dir.path() + "/script.txt";
        const std::string out = dir.path() + "/out.txt";
        writeBytes(script, readBytes(kScripts + c.script) + "dump\n");
        const std::string command = Scenario::programPath() + " --data-dir " + dir.path() +
                                    "/data --exit-at-end --script " + script + " > " + out + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": " << readBytes(out);
        json last;
        for (const std::string& line : linesOf(readBytes(out))) {
            if (line.rfind("{\"time\"", 0) == 0) last = json::parse(line);
        }
        ASSERT_FALSE(last.is_null()) << c.name << ": no dump in " << readBytes(out);
        EXPECT_EQ(c.missing(last), "") << c.name << " (in a window)";
    }
}

}  // namespace
