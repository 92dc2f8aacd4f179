// The star game played through the headless program: menu, new game, pops, bonus, levels, game over,
// pause, quit and continue, the sound switch and the links to the other games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "CaseName.h"
#include "Scenario.h"
#include "TempDir.h"

namespace {

using scenario::json;
using scenario::Scenario;

// The default 480 x 800 window: cells of 48, the board 82 pixels above the bottom edge.
constexpr float kCell = 48.0f;
// cellY adds this offset, and the code that turns a star's y back into a row subtracts it again.
constexpr float kBoardBottom = 82.0f;
// Launch (0.1 s) and the 1.0 s fade into the menu.
const char* const kToMenu = "store-set bool can_show_glimmo_game true\nwait 1.5\n";
// A 1.0 s fade, the 3.2 s introduction and the longest drop (1.3 s delay + 0.5 s fall).
const char* const kIntoPlay = "wait 6.2\n";

// Centres of the cells, with row 0 at the bottom: columns 0 and 1 lie at x 24 and 72, and row 0 at
// y 24 + 82 = 106. Some scripts further down write these numbers out as "tap 24 106" and "tap 72
// 106", so they must change together with the constants.
float cellX(int column) { return kCell / 2 + column * kCell; }
float cellY(int row) { return kCell / 2 + row * kCell + kBoardBottom; }

// Script pieces end in a newline so that they can simply be joined. The 0.2 s wait gives the tap
// time to act before the next command, and it counts towards the times of whatever follows.
std::string tapAt(float x, float y) {
    std::ostringstream out;
    out << "tap " << x << " " << y << "\nwait 0.2\n";
    return out.str();
}

std::string tapCell(int row, int column) { return tapAt(cellX(column), cellY(row)); }

// A null node fails the test but yields an empty command, so the script can still be put together
// and run instead of crashing here.
std::string tapNode(const json* node) {
    EXPECT_NE(node, nullptr);
    if (node == nullptr) return "";
    auto [x, y] = scenario::centreOf(*node);
    return tapAt(x, y);
}

// 100 cell codes as a saved-board string.
std::string joinCells(const std::vector<std::string>& cells) {
    // The separator goes before every cell but the first, so 100 cells give 99 separators and none
    // at either end. A saved board with one at an end is rejected by the game.
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) text += (i > 0 ? ";" : "") + cells[i];
    return text;
}

// A saved board from rows drawn top first in the letters R B Y G P and '.', as many rows as given.
std::string savedBoard(const std::vector<std::string>& rowsTopFirst) {
    // The same codes as in the game's rules table. The lookup below uses at(), so a letter outside
    // this map throws instead of silently becoming an empty cell.
    const std::map<char, const char*> codes = {{'.', "0"}, {'B', "1"}, {'G', "2"},
                                               {'P', "3"}, {'R', "4"}, {'Y', "5"}};
    // Cells that the drawing does not mention stay empty. The drawing may have at most ten rows of
    // ten letters, since the index into these 100 cells is not checked.
    std::vector<std::string> cells(100, "0");
    int height = static_cast<int>(rowsTopFirst.size());
    for (int line = 0; line < height; ++line) {
        int row = height - 1 - line;
        for (size_t column = 0; column < rowsTopFirst[line].size(); ++column) {
            cells[static_cast<size_t>(row * 10) + column] = codes.at(rowsTopFirst[line][column]);
        }
    }
    return joinCells(cells);
}

// One script line that writes a stored value. Tests put these lines before the waits, so the value
// is in place when the game reads it.
std::string seed(const std::string& type, const std::string& key, const std::string& value) {
    return "store-set " + type + " " + key + " " + value + "\n";
}

// Each call uses a Scenario of its own, so nothing stored by an earlier run is carried over. Tests
// that need a later launch to see what an earlier one stored keep one Scenario and call run on it
// twice.
scenario::Result runFresh(const std::string& script) {
    Scenario run;
    return run.run(script);
}

// The pointers refer into the dump that was passed in, so the dump has to outlive them.
std::vector<const json*> stars(const json& dump) {
    return scenario::findByClass(dump["scene"], "GameStarSprite");
}

// Every star as (picture, x, y), for comparing boards.
std::set<std::tuple<std::string, float, float>> boardOf(const json& dump) {
    // Being a set, this ignores drawing order, and two equal stars at one position count once.
    // Tests that care about the number of stars check it separately.
    std::set<std::tuple<std::string, float, float>> board;
    for (const json* star : stars(dump)) {
        board.insert(
            {(*star)["picture"].get<std::string>(), (*star)["x"].get<float>(), (*star)["y"].get<float>()});
    }
    return board;
}

// The list of sounds grows over the whole run, so a test that wants the sounds of one stretch
// subtracts the count of an earlier dump.
int soundCount(const json& dump, const std::string& file) {
    int count = 0;
    for (const json& sound : dump["sounds"]) count += sound["file"] == file ? 1 : 0;
    return count;
}

// What the game reads for an integer key that was never written.
constexpr int kGameDefault = -1;

// The score label: the numeric label at the middle of the width (the group tip there is text).
int scoreShown(const json& dump) {
    // The label sits at half of the 480 wide window, and the exact comparison with 240 holds
    // because that number has an exact float form. Labels with anything but digits are passed
    // over, and -1 means that no score was found.
    for (const json* label : scenario::findByClass(dump["scene"], "Label")) {
        std::string text = (*label).value("text", "");
        if ((*label)["x"].get<float>() == 240.0f && !text.empty() &&
            text.find_first_not_of("0123456789") == std::string::npos) {
            return std::stoi(text);
        }
    }
    return -1;
}

size_t countClass(const json& dump, const std::string& className) {
    return scenario::findByClass(dump["scene"], className).size();
}

// Null when no node shows the picture, which many tests use to check that a button is absent.
const json* pictureNode(const json& dump, const std::string& picture) {
    return scenario::findByPicture(dump["scene"], picture);
}

// The menu's start and continue buttons, read from a dump of the menu.
std::string menuTap(const std::string& picture, const std::string& seeds = "") {
    // Launches the program once just to learn where the button is, and returns the tap as script
    // text. The seeds must be those of the run that will use the tap, because they decide whether
    // the continue button is shown in its active or its greyed form.
    scenario::Result menu = runFresh(seeds + kToMenu + "dump\n");
    return tapNode(pictureNode(menu.lastDump(), picture));
}

// Continues a saved board: the menu's continue button, then the level starts.
std::string continueBoard(const std::string& seeds) {
    // The seeds are used twice: at the front of the returned script and in the extra launch that
    // locates the button. The script ends once the board has dropped in, so callers can append
    // taps on cells right away.
    return seeds + kToMenu + menuTap("glimmo/menu_restore_game.png", seeds) + kIntoPlay;
}

const char* const kSelectSound = "glimmo/audio/select.mp3";
const char* const kPopSound = "glimmo/audio/broken.mp3";
const char* const kGameOverSound = "glimmo/audio/gameover.mp3";

TEST(StarMenu, ShowsTheGreyedContinueWithoutASavedBoardAndIgnoresIt) {
    scenario::Result menu = runFresh(std::string(kToMenu) + "dump\n");
    const json& dump = menu.lastDump();
    ASSERT_EQ(scenario::screenClass(dump), "GameMenuLayer");
    const json* greyed = pictureNode(dump, "glimmo/menu_restore_game_black.png");
    ASSERT_NE(greyed, nullptr);
    EXPECT_EQ(pictureNode(dump, "glimmo/menu_restore_game.png"), nullptr);

    // The second run repeats the launch and adds the tap. The wait of 1.5 s is longer than the 1.0
    // s fade, so a change of screen would be complete by the dump.
    scenario::Result tapped = runFresh(std::string(kToMenu) + tapNode(greyed) + "wait 1.5\ndump\n");
    EXPECT_EQ(scenario::screenClass(tapped.lastDump()), "GameMenuLayer");
}

TEST(StarMenu, ShowsTheLinksOnlyOnceTheHostAllowsThem) {
    Scenario silent;
    silent.option("--host", "silent");
    // This script leaves out kToMenu, because that one stores can_show_glimmo_game as true and the
    // point here is a launch without it. The check on the screen makes sure that the links are
    // looked for on the star menu and not somewhere else.
    scenario::Result hidden = silent.run(seed("int", "playing_game_index", "1") + "wait 1.5\ndump\n");
    ASSERT_EQ(scenario::screenClass(hidden.lastDump()), "GameMenuLayer");
    EXPECT_EQ(pictureNode(hidden.lastDump(), "glimmo/zinq.png"), nullptr);
    EXPECT_EQ(pictureNode(hidden.lastDump(), "glimmo/zinq2.png"), nullptr);

    scenario::Result shown = runFresh(std::string(kToMenu) + "dump\n");
    EXPECT_NE(pictureNode(shown.lastDump(), "glimmo/zinq.png"), nullptr);
    EXPECT_NE(pictureNode(shown.lastDump(), "glimmo/zinq2.png"), nullptr);
}

TEST(StarMenu, TheHintAboveThe2048LinkHidesAfterTwoUses) {
    struct Case {
        const char* uses;
        bool hintVisible;
    } cases[] = {{"0", true}, {"1", true}, {"2", false}, {"3", false}};
    for (const Case& c : cases) {
        // Hiding only clears the label's visible flag and leaves the node in the scene, so one
        // label is expected in all four cases.
        scenario::Result menu = runFresh(seed("int", "is_show_2048", c.uses) + kToMenu + "dump\n");
        const json* link = pictureNode(menu.lastDump(), "glimmo/zinq.png");
        ASSERT_NE(link, nullptr);
        std::vector<const json*> labels = scenario::findByClass(menu.lastDump()["scene"], "Label");
        ASSERT_EQ(labels.size(), 1u) << "the hint is the menu's only label";
        EXPECT_EQ((*labels[0])["visible"].get<bool>(), c.hintVisible) << c.uses << " uses";
    }
}

TEST(StarMenu, The2048LinkCountsAUseAndOpensThe2048Game) {
    std::string script = std::string(kToMenu) + menuTap("glimmo/zinq.png") + "wait 1.5\ndump\n";
    scenario::Result run = runFresh(script);
    const json& dump = run.lastDump();
    EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
    EXPECT_EQ(scenario::storedInt(dump, "is_show_2048", kGameDefault), 1);
    // The game may send other requests as well, so the whole list is searched. The defaults passed
    // to value() let requests without these fields pass by instead of throwing.
    bool sawEvent = false;
    for (const json& request : dump["host_requests"]) {
        sawEvent = sawEvent || (request.value("type", "") == "baidu_event_stat" &&
                                request.value("event", "") == "Glimmo_To2048_Clicked");
    }
    EXPECT_TRUE(sawEvent);
}

TEST(StarMenu, TheNumberPathLinkOpensThatGameAndStoresItsIndex) {
    scenario::Result run = runFresh(std::string(kToMenu) + menuTap("glimmo/zinq2.png") + "wait 1.5\ndump\n");
    EXPECT_EQ(scenario::screenClass(run.lastDump()), "G2MenuLayer");
    // The stored index is 0, so the default has to be something else: with -1 a key that was never
    // written fails the check.
    EXPECT_EQ(scenario::storedInt(run.lastDump(), "playing_game_index", kGameDefault), 0);
}

TEST(StarGame, ANewGameStoresLevelOneAndDealsAFullBoardIntoItsCells) {
    std::string start = std::string(kToMenu) + menuTap("glimmo/menu_start.png");
    // The first dump falls 1.3 s after the tap, counting its own 0.2 s: past the 1.0 s fade and
    // inside the 3.2 s introduction. Another 5.1 s bring the total to the time of kIntoPlay, when
    // the last star has landed.
    scenario::Result run = runFresh(start + "wait 1.1\ndump\n" + "wait 5.1\ndump\n");
    ASSERT_EQ(run.dumps.size(), 2u);
    const json& intro = run.dumps[0];
    EXPECT_EQ(scenario::screenClass(intro), "GameMainLayer");
    EXPECT_EQ(scenario::storedInt(intro, "level_index", kGameDefault), 1);
    EXPECT_EQ(scenario::storedInt(intro, "level_target", kGameDefault), 1000);
    EXPECT_EQ(scenario::storedInt(intro, "game_score", kGameDefault), 0);
    EXPECT_EQ(scenario::storedInt(intro, "pre_game_score", kGameDefault), 0);
    EXPECT_EQ(stars(intro).size(), 0u) << "the board is dealt after the introduction";

    const json& play = run.dumps[1];
    std::set<std::pair<int, int>> cells;
    for (const json* star : stars(play)) {
        float x = (*star)["x"].get<float>();
        float y = (*star)["y"].get<float>();
        // The reverse of cellX: x 72 gives (72 - 24) / 48 = column 1. Rounding alone would hide a
        // star that stopped beside its cell, so the position is compared with the exact centre
        // afterwards.
        int column = static_cast<int>(std::lround((x - kCell / 2) / kCell));
        int row = static_cast<int>(std::lround((y - kCell / 2 - kBoardBottom) / kCell));
        EXPECT_FLOAT_EQ(x, cellX(column));
        EXPECT_FLOAT_EQ(y, cellY(row));
        cells.insert({row, column});
    }
    // The set drops duplicates, so 100 entries mean 100 different cells.
    EXPECT_EQ(cells.size(), 100u);
}

// Row 0: a red pair, then a blue pair under a lone green; the rest of the board is empty.
const std::vector<std::string> kPairsBoard = {"....G", "RRBBY"};

// Drives one pop through its stages in a single run: a tap without effect, the selection, the pop,
// the score counting up and the board at rest. Popping takes two taps, the first to select the
// group and the second on any star of it. A pair scores 5 * 2 * 2 = 20.
TEST(StarGame, SelectingPlaysTheSelectSoundAndPoppingScoresAndCountsUp) {
    std::string play = continueBoard(seed("string", "last_stars", savedBoard(kPairsBoard)) +
                                     seed("int", "level_target", "5000"));
    std::string script = play + tapCell(0, 4) + "dump\n" +  // a lone star: no group, no sound
                         tapCell(0, 0) + "dump\n" +         // selects the red pair
                         tapCell(0, 1) + "dump\n" +         // pops it
                         "frames 1\ndump\nwait 1\ndump\n";
    scenario::Result run = runFresh(script);
    ASSERT_EQ(run.dumps.size(), 5u);
    EXPECT_EQ(soundCount(run.dumps[0], kSelectSound), 0);
    EXPECT_EQ(soundCount(run.dumps[1], kSelectSound), 1);
    EXPECT_EQ(soundCount(run.dumps[1], kPopSound), 0);
    EXPECT_EQ(stars(run.dumps[1]).size(), 6u);

    const json& popped = run.dumps[2];
    EXPECT_EQ(stars(popped).size(), 4u);
    EXPECT_EQ(soundCount(popped, kPopSound), 1);
    EXPECT_EQ(scenario::storedInt(popped, "game_score", kGameDefault), 20);
    EXPECT_EQ(scenario::storedInt(popped, "max_score", kGameDefault), 20);
    // The score label counts up one point per frame towards the stored 20.
    int counting = scoreShown(popped);
    // The dump comes 0.2 s after the second tap, in the middle of the count, so the exact number
    // is left open. What is fixed is the step: one frame later the label must show exactly one
    // more.
    EXPECT_GT(counting, 0);
    EXPECT_LT(counting, 20);
    EXPECT_EQ(scoreShown(run.dumps[3]), counting + 1);
    const json& settled = run.dumps[4];
    EXPECT_EQ(scoreShown(settled), 20);
    // The blue pair and the green star closed up to the left, into their cells.
    std::set<std::tuple<std::string, float, float>> expected = {
        {"glimmo/block_blue.png", cellX(0), cellY(0)},
        {"glimmo/block_blue.png", cellX(1), cellY(0)},
        {"glimmo/block_yellow.png", cellX(2), cellY(0)},
        {"glimmo/block_green.png", cellX(2), cellY(1)},
    };
    // Popping empties columns 0 and 1, so columns 2, 3 and 4 move to 0, 1 and 2. The green star
    // stays in row 1 because the yellow one below it moves along with it.
    EXPECT_EQ(boardOf(settled), expected);
}

TEST(StarGame, ALoneStarTappedTwiceIsNeitherSelectedNorPopped) {
    std::string play = continueBoard(seed("string", "last_stars", savedBoard(kPairsBoard)) +
                                     seed("int", "level_target", "5000"));
    // The yellow star at the end of row 0 has no yellow neighbour.
    scenario::Result run = runFresh(play + "dump\n" + tapCell(0, 4) + "dump\n" + tapCell(0, 4) + "dump\n");
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& before = run.dumps[0];
    ASSERT_EQ(stars(before).size(), 6u);
    // Dump 0 is the state before any tap, and both later dumps are compared with it. The second
    // tap matters because on a real group it would be the one that pops.
    for (size_t tap = 1; tap < run.dumps.size(); ++tap) {
        SCOPED_TRACE("after tap " + std::to_string(tap));
        const json& after = run.dumps[tap];
        // The marker's node may be in the scene while hidden, so only visible ones count.
        const auto markers = scenario::findNodes(after["scene"], [](const json& node) {
            return node.value("picture", "") == "glimmo/block_select.png" && node.value("visible", false);
        });
        EXPECT_EQ(markers.size(), 0u) << "a lone star shows the selection marker";
        EXPECT_EQ(boardOf(after), boardOf(before));
        // The seeds never set game_score and nothing has scored, so the key may be absent; the
        // default of 0 accepts that as well as a stored 0.
        EXPECT_EQ(scenario::storedInt(after, "game_score", 0), 0);
        EXPECT_EQ(scoreShown(after), scoreShown(before));
        EXPECT_EQ(after["sounds"], before["sounds"]) << "a lone star made a sound";
    }
}

// left is the number of stars after the first pop, and bonus must agree with it: 2000 - 20 * left
// * left, but not below 0. The score at the end is 20 for the pop plus the bonus, and the level is
// won when that reaches target.
struct BonusCase {
    const char* name;
    std::vector<std::string> board;  // a red pair at row 0, columns 0 and 1, to pop first
    int target;
    int left;
    int bonus;
    bool nextLevel;
};

class Bonus : public testing::TestWithParam<BonusCase> {};

TEST_P(Bonus, CountsTheRemainingStarsAndDecidesTheLevel) {
    const BonusCase& c = GetParam();
    std::string play = continueBoard(seed("string", "last_stars", savedBoard(c.board)) +
                                     seed("int", "level_target", std::to_string(c.target)));
    // Each step removes one star every 0.3 s after a 1.3 s wait; the eleventh removes the rest.
    int steps = std::min(c.left, 10) + 1;
    // Three stars left take 4 steps, over by about 1.3 + 4 * 0.3 = 2.5 s, and the dump waits 2.0 +
    // 0.4 * 4 = 3.6 s. The margin has to stay smaller than the 3.2 s introduction of the next
    // level, or newly dealt stars would appear in the count of stars left.
    std::string script = play + tapCell(0, 0) + tapCell(0, 1) + "dump\n" + "wait " +
                         std::to_string(2.0 + 0.4 * steps) + "\ndump\nwait 6\ndump\n";
    scenario::Result run = runFresh(script);
    ASSERT_EQ(run.dumps.size(), 3u) << c.name;
    const json& popped = run.dumps[0];
    EXPECT_EQ(stars(popped).size(), static_cast<size_t>(c.left)) << c.name;
    int popSoundsAtPop = soundCount(popped, kPopSound);

    const json& counted = run.dumps[1];
    EXPECT_EQ(stars(counted).size(), 0u) << c.name;
    EXPECT_EQ(scenario::storedInt(counted, "game_score", kGameDefault), 20 + c.bonus) << c.name;
    // The step that clears the rest plays its sound even when no star is left, so a cleared board
    // still adds one.
    EXPECT_EQ(soundCount(counted, kPopSound) - popSoundsAtPop, steps) << c.name << ": one pop sound per step";

    const json& after = run.dumps[2];
    if (c.nextLevel) {
        EXPECT_EQ(scenario::storedInt(after, "level_index", kGameDefault), 2) << c.name;
        EXPECT_EQ(scenario::storedInt(after, "level_target", kGameDefault), 3000) << c.name;
        // pre_game_score takes the score with which the new level starts.
        EXPECT_EQ(scenario::storedInt(after, "pre_game_score", kGameDefault), 20 + c.bonus) << c.name;
        EXPECT_EQ(stars(after).size(), 100u) << c.name << ": the next level deals a full board";
        EXPECT_EQ(countClass(after, "GameOverLayer"), 0u) << c.name;
    } else {
        // The seeds leave level_index unset and a lost game need not write it, so the default here
        // is 1 rather than kGameDefault.
        EXPECT_EQ(scenario::storedInt(after, "level_index", 1), 1) << c.name;
        EXPECT_EQ(countClass(after, "GameOverLayer"), 1u) << c.name;
        EXPECT_EQ(soundCount(after, kGameOverSound), 1) << c.name;
        // The fallback "?" makes an absent key fail: the saved board has to be stored as an empty
        // string.
        EXPECT_EQ(after["store"].value("last_stars", std::string("?")), "")
            << c.name << ": a lost game is not kept";
    }
}

// The board {"RRBGY"} keeps three stars, for 20 + 1820 = 1840 points: enough for a target of 1000,
// too few for 5000. The cleared board reaches 2020, which the targets 2020 and 2021 test from both
// sides. The large board keeps 7 + 8 = 15 stars in a chequered pattern without a second pair, so
// its bonus is 0 and 20 points lose the level.
INSTANTIATE_TEST_SUITE_P(
    Boards, Bonus,
    testing::Values(
        BonusCase{"a cleared board earns 2000", {"RR"}, 1000, 0, 2000, true},
        BonusCase{"three stars left earn 1820", {"RRBGY"}, 1000, 3, 1820, true},
        BonusCase{"three stars left below the target end the game", {"RRBGY"}, 5000, 3, 1820, false},
        BonusCase{"a score exactly at the target goes on", {"RR"}, 2020, 0, 2000, true},
        BonusCase{"a score one point below the target ends the game", {"RR"}, 2021, 0, 2000, false},
        BonusCase{"fifteen stars left earn nothing", {"..GBGBGBG.", "RRBGBGBGBG"}, 1000, 15, 0, false}),
    testcase::CaseName());

TEST(StarGame, PopEmittersRemoveThemselves) {
    std::string play = continueBoard(seed("string", "last_stars", savedBoard({"..GBGBGBG.", "RRBGBGBGBG"})) +
                                     seed("int", "level_target", "1000"));
    // The first dump catches the bursts of the two popped stars. The bonus then takes about 1.3 +
    // 11 * 0.3 = 4.6 s to burst the other 15, which leaves the last emitters over 4 s to finish.
    scenario::Result run = runFresh(play + tapCell(0, 0) + tapCell(0, 1) + "dump\nwait 9\ndump\n");
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(countClass(run.dumps[0], "ParticleSystemQuad"), 2u);
    EXPECT_EQ(countClass(run.dumps[1], "ParticleSystemQuad"), 0u) << "17 emitters burst and went away";
}

TEST(StarGame, PausesOnceOnlyAndContinueReturnsToTheGame) {
    std::string start = std::string(kToMenu) + menuTap("glimmo/menu_start.png") + kIntoPlay;
    // The second press must neither stack another overlay nor close the first, so exactly one is
    // expected.
    scenario::Result run = runFresh(start + "key back\nwait 0.2\nkey back\nwait 0.2\ndump\n");
    const json& paused = run.lastDump();
    EXPECT_EQ(countClass(paused, "GamePauseLayer"), 1u);

    // The button's position comes from the run above, and this run replays the game up to a single
    // back key before tapping it.
    std::string resume =
        start + "key back\nwait 0.2\n" + tapNode(pictureNode(paused, "glimmo/continue_game.png")) + "dump\n";
    scenario::Result resumed = runFresh(resume);
    EXPECT_EQ(countClass(resumed.lastDump(), "GamePauseLayer"), 0u);
    EXPECT_EQ(scenario::screenClass(resumed.lastDump()), "GameMainLayer");
}

TEST(StarGame, ThePauseButtonOpensThePauseOverlay) {
    std::string start = std::string(kToMenu) + menuTap("glimmo/menu_start.png") + kIntoPlay;
    scenario::Result play = runFresh(start + "dump\n");
    // The button is located in one run and tapped in a second one that plays the same script
    // first.
    scenario::Result run =
        runFresh(start + tapNode(pictureNode(play.lastDump(), "glimmo/option_button.png")) + "dump\n");
    EXPECT_EQ(countClass(run.lastDump(), "GamePauseLayer"), 1u);
}

TEST(StarGame, QuitAndContinueRebuildTheSameBoardLevelTargetAndScore) {
    std::string start = std::string(kToMenu) + menuTap("glimmo/menu_start.png") + kIntoPlay;
    // The dump is kept by value, because the result it comes from ends with this statement and the
    // star pointers below refer into it. Every run that starts with the same script gets the same
    // deal, so cells found here are valid in the later runs.
    const json dealt = runFresh(start + "dump\n").lastDump();
    // Find a pair of touching stars of one colour to pop.
    std::map<std::pair<int, int>, std::string> cells;
    for (const json* star : stars(dealt)) {
        int column = static_cast<int>(std::lround(((*star)["x"].get<float>() - kCell / 2) / kCell));
        int row =
            static_cast<int>(std::lround(((*star)["y"].get<float>() - kCell / 2 - kBoardBottom) / kCell));
        cells[{row, column}] = (*star)["picture"].get<std::string>();
    }
    std::string pop;
    // The map is ordered by row and then column, so the pair found first is the lowest one,
    // furthest to the left. The check for an empty pop keeps that one. Its first tap selects the
    // group and the second pops it.
    for (const auto& [cell, picture] : cells) {
        auto right = cells.find({cell.first, cell.second + 1});
        if (pop.empty() && right != cells.end() && right->second == picture) {
            pop = tapCell(cell.first, cell.second) + tapCell(cell.first, cell.second + 1) + "wait 1\n";
        }
    }
    ASSERT_FALSE(pop.empty()) << "the fixed deal has a horizontal pair";

    std::string paused = start + pop + "key back\nwait 0.2\n";
    const json before = runFresh(paused + "dump\n").lastDump();
    // The pair may belong to a larger group, so the number of stars left is not known exactly: 98
    // at most.
    ASSERT_LT(stars(before).size(), 99u) << "the pair popped";
    // The quit and the continue below happen within one launch, so this covers going back through
    // the menu; later tests cover a fresh launch.
    std::string quit = paused + tapNode(pictureNode(before, "glimmo/cancel_game.png")) + "wait 1.5\n";
    const json menu = runFresh(quit + "dump\n").lastDump();
    ASSERT_EQ(scenario::screenClass(menu), "GameMenuLayer");
    EXPECT_NE(menu["store"].value("last_stars", std::string()), "");

    std::string resumed =
        quit + tapNode(pictureNode(menu, "glimmo/menu_restore_game.png")) + kIntoPlay + "dump\n";
    const json after = runFresh(resumed).lastDump();
    EXPECT_EQ(scenario::screenClass(after), "GameMainLayer");
    EXPECT_EQ(boardOf(after), boardOf(before));
    // These four values must come back together with the board, since a board with another level's
    // target or score would change how the level ends.
    for (const char* key : {"level_index", "level_target", "game_score", "max_score"}) {
        EXPECT_EQ(scenario::storedInt(after, key, kGameDefault),
                  scenario::storedInt(before, key, kGameDefault))
            << key;
    }
}

TEST(StarGame, ABoardSavedWithoutAMoveGoesOnToTheBonus) {
    // As if the player had quit during the bonus: no two touching stars share a colour.
    std::string play = continueBoard(seed("string", "last_stars", savedBoard({"RBY"})) +
                                     seed("int", "level_target", "1000") + seed("int", "game_score", "900"));
    // With no pair to pop, the three stars go straight into the bonus: 900 + 1820 = 2720, above
    // the target of 1000. The dump falls after the bonus and before the next deal, so level 2 is
    // already stored while the board is empty.
    scenario::Result run = runFresh(play + "wait 0.5\ndump\n");
    EXPECT_EQ(stars(run.lastDump()).size(), 0u);
    EXPECT_EQ(scenario::storedInt(run.lastDump(), "game_score", kGameDefault), 900 + 1820);
    EXPECT_EQ(scenario::storedInt(run.lastDump(), "level_index", kGameDefault), 2);
}

TEST(StarGame, StarsEndInTheirCellsWhenAPopComesDuringTheDrop) {
    // A full board whose bottom row starts with a red pair; the upper rows are still falling at the pop.
    std::vector<std::string> rows;
    // Blue and green alternate along the rows and from row to row, and the bottom row uses other
    // colours, so the red pair is the only group. Popping it removes exactly two stars and leaves
    // 98. The stars above it have to fall one row further while they are still dropping in.
    for (int line = 0; line < 9; ++line) rows.push_back(line % 2 == 0 ? "BGBGBGBGBG" : "GBGBGBGBGB");
    rows.push_back("RRYPYPYPYP");
    std::string seeds = seed("string", "last_stars", savedBoard(rows)) + seed("int", "level_target", "99999");
    // The wait of 4.1 s and the tap's own 0.2 s end 0.1 s after the fade and the introduction,
    // which take 4.2 s together. The longest drop lasts another 1.8 s, so the pop comes while many
    // stars are in motion.
    std::string script = seeds + kToMenu + menuTap("glimmo/menu_restore_game.png", seeds) + "wait 4.1\n" +
                         tapCell(0, 0) + tapCell(0, 1) + "wait 3\ndump\n";
    scenario::Result run = runFresh(script);
    std::vector<const json*> left = stars(run.lastDump());
    ASSERT_EQ(left.size(), 98u);
    std::set<std::pair<float, float>> positions;
    for (const json* star : left) {
        float x = (*star)["x"].get<float>();
        float y = (*star)["y"].get<float>();
        // A star that stopped halfway, say at y 130, would give (130 - 24 - 82) / 48 = row 0.5 and
        // fail. The columns and rows are left unrounded for that reason.
        float column = (x - kCell / 2) / kCell;
        float row = (y - kCell / 2 - kBoardBottom) / kCell;
        EXPECT_FLOAT_EQ(column, std::round(column)) << "x " << x;
        EXPECT_FLOAT_EQ(row, std::round(row)) << "y " << y;
        positions.insert({x, y});
    }
    EXPECT_EQ(positions.size(), 98u) << "no two stars share a cell";
}

TEST(StarGame, TheSoundButtonSilencesThePops) {
    std::string seeds =
        seed("string", "last_stars", savedBoard(kPairsBoard)) + seed("int", "level_target", "5000");
    std::string play = continueBoard(seeds);
    const json shown = runFresh(play + "dump\n").lastDump();
    const json* music = pictureNode(shown, "glimmo/button_music.png");
    ASSERT_NE(music, nullptr);
    // The switch is tapped before the first star, so both the select and the pop sound have to be
    // silent. The score is checked as well, because it shows that the pop really happened.
    scenario::Result run = runFresh(play + tapNode(music) + tapCell(0, 0) + tapCell(0, 1) + "dump\n");
    const json& dump = run.lastDump();
    // The default of true makes the check fail when the switch was never stored.
    EXPECT_EQ(dump["store"].value("music_switch", true), false);
    EXPECT_NE(pictureNode(dump, "glimmo/button_music_disabled.png"), nullptr);
    EXPECT_EQ(soundCount(dump, kPopSound), 0);
    EXPECT_EQ(soundCount(dump, kSelectSound), 0);
    EXPECT_EQ(scenario::storedInt(dump, "game_score", kGameDefault), 20);
}

// A game lost at level 1 (1840 of 5000), then the back key the given time after the last pop: the
// game-over title shows from about 1.9 s to 5.2 s, then the game-over overlay.
std::string loseThenBack(const char* wait) {
    // The pop and the bonus give 20 + 1820 = 1840, short of the target. The argument is a complete
    // script line with its newline, or an empty string to press back straight after the pop.
    std::string play = continueBoard(seed("string", "last_stars", savedBoard({"RRBGY"})) +
                                     seed("int", "level_target", "5000"));
    return play + tapCell(0, 0) + tapCell(0, 1) + wait + "key back\nwait 0.3\n";
}

TEST(StarGame, TheGameOverOverlayIgnoresTheBackKeyAndQuitsToAGreyedMenu) {
    // After 8 s the title is over and the overlay is up, so the back key lands on the overlay
    // itself.
    std::string over = loseThenBack("wait 8\n");
    const json shown = runFresh(over + "dump\n").lastDump();
    ASSERT_EQ(countClass(shown, "GameOverLayer"), 1u);
    EXPECT_EQ(countClass(shown, "GamePauseLayer"), 0u);

    // Both ways out of the overlay are tried from the same script, one run each. The continue
    // button is greyed afterwards because losing cleared the saved board.
    const json menu =
        runFresh(over + tapNode(pictureNode(shown, "glimmo/cancel_game.png")) + "wait 1.5\ndump\n")
            .lastDump();
    EXPECT_EQ(scenario::screenClass(menu), "GameMenuLayer");
    EXPECT_NE(pictureNode(menu, "glimmo/menu_restore_game_black.png"), nullptr);

    const json restarted =
        runFresh(over + tapNode(pictureNode(shown, "glimmo/restart_game.png")) + "wait 6\ndump\n").lastDump();
    EXPECT_EQ(countClass(restarted, "GameOverLayer"), 0u);
    // Restarting begins at level 1 with no points instead of repeating the lost level with its
    // score.
    EXPECT_EQ(scenario::storedInt(restarted, "level_index", kGameDefault), 1);
    EXPECT_EQ(scenario::storedInt(restarted, "game_score", kGameDefault), 0);
    EXPECT_EQ(stars(restarted).size(), 100u);
}

// A copy of the program's assets whose star string table has conversions that do not match the numbers.
class BrokenTable {
public:
    BrokenTable() {
        root_ = testsupport::makeTempDir("gs-broken-table");
        std::filesystem::copy(std::string(GS_BINARY_DIR) + "/assets", root_,
                              std::filesystem::copy_options::recursive);
        std::ofstream(root_ + "/glimmo/chinese/chinesestring.xml")
            << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>pop_eliminate_title</key><string>%s picked %n</string>
<key>level_introduce_title</key><string>Level %d of %d</string>
<key>target_introduce_title</key><string>Target %s</string>
<key>game_over_bounds_title</key><string>Bonus %d %d</string>
<key>game_over_remain_star_counts_title</key><string>%5d left</string>
</dict></plist>
)";
    }
    // The overload with an error code does not throw, which a destructor must not do; a failed
    // removal only leaves the directory behind.
    ~BrokenTable() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

TEST(StarGame, MismatchedTableFormatsShowTheirTextWithoutNumbers) {
    // Declared before both scenarios, so it is destroyed after them and the directory exists for
    // as long as they may use it.
    BrokenTable table;
    std::string seeds =
        seed("string", "last_stars", savedBoard({"RRBGY"})) + seed("int", "level_target", "1000");
    Scenario menuRun;
    menuRun.option("--assets", table.root());
    const json menu = menuRun.run(seeds + kToMenu + "dump\n").lastDump();
    // The three dumps catch the texts at their own moments: the introduction 2.2 s after the tap,
    // the group tip once the pair is selected, and the bonus texts about 1.2 s after the pop.
    std::string script = seeds + kToMenu + tapNode(pictureNode(menu, "glimmo/menu_restore_game.png")) +
                         "wait 2\ndump\nwait 4.2\n" + tapCell(0, 0) + "dump\n" + tapCell(0, 1) +
                         "wait 1\ndump\n";
    Scenario play;
    play.option("--assets", table.root());
    scenario::Result run = play.run(script);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.dumps.size(), 3u);
    // Compares a label's whole text, spaces included, so a leftover digit or conversion sign would
    // be noticed.
    auto hasText = [](const json& dump, const std::string& text) {
        return !scenario::findNodes(dump["scene"], [&](const json& n) {
                    return n.value("text", "") == text;
                }).empty();
    };
    // Each conversion disappears and the text around it stays. "Level %d of %d" becomes "Level",
    // the two spaces that stood around the first conversion, "of" and a trailing space.
    EXPECT_TRUE(hasText(run.dumps[0], "Level  of "));
    EXPECT_TRUE(hasText(run.dumps[0], "Target "));
    EXPECT_TRUE(hasText(run.dumps[1], " picked "));
    EXPECT_TRUE(hasText(run.dumps[2], "Bonus  "));
    EXPECT_TRUE(hasText(run.dumps[2], " left"));
}

// ---------------------------------------------------------------------------------------------------
// Progress across quits, closes, trips to the background and kills.

// The board on screen as a saved-board string, read from the stars' pictures and cells.
std::string boardString(const json& dump) {
    // The reverse of savedBoard: pictures become codes again. The result can be compared directly
    // with the string in the store, since both list the cells from the bottom row up.
    const std::map<std::string, const char*> codes = {
        {"glimmo/block_blue.png", "1"}, {"glimmo/block_green.png", "2"},  {"glimmo/block_purple.png", "3"},
        {"glimmo/block_red.png", "4"},  {"glimmo/block_yellow.png", "5"},
    };
    std::vector<std::string> cells(100, "0");
    for (const json* star : stars(dump)) {
        int column = static_cast<int>(std::lround(((*star)["x"].get<float>() - kCell / 2) / kCell));
        int row =
            static_cast<int>(std::lround(((*star)["y"].get<float>() - kCell / 2 - kBoardBottom) / kCell));
        // A star that is still falling in can lie above the top row; it is left out instead of
        // being written past the 100 cells.
        if (row >= 0 && row < 10 && column >= 0 && column < 10) {
            cells[static_cast<size_t>(row * 10 + column)] = codes.at((*star)["picture"].get<std::string>());
        }
    }
    return joinCells(cells);
}

// The pause overlay's quit button, then the fade into the menu.
const char* const kPauseAndQuit = "key back\nwait 0.3\ntap 240 340\nwait 1.5\n";
// Long enough for any bonus of these boards and the next level's introduction and drop.
const char* const kToTheEnd = "wait 10\n";

// Pops whatever pair lies at the left of the bottom row, twice: the red and then the blue pair of
// kPairsBoard, or the one pair of a smaller board (the other taps then fall on lone stars or nothing).
std::string finishPairs() { return tapCell(0, 0) + tapCell(0, 1) + tapCell(0, 0) + tapCell(0, 1); }

// Pause opens the overlay with the back key and quits to the menu. Background sends the program to
// the background and lets the script end there, so no quit button gets a chance to save anything.
enum class Leave { Pause, Background };

// moment is a bare pointer, so it must refer to a literal or to a string that lives as long as the
// tests. The board and the target decide whether the level is won or lost once both runs are
// played out.
struct QuitCase {
    const char* name;
    std::vector<std::string> board;
    int target;
    const char* moment;  // played after the continue button, before leaving
    Leave leave;
};

// What a finished level leaves in the store. Two runs are compared by these values and not by
// their timing.
struct Outcome {
    int level;
    int score;
    int maxScore;
    bool saved;
};

Outcome outcomeOf(const json& dump) {
    // The defaults are those of a fresh store, so a key that was never written compares equal to
    // one that was written with its starting value. A saved board counts when it is present and
    // not empty.
    return {scenario::storedInt(dump, "level_index", 1), scenario::storedInt(dump, "game_score", 0),
            scenario::storedInt(dump, "max_score", 0),
            !dump["store"].value("last_stars", std::string()).empty()};
}

class QuitMoments : public testing::TestWithParam<QuitCase> {};

// Whenever the player leaves, continuing shows the board and score stored together, and the level ends
// exactly as it does when nobody leaves: no bonus paid twice, no board played twice, no level lost.
TEST_P(QuitMoments, ContinueShowsTheSavedBoardAndTheLevelEndsAsIfNobodyLeft) {
    const QuitCase& c = GetParam();
    const std::string seeds = seed("string", "last_stars", savedBoard(c.board)) +
                              seed("int", "level_target", std::to_string(c.target));
    // Found once with the original seeds and used in every run; the button does not move with the
    // contents of the board.
    const std::string continueTap = menuTap("glimmo/menu_restore_game.png", seeds);
    // The same taps finish the level wherever it was left. With the red pair already gone, the
    // first two taps pop the blue pair and the others fall on lone stars or empty cells.
    const std::string replay = finishPairs() + kToTheEnd + "dump\n";

    // The run in which nobody leaves sets the expected result, so the test does not need level or
    // score numbers of its own for each case.
    const json reference = runFresh(seeds + kToMenu + continueTap + kIntoPlay + replay).lastDump();

    // This one object runs twice. The second script has no seeds, so it begins with exactly what
    // the first run left in the store.
    Scenario game;
    std::string first = seeds + kToMenu + continueTap + c.moment +
                        (c.leave == Leave::Pause ? kPauseAndQuit : "background\nwait 1\n") + "dump\n";
    scenario::Result left = game.run(first);
    ASSERT_FALSE(left.dumps.empty()) << c.name;
    if (c.leave == Leave::Pause) {
        EXPECT_EQ(scenario::screenClass(left.lastDump()), "GameMenuLayer") << c.name;
        // Quitting during a losing bonus could let the old game reach its end during the fade; its
        // sound would give that away.
        EXPECT_EQ(soundCount(left.lastDump(), kGameOverSound), 0)
            << c.name << ": nothing plays behind the fade";
    }

    // The next launch: the menu, the introduction of the saved game and its board once dropped in.
    scenario::Result again =
        game.run(std::string(kToMenu) + "dump\n" + continueTap + "wait 2\ndump\nwait 4.2\ndump\n" + replay);
    ASSERT_EQ(again.dumps.size(), 4u) << c.name;
    const json& menu = again.dumps[0];
    // The store is read at the menu, before the continue button is tapped, because playing on
    // writes it again. It may be empty here, when the game was already lost on leaving, and then
    // the greyed button is expected.
    const std::string saved = menu["store"].value("last_stars", std::string());
    EXPECT_EQ(pictureNode(menu, "glimmo/menu_restore_game.png") != nullptr, !saved.empty()) << c.name;
    if (!saved.empty()) {
        // This dump falls 2.2 s after the tap, inside the introduction, when the score is already
        // shown but the board is not yet dealt. The next one comes 4.2 s later, once the stars
        // have landed.
        const json& introduced = again.dumps[1];
        EXPECT_EQ(scenario::screenClass(introduced), "GameMainLayer") << c.name;
        EXPECT_EQ(scoreShown(introduced), scenario::storedInt(menu, "game_score", 0)) << c.name;
        const json& restored = again.dumps[2];
        // Each code is one character, so counting the characters from 1 to 5 counts the stars;
        // zeros and separators are skipped.
        const size_t savedStars = static_cast<size_t>(
            std::count_if(saved.begin(), saved.end(), [](char ch) { return ch >= '1' && ch <= '5'; }));
        // A board without a move is already losing stars to its bonus by now.
        if (stars(restored).size() == savedStars) {
            EXPECT_EQ(boardString(restored), saved) << c.name << ": the board shown is the board saved";
        }
    }
    // A bonus paid twice would raise the score, a board played twice would add its pops again, and
    // a lost level would show in the level number.
    const Outcome want = outcomeOf(reference);
    const Outcome got = outcomeOf(again.lastDump());
    EXPECT_EQ(got.level, want.level) << c.name;
    EXPECT_EQ(got.score, want.score) << c.name;
    EXPECT_EQ(got.maxScore, want.maxScore) << c.name;
    EXPECT_EQ(got.saved, want.saved) << c.name;
    if (want.saved) {
        EXPECT_EQ(stars(again.lastDump()).size(), 100u) << c.name << ": the next level is dealt in full";
    }
}

// kPairsBoard scores 20 + 20 and leaves two lone stars: 1920 of bonus. Its bonus ends about 1.9 s after
// the last pop and the next introduction (or the game-over title) runs 3.2 s from there.
const char* const kDuringIntroduction = "wait 2.5\n";
// With the 0.2 s of the tap this is 5.0 s after it, or 0.8 s after the drop begins at about 4.2 s.
// The introduction case above ends at 2.7 s, between the end of the fade and the drop.
const char* const kDuringDrop = "wait 4.8\n";
// Pops the red pair and leaves 0.05 s later, while the board is still closing up. The blue pair
// remains, so the level is not over yet.
const std::string kMidLevel = std::string(kIntoPlay) + "tap 24 106\nwait 0.2\ntap 72 106\nwait 0.05\n";
// After the first pop the blue pair has moved into columns 0 and 1, so the same two taps pop it as
// well. On the board with a single red pair the last two taps hit empty cells.
const std::string kAfterLastPop = std::string(kIntoPlay) + "tap 24 106\nwait 0.2\ntap 72 106\nwait 0.2\n" +
                                  "tap 24 106\nwait 0.2\ntap 72 106\n";
// The first bonus step comes 1.3 s after the last pop, so at 1.4 s the bonus has started but not
// ended.
const std::string kDuringBonus = kAfterLastPop + "wait 1.4\n";
// Lies between the end of the bonus at about 1.9 s and the end of the 3.2 s that follow. A won
// level shows the next introduction then, and a lost one the game-over title.
const std::string kDuringNextIntroduction = kAfterLastPop + "wait 3.5\n";

// With both pairs popped the score is 40 + 1920 = 1960, so a target of 1000 leads to the next
// level and 5000 loses the game. The strings behind the c_str() pointers are defined above at
// namespace scope, so they outlive every test that uses them.
INSTANTIATE_TEST_SUITE_P(
    Moments, QuitMoments,
    testing::Values(
        QuitCase{"quit during the introduction", kPairsBoard, 1000, kDuringIntroduction, Leave::Pause},
        QuitCase{"background during the introduction", kPairsBoard, 1000, kDuringIntroduction,
                 Leave::Background},
        QuitCase{"quit during the drop", kPairsBoard, 1000, kDuringDrop, Leave::Pause},
        QuitCase{"background during the drop", kPairsBoard, 1000, kDuringDrop, Leave::Background},
        QuitCase{"quit mid level", kPairsBoard, 1000, kMidLevel.c_str(), Leave::Pause},
        QuitCase{"background mid level", kPairsBoard, 1000, kMidLevel.c_str(), Leave::Background},
        QuitCase{"quit after the last pop", kPairsBoard, 1000, kAfterLastPop.c_str(), Leave::Pause},
        QuitCase{"quit after clearing the board", {"RR"}, 1000, kAfterLastPop.c_str(), Leave::Pause},
        QuitCase{
            "background after clearing the board", {"RR"}, 1000, kAfterLastPop.c_str(), Leave::Background},
        QuitCase{"quit during the bonus", kPairsBoard, 1000, kDuringBonus.c_str(), Leave::Pause},
        QuitCase{"quit during the bonus of a lost game", kPairsBoard, 5000, kDuringBonus.c_str(),
                 Leave::Pause},
        QuitCase{"background during the bonus", kPairsBoard, 1000, kDuringBonus.c_str(), Leave::Background},
        QuitCase{"quit during the next introduction", kPairsBoard, 1000, kDuringNextIntroduction.c_str(),
                 Leave::Pause},
        QuitCase{"background during the next introduction", kPairsBoard, 1000,
                 kDuringNextIntroduction.c_str(), Leave::Background},
        QuitCase{"background during the game over title", kPairsBoard, 5000, kDuringNextIntroduction.c_str(),
                 Leave::Background}),
    testcase::CaseName());

TEST(StarGame, ANewGameLeftAtAnyMomentContinuesWithItsOwnDeal) {
    const std::string start = std::string(kToMenu) + menuTap("glimmo/menu_start.png");
    // The deal is the same in every fresh run of this script, so this uninterrupted game tells
    // which board the interrupted ones must bring back.
    const json dealt = runFresh(start + kIntoPlay + "dump\n").lastDump();
    ASSERT_EQ(stars(dealt).size(), 100u);
    // A fresh store shows only the greyed button. A small saved board is seeded here just to find
    // the position of the active one.
    const std::string continueTap =
        menuTap("glimmo/menu_restore_game.png", seed("string", "last_stars", savedBoard({"RR"})));
    // The first moment lies in the introduction, before any star is on the screen, so the deal
    // must already have been stored by then. The second comes after the stars have landed.
    for (const char* moment : {"wait 2.5\n", "wait 6.2\n"}) {
        Scenario game;
        // The script ends right at the background command, with no time for a later save.
        game.run(start + moment + "background\n");
        scenario::Result again =
            game.run(std::string(kToMenu) + "dump\n" + continueTap + kIntoPlay + "dump\n");
        ASSERT_EQ(again.dumps.size(), 2u) << moment;
        EXPECT_NE(pictureNode(again.dumps[0], "glimmo/menu_restore_game.png"), nullptr)
            << moment << ": the game in progress can be continued";
        EXPECT_EQ(boardString(again.dumps[1]), boardString(dealt)) << moment;
        EXPECT_EQ(scenario::storedInt(again.dumps[1], "level_index", kGameDefault), 1) << moment;
        EXPECT_EQ(scenario::storedInt(again.dumps[1], "game_score", kGameDefault), 0) << moment;
    }
}

TEST(StarMenu, TheFirstButtonPressedWinsOverASecondWithinTheClickDelay) {
    const std::string seeds = seed("string", "last_stars", savedBoard(kPairsBoard)) +
                              seed("int", "level_index", "3") + seed("int", "level_target", "6000") +
                              seed("int", "game_score", "4321");
    const std::string start = menuTap("glimmo/menu_start.png", seeds);
    const std::string restore = menuTap("glimmo/menu_restore_game.png", seeds);
    // Cuts the wait off a tap and keeps the line with the coordinates. Two such taps follow each
    // other directly, so the second arrives while the first button's click is still pending.
    auto quick = [](const std::string& tap) { return tap.substr(0, tap.find("wait")); };
    struct Case {
        const char* name;
        std::string taps;
        int level;
        int score;
        size_t stars;
    } cases[] = {
        {"start then continue starts a new game", quick(start) + quick(restore), 1, 0, 100},
        {"continue then start continues the saved game", quick(restore) + quick(start), 3, 4321, 6},
    };
    // The saved game differs from a new one in level, score and number of stars, 6 against 100, so
    // a mixture of the two, such as a new board with the old score, would be noticed.
    for (const Case& c : cases) {
        const json game = runFresh(seeds + kToMenu + c.taps + kIntoPlay + "dump\n").lastDump();
        EXPECT_EQ(scenario::screenClass(game), "GameMainLayer") << c.name;
        EXPECT_EQ(scenario::storedInt(game, "level_index", kGameDefault), c.level) << c.name;
        EXPECT_EQ(scenario::storedInt(game, "game_score", kGameDefault), c.score) << c.name;
        EXPECT_EQ(scoreShown(game), c.score) << c.name;
        EXPECT_EQ(stars(game).size(), c.stars) << c.name;
    }
}

TEST(StarMenu, ASecondTouchWithoutARelease_LeavesNoButtonPressed) {
    const json menu = runFresh(std::string(kToMenu) + "dump\n").lastDump();
    const json* startButton = pictureNode(menu, "glimmo/menu_start.png");
    ASSERT_NE(startButton, nullptr);
    auto [x, y] = scenario::centreOf(*startButton);
    std::ostringstream touches;
    // Two presses at the same place with no release between them, then a move to the corner, far
    // from the button. The finger is still down when the dump is taken.
    touches << "down " << x << " " << y << "\nframes 1\ndown " << x << " " << y
            << "\nframes 1\nmove 5 5\nframes 1\ndump\n";
    const json held = runFresh(std::string(kToMenu) + touches.str()).lastDump();
    const json* after = pictureNode(held, "glimmo/menu_start.png");
    ASSERT_NE(after, nullptr);
    // A press enlarges the button by 0.02. Handling the second press as a new one would add it
    // again and give 0.04 over the scale at rest.
    EXPECT_FLOAT_EQ((*after)["scale_x"].get<float>(), (*startButton)["scale_x"].get<float>() + 0.02f)
        << "pressed once, not twice";
}

TEST(StarGame, TheBackKeyDuringTheGameOverTitleOpensNoPauseOverlay) {
    // At 3.5 s the title is on the screen, as it shows from about 1.9 s to 5.2 s after the last
    // pop.
    std::string title = loseThenBack("wait 3.5\n");
    const json during = runFresh(title + "dump\n").lastDump();
    EXPECT_EQ(countClass(during, "GamePauseLayer"), 0u);
    EXPECT_EQ(countClass(during, "GameOverLayer"), 0u) << "the title is still showing";

    // Another 4 s lead past the title to the overlay. The restart is checked too, since a pause
    // that was only delayed could show up in the new game.
    const json over = runFresh(title + "wait 4\ndump\n").lastDump();
    ASSERT_EQ(countClass(over, "GameOverLayer"), 1u);
    const json restarted = runFresh(title + "wait 4\n" +
                                    tapNode(pictureNode(over, "glimmo/restart_game.png")) + "wait 6\ndump\n")
                               .lastDump();
    EXPECT_EQ(countClass(restarted, "GamePauseLayer"), 0u);
    EXPECT_EQ(countClass(restarted, "GameOverLayer"), 0u);
    EXPECT_EQ(stars(restarted).size(), 100u);
}

TEST(StarGame, ATapThatStopsTheBlinkLeavesEveryStarOpaque) {
    std::string play = continueBoard(seed("string", "last_stars", savedBoard({"..GBGBGBG.", "RRBGBGBGBG"})) +
                                     seed("int", "level_target", "99999"));
    // The blink runs 0.6 s from the pop; the bonus clears its first star 1.3 s after it.
    std::string script = play + tapCell(0, 0) + "tap 72 106\nframes 8\n" + tapCell(0, 3) + "wait 0.5\ndump\n";
    const json dump = runFresh(script).lastDump();
    // All 15 stars must still be there. The second tap hits a lone star, so it pops nothing, and
    // at 60 frames a second the dump comes about 0.8 s after the pop, before the bonus removes its
    // first star.
    ASSERT_EQ(stars(dump).size(), 15u);
    // Stopping the blink partway must put back full opacity, or the stars would stay as faint as
    // they were at that moment.
    for (const json* star : stars(dump)) EXPECT_EQ((*star)["opacity"].get<int>(), 255);
}

TEST(StarGame, LevelTargetAndScoreNearTheTopOfTheIntRangeStopThere) {
    const std::string top = std::to_string(std::numeric_limits<int>::max());
    // Each value is seeded so close to the top that its next addition would overflow: the pop adds
    // 20 to a score with room for 10, the level number has no room at all, and the later target
    // adds at least 2000 with room for 100.
    std::string play =
        continueBoard(seed("string", "last_stars", savedBoard({"RR"})) + seed("int", "level_index", top) +
                      seed("int", "level_target", std::to_string(std::numeric_limits<int>::max() - 100)) +
                      seed("int", "game_score", std::to_string(std::numeric_limits<int>::max() - 10)));
    const json dump = runFresh(play + tapCell(0, 0) + tapCell(0, 1) + kToTheEnd + "dump\n").lastDump();
    EXPECT_EQ(scenario::storedInt(dump, "game_score", kGameDefault), std::numeric_limits<int>::max());
    EXPECT_EQ(scenario::storedInt(dump, "max_score", kGameDefault), std::numeric_limits<int>::max());
    EXPECT_EQ(scenario::storedInt(dump, "level_index", kGameDefault), std::numeric_limits<int>::max());
    EXPECT_EQ(scenario::storedInt(dump, "level_target", kGameDefault), std::numeric_limits<int>::max());
    EXPECT_EQ(stars(dump).size(), 100u) << "the score reached the target: the next level is dealt";
}

}  // namespace

namespace {

// The greyed Continue does nothing, and every other button of the menu still does what it says after it.
TEST(StarMenu, AfterTheGreyedContinueEveryOtherButtonStillWorks) {
    // The layout is read once and all positions come from this dump, because each case below
    // starts from the same fresh menu.
    const json menu = runFresh(std::string(kToMenu) + "dump\n").lastDump();
    const std::string greyed = tapNode(pictureNode(menu, "glimmo/menu_restore_game_black.png"));
    struct Case {
        const char* picture;
        const char* screen;  // the screen the button opens; empty: the app ends
    } cases[] = {
        {"glimmo/menu_start.png", "GameMainLayer"},
        {"glimmo/zinq.png", "G3GameLayer"},
        {"glimmo/zinq2.png", "G2MenuLayer"},
        {"glimmo/menu_quit.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The press includes its own 0.2 s wait, and so does the tap on the greyed button before
        // it. Without further waiting the two are therefore 0.2 s apart.
        const std::string press = tapNode(pictureNode(menu, c.picture));
        // Pressed once straight after the greyed Continue, and again once its click delay is long past.
        for (const char* between : {"", "wait 1\n"}) {
            scenario::Result run =
                runFresh(std::string(kToMenu) + greyed + between + press + "wait 1.5\ndump\n");
            // Quitting ends the program before the dump command is reached, so there is no scene
            // to look at; the last line of output shows that the main loop was left normally.
            if (*c.screen == '\0') {
                ASSERT_FALSE(run.lines.empty());
                EXPECT_EQ(run.lines.back(), "main loop ended") << "waited '" << between << "'";
            } else {
                EXPECT_EQ(scenario::screenClass(run.lastDump()), c.screen) << "waited '" << between << "'";
            }
        }
    }
}

// A pause opened while a losing level's bonus counts does not outlive the game: the game-over overlay is
// alone on the screen, and the restarted game has no pause over it.
TEST(StarGame, APauseOpenedDuringALosingBonusClosesWhenTheGameIsOver) {
    // The empty wait presses back about 0.2 s after the pop, well before the first bonus step at
    // 1.3 s.
    std::string paused = loseThenBack("");
    const json during = runFresh(paused + "dump\n").lastDump();
    ASSERT_EQ(countClass(during, "GamePauseLayer"), 1u) << "the back key pauses the bonus count";

    // Nobody closes the pause here. The count goes on beneath it and reaches the end of the game
    // by itself, and that has to remove the overlay.
    const json over = runFresh(paused + "wait 8\ndump\n").lastDump();
    ASSERT_EQ(countClass(over, "GameOverLayer"), 1u);
    EXPECT_EQ(countClass(over, "GamePauseLayer"), 0u);

    const json restarted = runFresh(paused + "wait 8\n" +
                                    tapNode(pictureNode(over, "glimmo/restart_game.png")) + "wait 6\ndump\n")
                               .lastDump();
    EXPECT_EQ(countClass(restarted, "GameOverLayer"), 0u);
    EXPECT_EQ(countClass(restarted, "GamePauseLayer"), 0u);
    EXPECT_EQ(stars(restarted).size(), 100u);
    // The new game can be paused as usual.
    const json pausedAgain =
        runFresh(paused + "wait 8\n" + tapNode(pictureNode(over, "glimmo/restart_game.png")) +
                 "wait 6\nkey back\nwait 0.3\ndump\n")
            .lastDump();
    // A pause state left over from the old game would keep the back key from opening a new
    // overlay.
    EXPECT_EQ(countClass(pausedAgain, "GamePauseLayer"), 1u);
}

// The 2048 link's use counter stops at its cap from any stored value, also the top of the int range, and
// the hint stays hidden once the link was used twice.
TEST(StarMenu, The2048LinkCounterNeverWraps) {
    const std::string top = std::to_string(std::numeric_limits<int>::max());
    struct Case {
        std::string stored;
        int after;
    } cases[] = {{"0", 1}, {"2", 3}, {"3", 3}, {top, 3}, {"-5", 1}};
    // From 2 the counter moves to 3 and stays there. The largest int is brought down to 3 instead
    // of overflowing, and -5 counts as no use, so one tap gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string seeds = seed("int", "is_show_2048", c.stored);
        // One object for both launches, so the second one reads the counter that the first one
        // stored.
        Scenario player;
        const json first =
            player.run(seeds + kToMenu + menuTap("glimmo/zinq.png", seeds) + "wait 1.5\ndump\n").lastDump();
        EXPECT_EQ(scenario::storedInt(first, "is_show_2048", kGameDefault), c.after);
        // The next launch opens the star menu again: the hint shows only below two uses.
        const json menu = player.run(std::string(kToMenu) + "dump\n").lastDump();
        ASSERT_EQ(scenario::screenClass(menu), "GameMenuLayer");
        std::vector<const json*> labels = scenario::findByClass(menu["scene"], "Label");
        ASSERT_EQ(labels.size(), 1u);
        // The expectation follows from the counter after the tap, not from the seeded value: the
        // cases that end at 1 show the hint and those that end at 3 hide it.
        EXPECT_EQ((*labels[0])["visible"].get<bool>(), c.after < 2);
    }
}

}  // namespace

namespace {

// The numbers of the game's heads-up display in drawing order: level, best score, target.
std::vector<std::string> hudNumbers(const json& dump) {
    std::vector<std::string> numbers;
    for (const json* label : scenario::findByClass(dump["scene"], "Label")) {
        const std::string text = label->value("text", "");
        // The minus sign is allowed on purpose. A negative number on the display would otherwise
        // be skipped, and the next label would slip into its place.
        if (!text.empty() && text.find_first_not_of("0123456789-") == std::string::npos)
            numbers.push_back(text);
        // The score label is numeric too and would come later; stopping at three keeps it out.
        // With fewer numeric labels the result is shorter and the comparison fails.
        if (numbers.size() == 3) break;
    }
    return numbers;
}

// A saved board of 100 fields with a red pair at the bottom left: valid, so the damaged forms are its
// variations.
std::string validBoard() { return savedBoard({"RRBGY"}); }

// Every damaged form of every stored star-game value has a clear, safe outcome: it reads as absent.
TEST(StarGame, DamagedStoredValuesReadAsAbsent) {
    // Covers saved boards first, then numbers, then the switch and the link counter. Each case
    // changes one stored value and leaves the rest valid or unset, so a failure points at that
    // value.
    const std::string board = validBoard();
    const std::string top = std::to_string(std::numeric_limits<int>::max());
    // These lists, apart from the one with 99 entries, have the right number of fields, so what
    // makes them invalid is the content of a field. That checks the codes separately from the
    // count.
    std::vector<std::string> allNines(100, "9");
    std::vector<std::string> ninetyNine(99, "1");
    std::vector<std::string> withSix(100, "1");
    withSix[37] = "6";
    std::vector<std::string> withTen(100, "1");
    withTen[0] = "10";
    std::vector<std::string> withSpace(100, "1");
    withSpace[5] = " 1";
    std::string fiftyMore;
    for (int i = 0; i < 50; ++i) fiftyMore += ";4";

    // Saved boards that are not exactly the saved-board format: no saved board, a greyed Continue that
    // does nothing, and Start deals a full new board.
    struct Board {
        // type is the kind of value written to the store, which lets a case put an int where the
        // game looks for a string.
        const char* name;
        std::string type;
        std::string value;
    } boards[] = {
        {"101 fields", "string", board + ";4"},
        {"150 fields", "string", board + fiftyMore},
        {"a separator at the end", "string", board + ";"},
        {"a separator at the start", "string", ";" + board},
        {"99 fields", "string", joinCells(ninetyNine)},
        {"every code unknown", "string", joinCells(allNines)},
        {"one code 6", "string", joinCells(withSix)},
        {"a code of two characters", "string", joinCells(withTen)},
        {"a code with a space", "string", joinCells(withSpace)},
        {"commas for separators", "string", std::string(board).replace(1, 1, ",")},
        {"empty fields only", "string", std::string(99, ';')},
        {"a number, not a board", "int", "5"},
        {"a very long text", "string", std::string(100000, '4')},
    };
    for (const Board& c : boards) {
        SCOPED_TRACE(c.name);
        const std::string seeds = seed(c.type, "last_stars", c.value);
        // Every case takes three launches: one to look at the menu, one to tap the greyed button
        // alone, and one to tap it and then start a new game. The last shows that the ignored tap
        // does not block the start button and that nothing of the damaged board gets into the new
        // deal.
        const json menu = runFresh(seeds + kToMenu + "dump\n").lastDump();
        ASSERT_EQ(scenario::screenClass(menu), "GameMenuLayer");
        const json* greyed = pictureNode(menu, "glimmo/menu_restore_game_black.png");
        ASSERT_NE(greyed, nullptr) << "the damaged board counts as none";
        const json stayed = runFresh(seeds + kToMenu + tapNode(greyed) + "wait 1.5\ndump\n").lastDump();
        EXPECT_EQ(scenario::screenClass(stayed), "GameMenuLayer");
        const json game = runFresh(seeds + kToMenu + tapNode(greyed) +
                                   tapNode(pictureNode(menu, "glimmo/menu_start.png")) + kIntoPlay + "dump\n")
                              .lastDump();
        EXPECT_EQ(scenario::screenClass(game), "GameMainLayer");
        EXPECT_EQ(stars(game).size(), 100u);
    }

    // The board itself, and a board saved empty by the pop that cleared it, can be continued.
    for (const std::string& kept : {board, joinCells(std::vector<std::string>(100, "0"))}) {
        // A board of 100 zeros has the full format and differs from an empty string. It stands for
        // a level whose bonus is still to be paid, so it must be offered for continuing.
        const json menu = runFresh(seed("string", "last_stars", kept) + kToMenu + "dump\n").lastDump();
        EXPECT_NE(pictureNode(menu, "glimmo/menu_restore_game.png"), nullptr) << kept;
    }

    // Numbers: the new game's display shows the default of a damaged value, and the game plays on.
    struct Number {
        // All rows expect the same display, because only one key is damaged and the others are
        // unset: level 1, best 0 and target 0 are the defaults.
        const char* name;
        std::string type;
        const char* key;
        std::string value;
        std::vector<std::string> hud;  // level, best, target after Continue on the valid board
    } numbers[] = {
        {"a best that is a word", "string", "max_score", "best", {"1", "0", "0"}},
        {"a best too long for a number", "string", "max_score", "99999999999999999999", {"1", "0", "0"}},
        {"a negative best", "int", "max_score", "-50", {"1", "0", "0"}},
        {"a level that is a word", "string", "level_index", "ten", {"1", "0", "0"}},
        {"level 0", "int", "level_index", "0", {"1", "0", "0"}},
        {"a negative level", "int", "level_index", "-7", {"1", "0", "0"}},
        {"a level past the int range", "string", "level_index", top + "0", {"1", "0", "0"}},
        {"a target that is a fraction", "string", "level_target", "1.5", {"1", "0", "0"}},
    };
    for (const Number& c : numbers) {
        SCOPED_TRACE(c.name);
        // The board is valid in every case, so the continue button is active and the damaged
        // number is read by a game that really starts.
        const std::string seeds = seed("string", "last_stars", board) + seed(c.type, c.key, c.value);
        const json game = runFresh(continueBoard(seeds) + "dump\n").lastDump();
        ASSERT_EQ(scenario::screenClass(game), "GameMainLayer");
        EXPECT_EQ(hudNumbers(game), c.hud);
        EXPECT_EQ(stars(game).size(), 5u) << "the saved board is played";
        // Popping the pair scores as on an undamaged store.
        const json popped =
            runFresh(continueBoard(seeds) + tapCell(0, 0) + tapCell(0, 1) + "dump\n").lastDump();
        // The pair gives the usual 20, so the damaged value did not get into the sum.
        EXPECT_EQ(scenario::storedInt(popped, "game_score", kGameDefault), 20);
    }

    // The sound switch and the link counter: a value of the wrong type is the default (sound on, hint
    // shown).
    const json music = runFresh(continueBoard(seed("string", "last_stars", board) +
                                              seed("string", "music_switch", "maybe")) +
                                tapCell(0, 0) + tapCell(0, 1) + "dump\n")
                           .lastDump();
    // The picture of the switched-on button and the pop sound are both checked, since the display
    // and the sound could read the switch differently.
    EXPECT_NE(pictureNode(music, "glimmo/button_music.png"), nullptr);
    EXPECT_EQ(soundCount(music, kPopSound), 1);
    // The text "1e3" starts with a digit and could pass for a number in a lenient reader. Like the
    // word, it has to count as no use at all, so the hint stays visible.
    for (const char* counter : {"lots", "", "1e3"}) {
        const json menu = runFresh(seed("string", "is_show_2048", counter) + kToMenu + "dump\n").lastDump();
        std::vector<const json*> labels = scenario::findByClass(menu["scene"], "Label");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_TRUE((*labels[0])["visible"].get<bool>()) << "'" << counter << "'";
    }
}

}  // namespace
