// The real window: it opens on a display, plays a script, and shows the same picture as the headless
// run of that script. Needs a display (ctest runs it under Xvfb with the label "display").
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::Scenario;

// Runs the program with a script in a window or headless, on its own fresh data folder.
int runProgram(bool headless, const std::string& dir, const std::string& script) {
    const std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    const std::string command = Scenario::programPath() + (headless ? " --headless" : "") + " --data-dir " +
                                dir + "/data --seed 1 --epoch 1750000000 --host silent --script " +
                                scriptPath + " > " + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DisplaySmokeTest, TheWindowShowsWhatTheHeadlessRunDraws) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display; run under xvfb-run (ctest -L display)";
    Scenario windowRun, headlessRun;
    const std::string script = "wait 1.5\nshot {DIR}/frame.png\nquit\n";
    auto forDir = [&](const std::string& dir) {
        std::string s = script;
        s.replace(s.find("{DIR}"), 5, dir);
        return s;
    };
    ASSERT_EQ(runProgram(false, windowRun.dataDir(), forDir(windowRun.dataDir())), 0)
        << readBytes(windowRun.dataDir() + "/out.txt");
    ASSERT_EQ(runProgram(true, headlessRun.dataDir(), forDir(headlessRun.dataDir())), 0)
        << readBytes(headlessRun.dataDir() + "/out.txt");
    const std::string shown = readBytes(windowRun.dataDir() + "/frame.png");
    const std::string drawn = readBytes(headlessRun.dataDir() + "/frame.png");
    ASSERT_FALSE(shown.empty()) << "the window run saved no picture";
    ASSERT_FALSE(drawn.empty()) << "the headless run saved no picture";
    EXPECT_TRUE(shown == drawn) << "the window's picture differs from the headless one";
}

}  // namespace
