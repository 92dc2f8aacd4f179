// SDL and its font, picture and sound libraries load only when a run first needs them: a scripted run
// that plays without taking a shot never loads them, and a run whose SDL cannot be loaded says why
// instead of stopping short.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::Scenario;

namespace fs = std::filesystem;

// Sets an environment variable for the programs the test starts, and takes it back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Runs the script with the dynamic loader's list of the files it opens, and tells whether any of them
// is one of SDL's libraries.
bool runLoadsSdl(Scenario& s, const std::string& script, scenario::Result& result) {
    const std::string traces = s.dataDir() + "/loader";
    fs::create_directories(traces);
    {
        ScopedEnvironment debug("LD_DEBUG", "files");
        ScopedEnvironment output("LD_DEBUG_OUTPUT", traces + "/trace");
        result = s.run(script);
    }
    bool loaded = false;
    for (const auto& entry : fs::directory_iterator(traces)) {
        const std::string trace = readBytes(entry.path().string());
        loaded = loaded || trace.find("libSDL2") != std::string::npos;
    }
    return loaded;
}

const char* const kStarGame =
    "store-set int playing_game_index 1\nwait 2\ntap 240 360\nwait 7\ndump\n"
    "tap 40 60\nwait 1\ntap 40 60\nwait 1\ntap 200 300\nwait 1\ntap 200 300\nwait 2\ndump\n";
const char* const kNumberPath =
    "store-set int playing_game_index 0\nstore-set int level 3\nwait 2.5\ntap 240 320\nwait 8\ndump\n"
    "swipe 165 400 315 400 0.1\nwait 0.3\nswipe 240 325 240 475 0.1\nwait 1\ndump\n";
const char* const k2048 =
    "store-set int playing_game_index 0\nwait 2.5\ntap 422 320\nwait 2\ndump\n"
    "swipe 165 400 315 400 0.1\nwait 0.2\nswipe 315 400 165 400 0.1\nwait 0.2\n"
    "swipe 240 325 240 475 0.1\nwait 0.2\nswipe 240 475 240 325 0.1\nwait 1\ndump\n";

TEST(LibraryLoadingTest, PlayWithoutShotsNeverLoadsSdl) {
    const struct {
        const char* name;
        const char* script;
        const char* screen;
    } cases[] = {
        {"the first menu", "wait 3\ndump\n", "GameMenuLayer"},
        {"a star game", kStarGame, "GameMainLayer"},
        {"a number-path level", kNumberPath, "G2GameLayer"},
        {"2048", k2048, "G3GameLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        scenario::Result result;
        const bool loaded = runLoadsSdl(s, c.script, result);
        ASSERT_EQ(result.exitCode, 0) << result.errorText;
        ASSERT_FALSE(result.dumps.empty());
        EXPECT_EQ(scenario::screenClass(result.dumps.front()), c.screen)
            << "the script did not reach the game";
        EXPECT_FALSE(loaded) << "a run that draws nothing loaded SDL";
    }
}

TEST(LibraryLoadingTest, AShotLoadsSdlAndShowsTheText) {
    Scenario s;
    const std::string shot = s.dataDir() + "/menu.png";
    scenario::Result result;
    EXPECT_TRUE(runLoadsSdl(s, "wait 3\nshot " + shot + "\n", result));
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(result.errorText, "");
}

// A folder holding a file under SDL's name that is no library, found before the real one.
std::string brokenSdlFolder(const Scenario& s) {
    const std::string folder = s.dataDir() + "/broken-sdl";
    fs::create_directories(folder);
    std::ofstream(folder + "/libSDL2-2.0.so.0") << "not a library\n";
    return folder;
}

TEST(LibraryLoadingTest, WithoutSdlAWindowSaysWhyAndAShotIsStillTaken) {
    Scenario s;
    ScopedEnvironment path("LD_LIBRARY_PATH", brokenSdlFolder(s));

    // Play itself needs no SDL: the run plays and dumps as always, and its shot says what it lacks.
    const std::string shot = s.dataDir() + "/menu.png";
    scenario::Result headless = s.run(std::string(kStarGame) + "shot " + shot + "\n");
    EXPECT_EQ(headless.exitCode, 0) << headless.errorText;
    ASSERT_FALSE(headless.dumps.empty());
    EXPECT_EQ(scenario::screenClass(headless.dumps.back()), "GameMainLayer");
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_NE(headless.errorText.find("text cannot be drawn"), std::string::npos) << headless.errorText;

    const std::string command = Scenario::programPath() + " --data-dir " + s.dataDir() + "/window-data 2>" +
                                s.dataDir() + "/window-err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string said = readBytes(s.dataDir() + "/window-err.txt");
    EXPECT_NE(said.find("cannot load SDL to open a window"), std::string::npos) << said;
}

// SDL_ttf found without a call the game makes: refused with one line that names the call, the run plays
// and its shot is still taken, without text.
TEST(LibraryLoadingTest, AFontLibraryLackingACallIsRefusedWithOneLine) {
    Scenario s;
    ScopedEnvironment path("LD_LIBRARY_PATH", std::string(GS_BINARY_DIR) + "/lacking-ttf");
    const std::string shot = s.dataDir() + "/menu.png";
    const scenario::Result result = s.run(std::string(kStarGame) + "shot " + shot + "\nshot " + shot + "\n");
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_FALSE(result.dumps.empty());
    EXPECT_EQ(scenario::screenClass(result.dumps.back()), "GameMainLayer");
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(
        result.errorText,
        "glimmospecial: text cannot be drawn (SDL lacks TTF_SetFontWrappedAlign, a call the game makes)\n");
}

}  // namespace
