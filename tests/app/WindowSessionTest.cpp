// The window played by hand: real X input (xdotool) on a window that runs in real time, recordings of it
// replayed headless, seeds of its own, a window fitted to the display and a replay that stays open.
// Needs a display and xdotool (ctest runs it under Xvfb with the label "display").
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::json;
using scenario::Scenario;

constexpr int kWindowHeight = 800;  // the default size, shown at zoom 1 on the virtual display
constexpr float kStarCell = 48;
constexpr float kStarBoardBottom = 80;
constexpr double kMenuSeconds = 2.5;     // from the launch to a menu that takes taps
constexpr double kExitWaitSeconds = 15;  // for a closed window's program to end

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Runs xdotool with the given arguments; its standard output.
std::string xdotool(const std::string& args) {
    std::string output;
    FILE* pipe = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

// The last line of a text that parses as a JSON object, or null.
json lastDump(const std::string& text) {
    std::istringstream lines(text);
    json last;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) last = parsed;
    }
    return last;
}

std::string lastDumpLine(const std::string& text) {
    std::istringstream lines(text);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') last = line;
    return last;
}

// The program in a window as a child process; standard output and error go to files in dir.
class WindowRun {
public:
    WindowRun(const std::string& dir, const std::vector<std::string>& options) : dir_(dir) {
        std::vector<std::string> args = {Scenario::programPath(), "--data-dir", dir + "/data"};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open((dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open((dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~WindowRun() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Waits for the program's window; false when none shows.
    bool findWindow() {
        const std::string found = xdotool("search --sync --onlyvisible --pid " + std::to_string(pid_));
        window_ = found.substr(0, found.find('\n'));
        return !window_.empty();
    }
    // A left click at device pixels (origin bottom left, y upwards), through the X server.
    void click(float x, float y) {
        xdotool("mousemove --window " + window_ + " " + std::to_string(static_cast<int>(x)) + " " +
                std::to_string(static_cast<int>(kWindowHeight - y)) + " click 1");
        pause(0.15);
    }
    // A key pressed and released over the window.
    void key(const std::string& name) {
        xdotool("mousemove --window " + window_ + " 240 400 key " + name);
        pause(0.4);
    }
    // The window's width and height on the screen.
    std::pair<int, int> size() {
        std::istringstream lines(xdotool("getwindowgeometry --shell " + window_));
        std::pair<int, int> out;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) out.first = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) out.second = std::atoi(line.c_str() + 7);
        }
        return out;
    }
    bool isRunning() {
        if (exited_) return false;
        const pid_t done = waitpid(pid_, &status_, WNOHANG);
        exited_ = done == pid_;
        return !exited_;
    }
    // Closes the window as its close button does (SDL turns SIGTERM into a quit) and waits for the
    // end; the exit code, or -1 when the program did not end.
    int close() {
        if (isRunning()) kill(pid_, SIGTERM);
        return waitForExit();
    }
    int waitForExit() {
        for (double waited = 0; isRunning() && waited < kExitWaitSeconds; waited += 0.05) pause(0.05);
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    std::string out() const { return readBytes(dir_ + "/out.txt"); }
    std::string err() const { return readBytes(dir_ + "/err.txt"); }

private:
    std::string dir_;
    pid_t pid_ = -1;
    std::string window_;
    bool exited_ = false;
    int status_ = 0;
};

// Prepares a data folder with a headless run, so that the window starts on the given game.
void storeGame(const std::string& dir, int gameIndex) {
    std::ofstream(dir + "/prepare.txt") << "store-set int playing_game_index " << gameIndex << "\nwait 0.1\n";
    const std::string command = Scenario::programPath() + " --headless --data-dir " + dir +
                                "/data --script " + dir + "/prepare.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

#define SKIP_WITHOUT_DISPLAY()                               \
    if (std::getenv("DISPLAY") == nullptr || !haveXdotool()) \
    GTEST_SKIP() << "needs a display and xdotool; run under xvfb-run (ctest -L display)"

void popStars(WindowRun& window) {
    window.click(240, 360);  // Start
    pause(4);                // the level's introduction and the deal
    // Every cell of the three bottom rows with the one above: a deal of five colours has pairs there.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            const float x = kStarCell / 2 + column * kStarCell;
            const float y = kStarCell / 2 + row * kStarCell + kStarBoardBottom;
            window.click(x, y);
            window.click(x, y + kStarCell);
        }
    }
}

void move2048(WindowRun& window) {
    window.click(422, 320);  // the 2048 link of the number-path menu
    pause(2);
    for (const char* arrow : {"Left", "Up", "Right", "Down", "Left"}) window.key(arrow);
}

// The 2048 tiles of a dump: where each is and its number.
std::multiset<std::string> tiles(const json& dump) {
    std::multiset<std::string> out;
    if (dump.is_null()) return out;
    for (const json* tile : scenario::findByClass(dump["scene"], "G3TileSprite")) {
        std::string number;
        for (const json* label : scenario::findByClass(*tile, "Label")) number = label->value("text", "");
        out.insert((*tile)["bounds"].dump() + " " + number);
    }
    return out;
}

struct RecordCase {
    const char* name;
    int gameIndex;
    std::function<void(WindowRun&)> play;
    std::function<void(const json& finalDump)> check;
    // The game quits by itself at the end of the play; otherwise the window is closed.
    bool quits = false;
};

TEST(WindowSessionTest, ARecordingOfTheWindowReplaysHeadlessToTheSameDump) {
    SKIP_WITHOUT_DISPLAY();
    const RecordCase cases[] = {
        {"a star deal and pops", 1, popStars,
         [](const json& dump) { EXPECT_GT(dump["store"].value("game_score", 0), 0) << "no star popped"; }},
        {"2048 moves", 0, move2048,
         [](const json& dump) {
             EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
             EXPECT_GT(tiles(dump).size(), 2u) << "no move spawned a tile";
         }},
        {"the star menu's back key", 1, [](WindowRun& window) { window.key("Escape"); },
         [](const json& dump) { EXPECT_EQ(scenario::screenClass(dump), "GameMenuLayer"); }, true},
        {"the star menu's Quit", 1, [](WindowRun& window) { window.click(240, 133); },
         [](const json& dump) { EXPECT_EQ(scenario::screenClass(dump), "GameMenuLayer"); }, true},
        {"the number-path menu's back key", 0, [](WindowRun& window) { window.key("Escape"); },
         [](const json& dump) { EXPECT_EQ(scenario::screenClass(dump), "G2MenuLayer"); }, true},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario recorded, replayed;
        storeGame(recorded.dataDir(), c.gameIndex);
        const std::string recording = recorded.dataDir() + "/session.txt";
        std::string windowDump;
        {
            WindowRun window(recorded.dataDir(), {"--record", recording});
            ASSERT_TRUE(window.findWindow()) << window.err();
            pause(kMenuSeconds);
            c.play(window);
            pause(1);
            if (c.quits) {
                ASSERT_EQ(window.waitForExit(), 0) << "the game did not quit: " << window.err();
            } else {
                ASSERT_EQ(window.close(), 0) << window.err();
            }
            windowDump = lastDumpLine(window.out());
            const std::string out = window.out();
            EXPECT_EQ(out.find("main loop ended") != std::string::npos, c.quits) << out.substr(0, 200);
        }
        ASSERT_FALSE(windowDump.empty()) << "the window printed no final dump";
        c.check(json::parse(windowDump));

        // Nothing but the recording: its own options and stored values, on a fresh data folder.
        const std::string out = replayed.dataDir() + "/out.txt";
        const std::string command = Scenario::programPath() + " --headless --data-dir " + replayed.dataDir() +
                                    "/data --script " + recording + " >" + out + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string replay = readBytes(out);
        EXPECT_EQ(lastDumpLine(replay), windowDump) << readBytes(recording);
        EXPECT_EQ(replay.find("main loop ended") != std::string::npos, c.quits) << replay.substr(0, 200);
    }
}

// Opens 2048 in a window and closes it; the reported seed and epoch and the tiles on the board.
struct Opening {
    std::string seedLine;
    std::multiset<std::string> board;
};

Opening open2048(const std::vector<std::string>& options) {
    Scenario run;
    storeGame(run.dataDir(), 0);
    std::vector<std::string> args = {"--record", run.dataDir() + "/session.txt"};
    args.insert(args.end(), options.begin(), options.end());
    WindowRun window(run.dataDir(), args);
    Opening opening;
    if (!window.findWindow()) return opening;
    pause(kMenuSeconds);
    window.click(422, 320);
    pause(2);
    window.close();
    std::istringstream lines(window.err());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("seed ", 0) == 0) opening.seedLine = line;
    opening.board = tiles(lastDump(window.out()));
    return opening;
}

TEST(WindowSessionTest, EachLaunchDrawsItsOwnSeedAndTheReportedOneReplaysTheOpening) {
    SKIP_WITHOUT_DISPLAY();
    std::vector<Opening> launches;
    std::set<std::string> seeds;
    std::set<std::multiset<std::string>> boards;
    for (int i = 0; i < 3; ++i) {
        launches.push_back(open2048({}));
        ASSERT_EQ(launches.back().board.size(), 2u) << "no 2048 opening in launch " << i;
        seeds.insert(launches.back().seedLine);
        boards.insert(launches.back().board);
    }
    EXPECT_EQ(seeds.size(), 3u) << "launches reported the same seed";
    // Two tiles of sixteen cells could meet by chance in two launches, hardly in three.
    EXPECT_GT(boards.size(), 1u) << "every launch opened the same board";

    // "seed N epoch E" given back as options.
    std::istringstream said(launches[0].seedLine);
    std::string seedWord, seed, epochWord, epoch;
    said >> seedWord >> seed >> epochWord >> epoch;
    ASSERT_EQ(epochWord, "epoch") << launches[0].seedLine;
    const Opening again = open2048({"--seed", seed, "--epoch", epoch});
    EXPECT_EQ(again.seedLine, launches[0].seedLine);
    EXPECT_EQ(again.board, launches[0].board);
}

TEST(WindowSessionTest, ATooLargeWindowIsFittedToTheDisplayAndMissingSoundIsOneLine) {
    SKIP_WITHOUT_DISPLAY();
    const std::vector<std::string> tooLarge[] = {{"--size", "2000x3000"}, {"--zoom", "16"}};
    for (const std::vector<std::string>& options : tooLarge) {
        SCOPED_TRACE(options[0]);
        Scenario s;
        std::ofstream(s.dataDir() + "/script.txt") << "wait 0.2\n";
        std::vector<std::string> args = {"--script", s.dataDir() + "/script.txt"};
        args.insert(args.end(), options.begin(), options.end());
        WindowRun window(s.dataDir(), args);
        ASSERT_TRUE(window.findWindow()) << window.err();
        std::istringstream display(xdotool("getdisplaygeometry"));
        int displayWidth = 0, displayHeight = 0;
        display >> displayWidth >> displayHeight;
        const std::pair<int, int> shown = window.size();
        EXPECT_GT(shown.first, 0);
        EXPECT_LE(shown.first, displayWidth);
        EXPECT_LE(shown.second, displayHeight);
        ASSERT_EQ(window.close(), 0) << window.err();
        const std::string err = window.err();
        EXPECT_NE(err.find("does not fit the display"), std::string::npos) << err;
        EXPECT_EQ(err.find("no display"), std::string::npos) << err;
        std::istringstream lines(err);
        int soundLines = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.rfind("glimmospecial: ", 0), 0u) << "a line not of the program's own: " << line;
            soundLines += line.find("sound") != std::string::npos ? 1 : 0;
        }
        EXPECT_LE(soundLines, 1) << err;
    }
}

TEST(WindowSessionTest, AWindowReplayKeepsShowingItsLastFrameUntilClosed) {
    SKIP_WITHOUT_DISPLAY();
    Scenario s;
    std::ofstream(s.dataDir() + "/script.txt") << "wait 0.2\ndump\n";
    WindowRun window(s.dataDir(), {"--script", s.dataDir() + "/script.txt"});
    ASSERT_TRUE(window.findWindow()) << window.err();
    pause(2);
    EXPECT_TRUE(window.isRunning()) << "the window closed when its script ended";
    EXPECT_FALSE(lastDump(window.out()).is_null()) << "the script did not run";
    EXPECT_EQ(window.close(), 0) << window.err();

    WindowRun closing(s.dataDir(), {"--exit-at-end", "--script", s.dataDir() + "/script.txt"});
    EXPECT_EQ(closing.waitForExit(), 0) << "with --exit-at-end the window closes by itself";
}

}  // namespace
