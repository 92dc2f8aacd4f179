// The headless program end to end: deterministic dumps and pictures, the virtual clock, script errors,
// store seeding, the host modes, the background, the end of the main loop and sets that survive a kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "Scenario.h"
#include "TempDir.h"

namespace {

using scenario::json;
using scenario::Scenario;

// Width and height from a PNG's header chunk.
std::pair<int, int> pngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell PNG, then the header chunk's
    // length and type, 4 bytes each. Width follows at byte 16 and height at byte 20, so 24 bytes
    // are needed. Anything shorter or different gives {0, 0}, which matches no expected size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // The numbers are stored with the highest byte first: 00 00 01 E0 is 256 + 224 = 480. The
    // casts matter because a plain char may be signed, and a byte such as E0 would then fill the
    // upper bits with ones.
    auto at = [&](size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 24) |
               (static_cast<unsigned char>(bytes[i + 1]) << 16) |
               (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
    };
    return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// The whole script is run twice and compared: every line of standard output, and the bytes of both
// pictures.
TEST(RunnerTest, TheSameScriptGivesTheSameDumpsAndPictures) {
    std::vector<std::vector<std::string>> outputs;
    std::vector<std::string> pictures;
    for (int run = 0; run < 2; ++run) {
        Scenario s;
        const std::string shot = s.dataDir() + "/screen.png";
        auto result = s.run("wait 0.6\ndump\nshot " + shot +
                            "\nwait 1\ntap 240 400\nswipe 100 300 380 300\n"
                            "wait 0.5\ndump\nshot " +
                            shot + ".2.png\n");
        // The exit status comes first, so a run that broke off shows its error text rather than a
        // puzzling difference in the output.
        ASSERT_EQ(result.exitCode, 0) << result.errorText;
        ASSERT_EQ(result.dumps.size(), 2u);
        outputs.push_back(result.lines);
        // Both pictures are joined into one string, so a single comparison covers them.
        pictures.push_back(readBytes(shot) + readBytes(shot + ".2.png"));
        EXPECT_EQ(pngSize(readBytes(shot)), std::make_pair(480, 800));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the pictures' raw bytes on a
    // mismatch.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the screenshots of two identical runs differ";
}

// Time moves only by whole frames of 1/60 s. A tap takes 2 of them, and a swipe of 0.1 s takes 8,
// two more than the 6 its duration fills.
TEST(RunnerTest, TheDumpCarriesTheVirtualTimeOfWholeFrames) {
    Scenario s;
    auto result = s.run("dump\nwait 1\ndump\nframes 3\ndump\ntap 1 1\ndump\nswipe 0 0 10 10 0.1\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_EQ(result.dumps.size(), 5u);
    const double frame = 1.0 / 60;
    // One value per dump: the start, after 60 frames, then 3, 2 and 8 frames more, which makes 1 s
    // and 13 frames at the end. The tolerance of 1e-5 s is far below a frame, so one frame too
    // many or too few fails.
    const double expected[] = {0, 1, 1 + 3 * frame, 1 + 5 * frame, 1 + 13 * frame};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(result.dumps[i]["time"].get<double>(), expected[i], 1e-5) << i;
    // Nothing runs before the first command that lets time pass.
    EXPECT_TRUE(result.dumps[0]["scene"].is_null());
    // By now the launch has run and put up a scene.
    EXPECT_FALSE(result.dumps[1]["scene"].is_null());
}

// The lines of a text, without the empty last one.
std::vector<std::string> linesOf(const std::string& text) {
    // getline drops the line ends, so a closing newline adds no entry, while an empty line in the
    // middle is kept.
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The script has an unknown command, a wait without a number and a store-set whose value is no
// integer. None of them stops the run or changes its exit status.
TEST(RunnerTest, BadLinesAreReportedOnStandardErrorAndTheRunGoesOn) {
    Scenario s;
    auto result = s.run("jump 1 2\nwait soon\nwait 0.2\nstore-set int level ten\ndump\n");
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.dumps.size(), 1u);
    // Standard output keeps the dumps alone, so a reader of dumps never meets an error line.
    EXPECT_TRUE(result.otherLines().empty()) << result.otherLines().front();
    std::vector<std::string> errors;
    for (const std::string& line : linesOf(result.errorText)) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // Other lines on standard error are passed over.
        if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    }
    // Stops the test unless there are exactly three, since the checks below index them. They come
    // in the script's order.
    ASSERT_EQ(errors.size(), 3u) << result.errorText;
    EXPECT_NE(errors[0].find("jump"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("wait"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("store-set"), std::string::npos) << errors[2];
    // The refused value must leave no trace in the store, not even a zero.
    EXPECT_FALSE(result.dumps[0]["store"].contains("level"));
}

TEST(RunnerTest, StoreSeedingBeforeTheLaunchIsWhatTheGameStartsFrom) {
    Scenario s;
    // A string value runs to the end of its line, so the two words are stored as one value. The
    // first dump comes before any time has passed and shows the seeds as they were given; the
    // second shows what the launch made of them.
    auto result = s.run(
        "store-set bool can_show_glimmo_game true\nstore-set int playing_game_index 2\n"
        "store-set string note two words\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_EQ(result.dumps.size(), 2u);
    const json& seeded = result.dumps[0]["store"];
    EXPECT_EQ(seeded["can_show_glimmo_game"], true);
    EXPECT_EQ(seeded["playing_game_index"], 2);
    EXPECT_EQ(seeded["note"], "two words");
    // The launch routes a stored 2 to the star game and stores 1 again.
    EXPECT_EQ(result.dumps[1]["store"]["playing_game_index"], 1);

    // The store survives into the next run on the same data folder.
    auto again = s.run("dump\n");
    // Run through the same Scenario, hence on the same data folder. It seeds nothing, so the note
    // can only come from the first run.
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(again.dumps[0]["store"]["note"], "two words");
}

// In both modes the game has to ask its host; the modes differ in whether an answer comes back and
// reaches the store.
TEST(RunnerTest, TheHostModesAnswerOrStaySilent) {
    struct Case {
        const char* mode;
        bool unlocked;
    } cases[] = {{"unlocked", true}, {"silent", false}};
    for (const Case& c : cases) {
        Scenario s;
        s.option("--host", c.mode);
        auto result = s.run("wait 0.5\ndump\n");
        ASSERT_EQ(result.exitCode, 0) << result.errorText;
        const json& dump = result.lastDump();
        bool asked = false;
        // value() with a default copes with a request that has no type, where a plain lookup in a
        // const object would not.
        for (const json& request : dump["host_requests"])
            asked = asked || request.value("type", "") == "can_show_other_game";
        EXPECT_TRUE(asked) << c.mode;
        // A key that is absent reads as false, so in the silent mode it does not matter whether
        // the game stored false or nothing.
        EXPECT_EQ(dump["store"].value("can_show_glimmo_game", false), c.unlocked) << c.mode;
    }
}

TEST(RunnerTest, AHostAnswerFromTheScriptArrivesAtOnce) {
    Scenario s;
    // Keeps the host itself from answering, so the value can only come from the script's own line.
    s.option("--host", "silent");
    // No command between the answer and the dump lets time pass, so the answer has to be in the
    // store without waiting for a frame.
    auto result = s.run("wait 0.05\nhost 10000\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    EXPECT_EQ(result.lastDump()["store"].value("can_show_glimmo_game", false), true);
}

// The transition should end at 1.1 s of running time. It has 0.4 s behind it when the game goes to
// the background, 0.7 s at the second dump and 1.2 s at the third, so it is over only there.
TEST(RunnerTest, NothingMovesInTheBackgroundAndEverythingResumesAfter) {
    Scenario s;
    s.option("--host", "silent");
    // The launch opens its first screen through a 1 s transition from 0.1 s on.
    auto result = s.run("wait 0.5\nbackground\nwait 3\ndump\nforeground\nwait 0.3\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_EQ(result.dumps.size(), 3u);
    EXPECT_TRUE(result.dumps[0]["transition"].get<bool>()) << "the transition ran on in the background";
    // The virtual clock does go on in the background: 0.5 + 3 s. Only the game stands still.
    EXPECT_NEAR(result.dumps[0]["time"].get<double>(), 3.5, 1e-5);
    EXPECT_TRUE(result.dumps[1]["transition"].get<bool>());
    EXPECT_FALSE(result.dumps[2]["transition"].get<bool>());
}

TEST(RunnerTest, QuittingTheGameEndsTheRunWithOneLineAfterTheDumpsAskedForAtOnce) {
    // The star menu's back key ends the main loop; what follows it in the script file.
    const std::string quit = "store-set bool can_show_glimmo_game true\nwait 1.5\nkey back\nwait 0.5\n";
    // Dumps that directly follow the end are still answered, and blank lines and comments between
    // them do not count. The first command of another kind closes the script: "wait 1, dump" gives
    // no dump, and "dump, tap, dump" gives one.
    struct Case {
        const char* name;
        const char* after;  // the script's lines after the quit
        size_t dumps;       // how many dumps are printed
    } cases[] = {
        {"nothing", "", 0},
        {"a dump", "dump\n", 1},
        {"a dump after a blank line and a comment", "\n# the end\ndump\n", 1},
        {"two dumps", "dump\ndump\n", 2},
        {"a dump after a wait", "wait 1\ndump\n", 0},
        {"a dump, a tap and a dump", "dump\ntap 240 400\ndump\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        auto result = s.run(quit + c.after);
        EXPECT_EQ(result.exitCode, 0) << result.errorText;
        ASSERT_EQ(result.dumps.size(), c.dumps) << "commands after the end of the main loop ran";
        // Needed before back(), which must not be called on an empty vector.
        ASSERT_FALSE(result.lines.empty());
        // The closing line comes after the dumps, so a reader of the output can take it as the
        // last one.
        EXPECT_EQ(result.lines.back(), "main loop ended");
        for (const json& dump : result.dumps) {
            // The game as it ended: on the star menu, no time passed after the end.
            EXPECT_EQ(scenario::screenClass(dump), "GameMenuLayer");
            EXPECT_EQ(dump.at("time"), result.dumps.front().at("time"));
        }
    }
}

// The size is half the usual 480 by 800 each way, and it has to show both in the saved picture and
// in the scene the dump describes.
TEST(RunnerTest, ShotsHaveTheWindowSizeAndAnUnwritablePathIsAnError) {
    Scenario s;
    s.option("--size", "240x400");
    const std::string shot = s.dataDir() + "/small.png";
    // The second path lies in a folder that does not exist, so that shot fails. The dump after it
    // shows that the commands that follow still run.
    auto result = s.run("wait 0.2\nshot " + shot + "\nshot /nonexistent-folder/x.png\ndump\n");
    // The run goes on to its end, then says it could not do everything it was asked.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(pngSize(readBytes(shot)), std::make_pair(240, 400));
    EXPECT_TRUE(result.otherLines().empty());
    EXPECT_NE(result.errorText.find("shot"), std::string::npos) << result.errorText;
    EXPECT_EQ(result.lastDump()["scene"]["width"], 240);
}

// Runs the program with a shell command line's options, without a display; standard output and error
// land in dir.
struct ProgramRun {
    // Stays at -1 for a program that did not exit by itself, which matches no real exit status.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Taking the display variables away keeps a window from opening even where the tests run on a
// desktop, and timeout ends a run that hangs after 60 seconds. The options go into the shell line
// unquoted, so a case can bring its own redirection, such as 5<FILE.
ProgramRun runProgram(const std::string& dir, const std::string& options) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                                Scenario::programPath() + " --data-dir " + dir + "/data " + options + " >" +
                                dir + "/out.txt 2>" + dir + "/err.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, so it has to be taken apart first.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir + "/out.txt"),
            readBytes(dir + "/err.txt")};
}

// Usage that was asked for goes to standard output with status 0, and nothing goes to standard
// error.
TEST(RunnerTest, HelpPrintsTheUsageAndSucceeds) {
    Scenario s;
    const ProgramRun run = runProgram(s.dataDir(), "--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: glimmospecial", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--record FILE"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// The two recording cases run without --headless and have no display either. The one line they
// print still has to be about the recording, so that failure must be met before the missing
// display is.
TEST(RunnerTest, AFailureSaysSoInOneLineOnStandardError) {
    struct Case {
        const char* name;
        const char* options;  // {DIR} stands for a fresh folder
        const char* mentions;
        // The last case is the exception: assets without the game's files earn a line on standard
        // error, but the run still does what it was asked and exits with 0.
        bool fails;  // whether the run cannot do what was asked
    } cases[] = {
        {"a script that is a folder", "--headless --script {DIR}", "is a folder", true},
        {"a recording into a missing folder", "--record {DIR}/missing/session.txt", "recording", true},
        {"a recording onto a full disk", "--record /dev/full", "recording", true},
        {"a shot onto a full disk", "--headless --script {DIR}/full-shot.txt", "shot", true},
        {"sets reported to a closed descriptor", "--headless --report-sets 1000 --script {DIR}/dump.txt",
         "--report-sets", true},
        {"sets reported to a read-only descriptor",
         "--headless --report-sets 5 --script {DIR}/dump.txt 5<{DIR}/dump.txt", "--report-sets", true},
        {"an assets folder without the game's files",
         "--headless --assets {DIR}/empty --script {DIR}/dump.txt", "none of the game's files", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        const std::string dir = s.dataDir();
        // The folder, the two scripts and the store are made for every case, whether its options
        // mention them or not.
        std::filesystem::create_directory(dir + "/empty");
        // /dev/full can be opened, but every write to it fails for lack of space, so the error
        // arises while the picture is being written and not when its file is opened.
        std::ofstream(dir + "/full-shot.txt") << "wait 0.1\nshot /dev/full\ndump\n";
        std::ofstream(dir + "/dump.txt") << "wait 0.1\ndump\n";
        std::string options = c.options;
        // Replaces each {DIR}, since the read-only descriptor case has two; 5 is the length of
        // that marker.
        for (size_t at; (at = options.find("{DIR}")) != std::string::npos;) options.replace(at, 5, dir);
        const ProgramRun run = runProgram(dir, options);
        // Whether the status is zero is all that is compared, so a case does not depend on which
        // number a failure uses.
        EXPECT_EQ(run.exitCode != 0, c.fails) << "exit status " << run.exitCode;
        // A window's start also says its seed and epoch; beside that, the failure is one line.
        std::istringstream lines(run.err);
        int said = 0;
        // Adds 0 for a line that starts with "seed " and 1 for any other, so an empty line would
        // count as something said as well.
        for (std::string line; std::getline(lines, line);) said += line.rfind("seed ", 0) == 0 ? 0 : 1;
        EXPECT_EQ(said, 1) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // The program's messages start with its name, so finding that on standard output would
        // mean an error has got in among the dumps.
        EXPECT_EQ(run.out.find("glimmospecial:"), std::string::npos)
            << "an error on standard output: " << run.out;
    }
}

// The star game continued on a saved board, a red group selected, another group selected and popped,
// then paused: red stars, the game's font, its sounds and its string table are all asked for many times.
const char* const kStarPlayScript =
    "store-set int playing_game_index 1\n"
    "store-set int level_index 3\n"
    "store-set int level_target 5000\n"
    "store-set int game_score 2140\n"
    "store-set string last_stars "
    "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;"
    "3;1;3;2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1\n"
    "wait 2\ntap 240 247\nwait 7\ntap 24 106\nwait 0.5\ntap 24 106\nwait 2\ntap 120 200\nwait 1\n"
    "key back\nwait 1\ndump\n";
// The number-path game's menu and the first level's board.
const char* const kNumberPathScript =
    "store-set int playing_game_index 0\nwait 2.5\ntap 240 320\nwait 8\ndump\n";

// Each case plays with one file taken out of the assets. The scripts ask for it again and again,
// yet the whole run may name it on one line only, and has to reach its dump all the same.
TEST(RunnerTest, AMissingAssetIsSaidOnceNamingItAndPlayGoesOn) {
    struct Case {
        const char* name;
        const char* removed;  // under the assets folder; "" removes nothing
        const char* lang;     // "" for Chinese
        const char* script;
    } cases[] = {
        {"nothing missing", "", "", kStarPlayScript},
        {"a star picture", "glimmo/block_red.png", "", kStarPlayScript},
        {"the star game's font", "glimmo/minijz.ttf", "", kStarPlayScript},
        {"a sound", "glimmo/audio/select.mp3", "", kStarPlayScript},
        {"a string table", "glimmo/chinese/chinesestring.xml", "", kStarPlayScript},
        {"the number-path string table", "game2/chinese/chinesestring.xml", "", kNumberPathScript},
        {"the number-path font", "game2/fonts/minijz.ttf", "en", kNumberPathScript},
    };
    // A symbolic link stores its target as written, so this has to be an absolute path for the
    // links made below to resolve.
    const std::filesystem::path source = std::filesystem::path(GS_SOURCE_DIR) / "assets";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        // The assets as links to the real files, so that one of them can be taken away cheaply.
        const std::filesystem::path assets = std::filesystem::path(s.dataDir()) / "assets";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            // Keeps each file's place under the assets folder, so the game finds the links by the
            // same relative paths as the real files.
            const std::filesystem::path to = assets / entry.path().lexically_relative(source);
            if (entry.is_directory()) {
                std::filesystem::create_directories(to);
            } else {
                std::filesystem::create_directories(to.parent_path());
                std::filesystem::create_symlink(entry.path(), to);
            }
        }
        const std::string removed = c.removed;
        if (!removed.empty()) {
            // Takes away the link and leaves the real file alone. remove() returns false when
            // nothing was there, so an asset that has been renamed fails here instead of quietly
            // testing a complete folder.
            ASSERT_TRUE(std::filesystem::remove(assets / removed)) << removed;
        }
        s.option("--assets", assets.string());
        if (*c.lang != '\0') {
            s.option("--lang", c.lang);
        }
        const auto run = s.run(c.script);
        ASSERT_EQ(run.exitCode, 0) << run.errorText;
        ASSERT_FALSE(run.dumps.empty()) << "play did not go on";
        if (removed.empty()) {
            // The control case: with everything in place standard error stays empty, so a line
            // seen in the other cases is due to the file taken away.
            EXPECT_EQ(run.errorText, "");
            continue;
        }
        std::istringstream lines(run.errorText);
        // Every line is sorted by whether it contains the removed path. Exactly one may, and none
        // may say anything else, such as a follow-up error from whatever needed the file.
        int naming = 0, others = 0;
        for (std::string line; std::getline(lines, line);) {
            const bool names = line.find(removed) != std::string::npos;
            naming += names ? 1 : 0;
            others += names ? 0 : 1;
            if (names) {
                EXPECT_EQ(line.rfind("glimmospecial: ", 0), 0u) << line;
                EXPECT_NE(line.find("missing"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(naming, 1) << run.errorText;
        EXPECT_EQ(others, 0) << run.errorText;
    }
}

// Four runs: options taken from the script, the same options overridden, an option line after a
// command, and an option a script may not set.
TEST(RunnerTest, AScriptsOptionLinesSetUpTheRunAndTheCommandLineWins) {
    const std::string header = "# recorded\noption --size 240x400\noption --host silent\n\n";
    // A comment before the option lines and a blank line after them must not keep them from being
    // read as the script's head.
    Scenario fromScript;
    auto own = fromScript.run(header + "wait 0.2\ndump\n");
    ASSERT_EQ(own.exitCode, 0) << own.errorText;
    EXPECT_EQ(own.lastDump()["scene"]["width"], 240);

    Scenario overridden;
    // The script still says 240x400, so a width of 360 shows that the command line's value won.
    overridden.option("--size", "360x600");
    auto given = overridden.run(header + "wait 0.2\ndump\n");
    ASSERT_EQ(given.exitCode, 0) << given.errorText;
    EXPECT_EQ(given.lastDump()["scene"]["width"], 360);

    // Once a command has run, an option line is an error like any other bad line: the window keeps
    // its 480, and the dump after it still comes.
    Scenario late;
    auto afterCommands = late.run("wait 0.2\noption --size 240x400\ndump\n");
    EXPECT_EQ(afterCommands.lastDump()["scene"]["width"], 480);
    EXPECT_TRUE(afterCommands.otherLines().empty());
    EXPECT_NE(afterCommands.errorText.find("error: option"), std::string::npos) << afterCommands.errorText;

    // A script may not choose the data folder. The run is refused with status 2 before any
    // command, so there is no dump.
    Scenario foreign;
    auto refused = foreign.run("option --data-dir /tmp\nwait 0.2\ndump\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errorText.find("--data-dir"), std::string::npos) << refused.errorText;
    EXPECT_TRUE(refused.dumps.empty());
}

// Unlike a bad line in a script, a bad option ends the run with status 2 before the script starts.
TEST(RunnerTest, ABadOptionStopsWithUsage) {
    Scenario s;
    s.option("--size", "big");
    auto result = s.run("dump\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errorText.find("--size"), std::string::npos) << result.errorText;
    EXPECT_TRUE(result.dumps.empty());
}

// The latest start the clock takes still runs and tells the time; one second later is refused.
TEST(RunnerTest, TheEpochStopsWhereTheClockWouldOverflow) {
    Scenario latest;
    latest.option("--epoch", "9000000000000");
    auto ran = latest.run("wait 1\ndump\n");
    ASSERT_EQ(ran.exitCode, 0) << ran.errorText;
    ASSERT_EQ(ran.dumps.size(), 1u);
    // The dumped time counts from the start of the run and not from the epoch, so it is 1 even for
    // so late a start.
    EXPECT_DOUBLE_EQ(ran.lastDump()["time"].get<double>(), 1.0);
    Scenario beyond;
    beyond.option("--epoch", "9000000000001");
    auto refused = beyond.run("dump\n");
    // The same status as for any other bad option, and again nothing has run.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errorText.find("bad value '9000000000001' for option '--epoch'"), std::string::npos)
        << refused.errorText;
    EXPECT_TRUE(refused.dumps.empty());
}

// Drives the program through its standard input, reads the reported sets from a pipe, and kills it
// right after the last one: every reported value must be in the store the next run opens.
TEST(RunnerTest, ReportedSetsSurviveAKill) {
    // A set is written down before it is reported, and this test holds the program to that: once a
    // report has been read, the value has to outlive a kill that comes at any moment.
    Scenario s;
    // Has to be the folder that s.run opens at the end, or the last run would look into a
    // different store.
    const std::string dataDir = s.dataDir() + "/data";
    int toChild[2], reports[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(reports), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Standard input has to be copied first. The pipes take the lowest free descriptors, so
        // toChild[0] may itself be 3, and the next dup2 would then close it.
        dup2(toChild[0], 0);
        // 3 is the descriptor named after --report-sets in the call below, so the two have to
        // match.
        dup2(reports[1], 3);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // The argument list needs a null of pointer type at its end, because execl takes a
        // variable number of arguments and cannot convert the last one itself.
        execl(Scenario::programPath().c_str(), "glimmospecial", "--headless", "--data-dir", dataDir.c_str(),
              "--seed", "1", "--epoch", "1750000000", "--host", "silent", "--report-sets", "3",
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves at once, without running the test program's
        // own exit handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end open, a child that died early would never show as the
    // end of the pipe, and the reading loop below would wait forever.
    close(reports[1]);
    FILE* commands = fdopen(toChild[1], "w");
    FILE* reported = fdopen(reports[0], "r");
    constexpr int kSets = 8;
    std::vector<std::string> lines;
    char buffer[256];
    for (int i = 0; i < kSets; ++i) {
        std::fprintf(commands, "store-set int kill_test_%d %d\n", i, i * 11);
        // Without the flush the command would stay in this process's buffer, and the loop below
        // would wait for a report that cannot come.
        std::fflush(commands);
        // The game may store values of its own; read until this set is reported.
        const std::string wanted =
            "set\tkill_test_" + std::to_string(i) + "\t" + std::to_string(i * 11) + "\n";
        // Passes over the reports of other keys. It also ends when the pipe closes, so a child
        // that dies early does not hang the test.
        while (std::fgets(buffer, sizeof buffer, reported) != nullptr && wanted != buffer) {
        }
        lines.push_back(buffer);
    }
    // SIGKILL cannot be caught, so no shutdown code gets a chance to save anything.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that two programs never have the same store open.
    waitpid(child, &status, 0);
    std::fclose(commands);
    std::fclose(reported);
    // The child must have died from the signal. Had it exited by itself, it could have saved its
    // store on the way out and the test would show nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto result = s.run("dump\n");
    ASSERT_EQ(result.dumps.size(), 1u) << result.errorText;
    for (int i = 0; i < kSets; ++i) {
        EXPECT_EQ(lines[i], "set\tkill_test_" + std::to_string(i) + "\t" + std::to_string(i * 11) + "\n");
        // The default of -1 equals no stored value, as those run from 0 to 77. With 0 as the
        // default, a lost kill_test_0 would go unnoticed.
        EXPECT_EQ(result.lastDump()["store"].value("kill_test_" + std::to_string(i), -1), i * 11) << i;
    }
}

}  // namespace

namespace {

// Started with neither --headless nor a script, so the program tries to open a window, and its
// error has to name the option that works without one.
TEST(RunnerTest, WithoutADisplayTheWindowRunnerSaysToUseHeadless) {
    const std::string dir = testsupport::makeTempDir("gs-nodisplay");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                                scenario::Scenario::programPath() + " --data-dir " + dir + " 2>" + dir +
                                "/err.txt";
    const int status = std::system(command.c_str());
    // A run ended by timeout has a status other than zero too, so it takes the message checked
    // below to tell a proper refusal from a hang.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    const std::string errors = readBytes(dir + "/err.txt");
    EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
    // The folder was made directly and not through a Scenario, so the test removes it itself.
    std::filesystem::remove_all(dir);
}

}  // namespace
