// The number-path board played through the real program headless: winning level 1, refused moves, the
// n-value keypad, failing, replays and chances, swipe thresholds and damaged stored levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "Scenario.h"

namespace {

using scenario::json;

// From launch to the level board with its grid settled: the menu opens 0.1 s after launch, its start
// button has dropped into place by 3 s, and the announcement plus the fly-in are over 8 s after the tap.
const std::string kOpenBoard =
    "store-set int playing_game_index 0\n"
    "wait 3\n"
    "tap 240 320\n"
    "wait 8\n";

// Swipes across the middle of the tile area. "down" is the next row index, the row below on screen.
const std::string kRight = "swipe 140 300 340 300\nframes 2\n";
const std::string kLeft = "swipe 340 300 140 300\nframes 2\n";
// y grows upward on this screen, so a finger moving down the glass goes from the larger y to the
// smaller one, 400 to 200. The two frames after each swipe give the board time to act before the
// script's next line runs.
const std::string kDown = "swipe 240 400 240 200\nframes 2\n";
const std::string kUp = "swipe 240 200 240 400\nframes 2\n";

const char* kValueTilePicture = "game2/game/normaltile.png";

// Builds long walks out of the move constants: repeat(kDown + kUp, 13) is 26 moves, each spending
// a step. A count of zero or less gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const json& sceneOf(const json& dump) { return dump.at("scene"); }

const json* valueTile(const json& dump) { return scenario::findByPicture(sceneOf(dump), kValueTilePicture); }

// The placeholder for a missing tile can never equal a number, so a comparison fails with a
// readable message instead of dereferencing null.
std::string valueText(const json& dump) {
    const json* tile = valueTile(dump);
    return tile == nullptr ? "<no value tile>" : scenario::labelTextOf(*tile);
}

// The header's "left/allowed" step count.
std::string stepText(const json& dump) {
    // regex_match has to cover the whole label, so a plain value such as "2" is passed over for
    // lack of a slash. The optional minus sign lets a count below zero be found and shown in a
    // failure rather than be reported as a missing label.
    static const std::regex kSteps("-?[0-9]+/[0-9]+");
    const auto labels = scenario::findNodes(sceneOf(dump), [](const json& n) {
        return n.value("class", "") == "Label" && std::regex_match(n.value("text", ""), kSteps);
    });
    return labels.empty() ? "<no step label>" : labels.front()->value("text", "");
}

// Searches the whole scene tree, so a count of 0 is how the tests establish that an overlay has
// closed or never opened.
size_t countOf(const json& dump, const std::string& className) {
    return scenario::findByClass(sceneOf(dump), className).size();
}

// What storedInt reads for a key that was never written.
constexpr int kNeverStored = -9999;

// The value tile is itself a G2TileSprite and is told apart only by its picture. A settled 4 by 4
// board therefore gives 16 here while countOf gives 17 for the same class.
size_t gridTileCount(const json& dump) {
    return scenario::findNodes(sceneOf(dump),
                               [](const json& n) {
                                   return n.value("class", "") == "G2TileSprite" &&
                                          n.value("picture", "") != kValueTilePicture;
                               })
        .size();
}

// A tap on the centre of the first sprite showing the picture, as a script line.
std::string tapOn(const json& dump, const std::string& picture) {
    // The position comes from a dump of an earlier run. Callers play a script once to find a
    // button, then play the same script again with this tap added, which works only if both runs
    // lay out the screen alike.
    const json* node = scenario::findByPicture(sceneOf(dump), picture);
    if (node == nullptr) {
        // ADD_FAILURE marks the test failed without leaving the function, and the empty string
        // then adds no tap to the script. Checks made after it may fail only because that tap is
        // missing.
        ADD_FAILURE() << "no sprite shows " << picture;
        return "";
    }
    const auto centre = scenario::centreOf(*node);
    return "tap " + std::to_string(centre.first) + " " + std::to_string(centre.second) + "\n";
}

// Each call builds its own Scenario, so a script must carry everything it depends on, including
// its store-set lines and the walk up to the moment of interest. Nothing is handed from one run to
// the next except coordinates and text taken from the returned dumps.
scenario::Result runFresh(const std::string& script, const std::string& host = "silent") {
    scenario::Scenario run;
    run.option("--host", host);
    scenario::Result result = run.run(script);
    // EXPECT is used because the fatal ASSERT macros need a function returning void. A failed run
    // still returns its result, which is why callers assert the number of dumps before indexing
    // them.
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    return result;
}

// The keypad's entry: the first label of the keypad layer.
std::string entryText(const json& dump) {
    // The search for labels starts at the keypad layer, not at the scene, so the header's step
    // count and the tiles' own labels cannot be mistaken for the entry. It relies on the entry
    // coming first among the layer's labels.
    const json* layer = scenario::findFirstByClass(sceneOf(dump), "G2NValueSelectorLayer");
    if (layer == nullptr) return "<no keypad>";
    const auto labels = scenario::findByClass(*layer, "Label");
    return labels.empty() ? "<no entry>" : labels.front()->value("text", "");
}

// Level 9 from its start (16): down 8, right 4, right 2, up onto the power tile, which opens the keypad.
const std::string kToKeypad =
    "store-set int level 9\n" + kOpenBoard + kDown + kRight + kRight + kUp + "wait 1.5\ndump\n";

// A missing tile reads as -1. In the threshold test two missing tiles would compare equal, so its
// check that the first move went right would still fail.
float xOf(const json* node) { return node == nullptr ? -1.0f : node->at("x").get<float>(); }

}  // namespace

// Plays the winning walk twice: once with a dump after each move to check values and find the next
// button, then again with a tap on that button. The first run gives one dump before the moves, six
// during them and one after the overlay settles, eight in all.
TEST(G2BoardScenarioTest, LevelOneIsWonAndNextOpensLevelTwo) {
    std::string play = kOpenBoard + "dump\n";
    for (const std::string& move : {kRight, kDown, kDown, kRight, kDown, kRight}) play += move + "dump\n";
    const scenario::Result result = runFresh(play + "wait 3\ndump\n");
    ASSERT_EQ(result.dumps.size(), 8u);
    EXPECT_EQ(scenario::screenClass(result.dumps[0]), "G2GameLayer");
    EXPECT_EQ(valueText(result.dumps[0]), "2");
    EXPECT_EQ(stepText(result.dumps[0]), "16/16");
    // These are the values after moves 1 to 5; dump 0 shows the board before any move, hence the i
    // + 1. The value already equals 2 after the fifth move, yet no win may show until the sixth
    // move enters the end tile.
    const char* expectedValues[] = {"4", "8", "6", "4", "2"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(valueText(result.dumps[i + 1]), expectedValues[i]) << "after move " << i + 1;
        EXPECT_EQ(countOf(result.dumps[i + 1], "G2GameWinLayer"), 0u) << "after move " << i + 1;
    }
    const json& won = result.dumps[6];
    // Six moves from 16 leave 10, so the move onto the end tile costs a step like the others.
    EXPECT_EQ(stepText(won), "10/16");
    EXPECT_EQ(countOf(won, "G2GameWinLayer"), 1u);
    // The level is stored at the moment of winning, before the next button is pressed.
    EXPECT_EQ(scenario::storedInt(won, "level", kNeverStored), 2);
    // The fallback of 2000 equals the starting number of chances, so this passes whether the key
    // was never written or was written back unchanged.
    EXPECT_EQ(scenario::storedInt(won, "chance_count", 2000), 2000) << "a win spends no chance";

    // The next button, once it has risen into place, opens level 2 with its own announcement.
    const json& settled = result.dumps[7];
    // Fatal, because the second run is pointless without a button to tap.
    ASSERT_NE(scenario::findByPicture(sceneOf(settled), "game2/result/next.png"), nullptr);
    // The script repeats the first run up to the settled overlay, then taps. Its first seven dumps
    // match the earlier ones, so the new ones are at index 7, one second after the tap, and index
    // 8, once level 2 has been laid out.
    const scenario::Result next = runFresh(play + "wait 3\n" + tapOn(settled, "game2/result/next.png") +
                                           "wait 1\ndump\nwait 8\ndump\n");
    ASSERT_EQ(next.dumps.size(), 9u);
    const json& announcing = next.dumps[7];
    EXPECT_EQ(countOf(announcing, "G2GameWinLayer"), 0u);
    EXPECT_EQ(valueTile(announcing), nullptr) << "no value tile while the level is announced";
    EXPECT_EQ(stepText(announcing), "16/16");
    const json& level2 = next.dumps[8];
    EXPECT_EQ(gridTileCount(level2), 16u);
    EXPECT_EQ(valueText(level2), "2");
    EXPECT_EQ(scenario::storedInt(level2, "level", kNeverStored), 2);
}

// The walk brings a 4 to the end tile, whose target on level 1 is 2. A refused move must leave
// value, step count, position and stored level as they were.
TEST(G2BoardScenarioTest, EndTileRefusesAValueOtherThanTheTarget) {
    // Right, right, right, down, down carries 4, 6, 4, 2, 4 to the cell above the end tile.
    const std::string script = kOpenBoard + kRight + kRight + kRight + kDown + kDown + "dump\n" + kDown +
                               "dump\n" + kRight + "dump\n";
    const scenario::Result result = runFresh(script);
    ASSERT_EQ(result.dumps.size(), 3u);
    const json& before = result.dumps[0];
    const json& refused = result.dumps[1];
    EXPECT_EQ(valueText(before), "4");
    // Five moves have been spent: 16 - 5 = 11. The same figure after the next two swipes shows
    // that neither the refusal nor the push against the edge was charged.
    EXPECT_EQ(stepText(before), "11/16");
    EXPECT_EQ(valueText(refused), "4");
    EXPECT_EQ(stepText(refused), "11/16");
    // Comparing the whole bounds catches a tile that slid towards the end cell even when its value
    // and the step count stayed put.
    EXPECT_EQ(valueTile(refused)->at("bounds"), valueTile(before)->at("bounds"));
    EXPECT_EQ(countOf(refused, "G2GameWinLayer"), 0u);
    EXPECT_EQ(scenario::storedInt(refused, "level", kNeverStored), kNeverStored) << "nothing stored";
    // Off the grid to the right: ignored as well, no step spent.
    EXPECT_EQ(stepText(result.dumps[2]), "11/16");
}

// Pins the boundary between 4 and 5 points: a horizontal swipe counts as right only from 5 points
// on, and a shorter one to the right moves left. The first move puts the tile on the second cell
// so that both directions are open to it.
TEST(G2BoardScenarioTest, SwipeThresholds) {
    // From the start cell one move right; then each swipe below either comes back left or goes right.
    const struct {
        const char* name;
        std::string swipe;
        bool movesRight;
    } cases[] = {
        {"3 points right moves left", "swipe 200 300 203 300\nframes 2\n", false},
        {"4 points right moves left", "swipe 200 300 204 300\nframes 2\n", false},
        {"5 points right moves right", "swipe 200 300 205 300\nframes 2\n", true},
        {"6 points right moves right", "swipe 200 300 206 300\nframes 2\n", true},
        {"40 points left moves left", "swipe 240 300 200 300\nframes 2\n", false},
    };
    for (const auto& c : cases) {
        const scenario::Result result =
            runFresh(kOpenBoard + "dump\n" + kRight + "dump\n" + c.swipe + "dump\n");
        ASSERT_EQ(result.dumps.size(), 3u) << c.name;
        const float startX = xOf(valueTile(result.dumps[0]));
        const float secondX = xOf(valueTile(result.dumps[1]));
        const float afterX = xOf(valueTile(result.dumps[2]));
        // Makes sure the preparing move happened; otherwise the comparisons of the final position
        // would have no meaning.
        ASSERT_GT(secondX, startX) << c.name;
        // Both outcomes cost a step, 16 - 2 = 14, so a swipe that was simply ignored would show 15
        // and fail here.
        EXPECT_EQ(stepText(result.dumps[2]), "14/16") << c.name;
        if (c.movesRight) {
            EXPECT_GT(afterX, secondX) << c.name;
            // The second cell made the value 4, and the third adds 2 to give 6. Going back instead
            // lands on the start tile, which leaves the 4 alone.
            EXPECT_EQ(valueText(result.dumps[2]), "6") << c.name << ": +2 on the third cell";
        } else {
            EXPECT_EQ(afterX, startX) << c.name;
            EXPECT_EQ(valueText(result.dumps[2]), "4") << c.name << ": the start tile keeps the value";
        }
    }
}

// An end coordinate of 1e10 does not fit an int, so the direction has to be worked out without
// depending on such a conversion. The cell counts are relative to the start cell: "far up" ends at
// 0 because its first move went one cell down and the swipe brings it back.
TEST(G2BoardScenarioTest, AFingerLiftedFarBeyondTheScreenMovesTheWayItWent) {
    // After a first move, a swipe whose end lies far beyond any screen (and any int) moves one cell on
    // or back, by the direction the finger went.
    const struct {
        const char* name;
        std::string first;
        std::string far;
        int cellsRight;  // from the start cell, after both moves
        int cellsUp;
    } cases[] = {
        {"far right", kRight, "swipe 240 300 1e10 300\nframes 2\n", 2, 0},
        {"far left", kRight, "swipe 240 300 -1e10 300\nframes 2\n", 0, 0},
        {"far down", kDown, "swipe 240 400 240 -1e10\nframes 2\n", 0, -2},
        {"far up", kDown, "swipe 240 200 240 1e10\nframes 2\n", 0, 0},
        {"far right from the middle of the board", kRight, "swipe 240 400 1e10 400\nframes 2\n", 2, 0},
    };
    for (const auto& c : cases) {
        const scenario::Result result =
            runFresh(kOpenBoard + "dump\n" + c.first + "dump\n" + c.far + "dump\n");
        ASSERT_EQ(result.dumps.size(), 3u) << c.name;
        const json* start = valueTile(result.dumps[0]);
        const json* first = valueTile(result.dumps[1]);
        const json* after = valueTile(result.dumps[2]);
        ASSERT_TRUE(start != nullptr && first != nullptr && after != nullptr) << c.name;
        // One cell step, from the first move.
        const float stepX = std::abs(xOf(first) - xOf(start));
        // The first move runs along one axis, so one of the two distances is about zero and the
        // larger is the spacing between cells. Measuring it from the dumps keeps pixel sizes out
        // of the test.
        const float stepY = std::abs(first->at("y").get<float>() - start->at("y").get<float>());
        const float step = std::max(stepX, stepY);
        ASSERT_GT(step, 0.0f) << c.name;
        // Half a point of tolerance absorbs rounding while staying far below one cell.
        EXPECT_NEAR(xOf(after) - xOf(start), c.cellsRight * step, 0.5f) << c.name;
        EXPECT_NEAR(after->at("y").get<float>() - start->at("y").get<float>(), c.cellsUp * step, 0.5f)
            << c.name;
        // Exactly two steps are gone, so a huge distance counts as one move and not as several.
        EXPECT_EQ(stepText(result.dumps[2]), "14/16") << c.name;
    }
}

// The second swipe covers just 9 points, from 470 to 479, which is still above the 5 points needed
// to count as a move to the right.
TEST(G2BoardScenarioTest, SwipesStartingAtEitherSideOfTheTileAreaMove) {
    // The tile area spans the whole width: a swipe right from its first or last pixels is the board's.
    for (const char* swipe : {"swipe 1 300 60 300\n", "swipe 470 300 479 300\n"}) {
        SCOPED_TRACE(swipe);
        const scenario::Result result = runFresh(kOpenBoard + swipe + "frames 2\ndump\n");
        ASSERT_EQ(result.dumps.size(), 1u);
        // One step spent and the value changed from 2 to 4 show that the swipe was taken as a
        // single move to the right.
        EXPECT_EQ(stepText(result.dumps[0]), "15/16");
        EXPECT_EQ(valueText(result.dumps[0]), "4");
    }
}

// Both swipes are 200 points long, the same as kRight, so only where they start can explain why
// nothing moves. One begins at y 40 and the other at y 700, while the moves that work begin
// between 200 and 400.
TEST(G2BoardScenarioTest, TouchesOutsideTheTileAreaDoNotSwipe) {
    // A swipe that starts below the grid or in the header is not claimed by the board.
    const scenario::Result result =
        runFresh(kOpenBoard + "swipe 140 40 340 40\nframes 2\nswipe 140 700 340 700\nframes 2\ndump\n");
    ASSERT_EQ(result.dumps.size(), 1u);
    EXPECT_EQ(stepText(result.dumps[0]), "16/16");
    EXPECT_EQ(valueText(result.dumps[0]), "2");
}

// The first run opens the keypad to learn where its keys are; the second repeats that walk and
// types. In that second run dump 0 is the freshly opened keypad, so the results of typing begin at
// dump 1.
TEST(G2BoardScenarioTest, NTileOpensTheKeypadAndTheTypedNApplies) {
    const scenario::Result opened = runFresh(kToKeypad);
    ASSERT_EQ(opened.dumps.size(), 1u);
    const json& keypad = opened.dumps[0];
    EXPECT_EQ(countOf(keypad, "G2NValueSelectorLayer"), 1u);
    EXPECT_EQ(countOf(keypad, "G2NValueTileSprite"), 12u);
    // Landing on the power tile and applying it are separate stages: the step goes at once, 30 - 4
    // = 26, but the value stays 2 until a number is confirmed.
    EXPECT_EQ(valueText(keypad), "2") << "the value waits for n";
    EXPECT_EQ(stepText(keypad), "26/30") << "the step is spent at once";

    // Types 5, 0 and a 7 that finds the entry full, then clears with num11 and types 8. Clear and
    // 8 share one dump, so the entry is seen next as "8". num12 confirms, and the last swipe
    // carries the result left onto the end tile.
    const std::string typing =
        kToKeypad + tapOn(keypad, "game2/nvalue/num5.png") + "dump\n" +
        tapOn(keypad, "game2/nvalue/num0.png") + "dump\n" + tapOn(keypad, "game2/nvalue/num7.png") +
        "dump\n" + tapOn(keypad, "game2/nvalue/num11.png") + tapOn(keypad, "game2/nvalue/num8.png") +
        "dump\n" + tapOn(keypad, "game2/nvalue/num12.png") + "wait 0.5\ndump\n" + kLeft + "dump\n";
    const scenario::Result typed = runFresh(typing);
    ASSERT_EQ(typed.dumps.size(), 7u);
    EXPECT_EQ(entryText(typed.dumps[1]), "5");
    EXPECT_EQ(entryText(typed.dumps[2]), "50");
    EXPECT_EQ(entryText(typed.dumps[3]), "50") << "a third digit is ignored";
    EXPECT_EQ(entryText(typed.dumps[4]), "8") << "clear, then 8";
    const json& confirmed = typed.dumps[5];
    // Once confirmed, the keypad has to be gone, or the following swipe would not reach the board.
    EXPECT_EQ(countOf(confirmed, "G2NValueSelectorLayer"), 0u);
    EXPECT_EQ(valueText(confirmed), "512") << "2 to the power 8 + 1";
    // Confirming costs nothing extra, because the step was already paid on entering the tile.
    EXPECT_EQ(stepText(confirmed), "26/30");
    const json& won = typed.dumps[6];
    EXPECT_EQ(countOf(won, "G2GameWinLayer"), 1u);
    EXPECT_EQ(scenario::storedInt(won, "level", kNeverStored), 10);
}

// A lone 0 acts as an empty entry: another 0 does not make it "00", and the next digit replaces it
// rather than giving "05". Clearing returns to that same state, so a 0 typed afterwards behaves as
// it does on a fresh keypad.
TEST(G2BoardScenarioTest, AZeroTypedFirstOnTheKeypadShowsOneZero) {
    const scenario::Result opened = runFresh(kToKeypad);
    ASSERT_EQ(opened.dumps.size(), 1u);
    const json& keypad = opened.dumps[0];
    const std::string zero = tapOn(keypad, "game2/nvalue/num0.png") + "dump\n";
    const std::string five = tapOn(keypad, "game2/nvalue/num5.png") + "dump\n";
    const std::string clear = tapOn(keypad, "game2/nvalue/num11.png") + "dump\n";
    // Each key string ends in its own dump, so dump 0 is the fresh entry and dumps 1 to 5 follow
    // the five presses in order.
    const scenario::Result typed = runFresh(kToKeypad + zero + zero + five + clear + zero);
    ASSERT_EQ(typed.dumps.size(), 6u);
    EXPECT_EQ(entryText(typed.dumps[0]), "0") << "the fresh entry";
    EXPECT_EQ(entryText(typed.dumps[1]), "0") << "0 typed first";
    EXPECT_EQ(entryText(typed.dumps[2]), "0") << "0 typed again";
    EXPECT_EQ(entryText(typed.dumps[3]), "5") << "5 replaces the lone 0";
    EXPECT_EQ(entryText(typed.dumps[4]), "0") << "clear";
    EXPECT_EQ(entryText(typed.dumps[5]), "0") << "0 typed first after a clear";
}

// The 13 round trips spend 26 steps and the final walk the other 4, exactly 30. Running out of
// steps and opening the keypad then fall on the same move, and both overlays must be up together.
TEST(G2BoardScenarioTest, LastStepOnAnNTileFailsWithTheKeypadOpen) {
    // 13 trips down and back up, then down, right, right, up onto the power tile: the 30th step.
    const std::string script = "store-set int level 9\n" + kOpenBoard + repeat(kDown + kUp, 13) + kDown +
                               kRight + kRight + kUp + "wait 1\ndump\n" + kDown + "dump\n";
    const scenario::Result result = runFresh(script);
    ASSERT_EQ(result.dumps.size(), 2u);
    const json& failed = result.dumps[0];
    EXPECT_EQ(stepText(failed), "0/30");
    EXPECT_EQ(countOf(failed, "G2NValueSelectorLayer"), 1u);
    // Failing shows the same G2GameWinLayer class as winning, so the layer count alone does not
    // tell them apart. The gameover picture checked next does.
    EXPECT_EQ(countOf(failed, "G2GameWinLayer"), 1u);
    EXPECT_NE(scenario::findByPicture(sceneOf(failed), "game2/result/gameover.png"), nullptr);
    EXPECT_EQ(scenario::storedInt(failed, "level", kNeverStored), 9);
    // The overlays swallow swipes: nothing moves any more.
    EXPECT_EQ(stepText(result.dumps[1]), "0/30");
    // The swipe down sent after the failure must leave the tile where it was, not merely leave the
    // count at 0.
    EXPECT_EQ(valueTile(result.dumps[1])->at("bounds"), valueTile(failed)->at("bounds"));
}

// Joins two rare states: a keypad opened by the very last step and a replay that leaves no
// chances. The level is not rebuilt in this case, so the keypad has to be closed on this path too,
// or it would remain under the out-of-chances overlay.
TEST(G2BoardScenarioTest, AReplayThatSpendsTheLastChanceClosesTheKeypadLeftOpenByTheLastStep) {
    const std::string failing = "store-set int level 9\nstore-set int chance_count 1\n" + kOpenBoard +
                                repeat(kDown + kUp, 13) + kDown + kRight + kRight + kUp + "wait 1\ndump\n";
    const scenario::Result failed = runFresh(failing);
    ASSERT_EQ(failed.dumps.size(), 1u);
    // Without the keypad open at this point, the later check that it is gone would prove nothing.
    ASSERT_EQ(countOf(failed.dumps[0], "G2NValueSelectorLayer"), 1u);
    const scenario::Result replayed =
        runFresh(failing + tapOn(failed.dumps[0], "game2/result/replay.png") + "wait 1\ndump\n");
    ASSERT_EQ(replayed.dumps.size(), 2u);
    const json& outOfChances = replayed.dumps[1];
    // The replay takes the single chance, 1 - 1 = 0, before the overlay is shown.
    EXPECT_EQ(scenario::storedInt(outOfChances, "chance_count", kNeverStored), 0);
    EXPECT_EQ(countOf(outOfChances, "G2GameChanceUseUpLayer"), 1u);
    EXPECT_EQ(countOf(outOfChances, "G2NValueSelectorLayer"), 0u);
}

TEST(G2BoardScenarioTest, ReplaySpendsAChanceAndRebuildsTheLevel) {
    // Fail level 1 with eight trips down and back, then replay from the failure overlay.
    const std::string failing = kOpenBoard + repeat(kDown + kUp, 8) + "wait 2.5\ndump\n";
    const scenario::Result failed = runFresh(failing);
    ASSERT_EQ(failed.dumps.size(), 1u);
    EXPECT_EQ(stepText(failed.dumps[0]), "0/16");
    ASSERT_NE(scenario::findByPicture(sceneOf(failed.dumps[0]), "game2/result/replay.png"), nullptr);
    EXPECT_EQ(scenario::findByPicture(sceneOf(failed.dumps[0]), "game2/result/next.png"), nullptr);

    const std::string replay = tapOn(failed.dumps[0], "game2/result/replay.png");
    const scenario::Result replayed = runFresh(failing + replay + "wait 0.5\ndump\nwait 8\ndump\n");
    ASSERT_EQ(replayed.dumps.size(), 3u);
    const json& announcing = replayed.dumps[1];
    EXPECT_EQ(countOf(announcing, "G2GameWinLayer"), 0u);
    EXPECT_EQ(scenario::storedInt(announcing, "chance_count", 2000), 1999);
    EXPECT_EQ(valueTile(announcing), nullptr);
    EXPECT_EQ(stepText(announcing), "16/16");
    const json& rebuilt = replayed.dumps[2];
    EXPECT_EQ(gridTileCount(rebuilt), 16u);
    EXPECT_EQ(countOf(rebuilt, "G2TileSprite"), 17u) << "one grid and one value tile";
    EXPECT_EQ(valueText(rebuilt), "2");

    // With one chance left the replay spends it and then finds none: the out-of-chances overlay, which
    // also keeps the back key from pausing.
    const scenario::Result lastChance =
        runFresh("store-set int chance_count 1\n" + failing + replay + "wait 0.5\nkey back\nwait 1\ndump\n");
    ASSERT_EQ(lastChance.dumps.size(), 2u);
    const json& useUp = lastChance.dumps[1];
    EXPECT_EQ(scenario::storedInt(useUp, "chance_count", kNeverStored), 0);
    const auto useUpLayers = scenario::findByClass(sceneOf(useUp), "G2GameChanceUseUpLayer");
    ASSERT_EQ(useUpLayers.size(), 1u);
    EXPECT_EQ(useUpLayers.front()->at("tag"), 100087);
    EXPECT_EQ(countOf(useUp, "G2GamePauseLayer"), 0u);

    // A chance count written to the store from outside while the board runs (as another copy of the game
    // on the same folder would) does not reach the board: its replay spends its own chance and rebuilds.
    const scenario::Result outside =
        runFresh(failing + "store-set int chance_count 0\n" + replay + "wait 0.5\ndump\nwait 8\ndump\n");
    ASSERT_EQ(outside.dumps.size(), 3u);
    const json& spent = outside.dumps[1];
    EXPECT_EQ(countOf(spent, "G2GameWinLayer"), 0u);
    EXPECT_EQ(countOf(spent, "G2GameChanceUseUpLayer"), 0u);
    EXPECT_EQ(scenario::storedInt(spent, "chance_count", kNeverStored), 1999);
    EXPECT_EQ(stepText(spent), "16/16");
    EXPECT_EQ(gridTileCount(outside.dumps[2]), 16u);
    EXPECT_EQ(valueText(outside.dumps[2]), "2");
}

// Shortens the usual wait of 8 seconds to 1.5 so that the back key arrives before any tile exists.
// The replay starts a second announcement; if the first one's pending build also ran, 32 grid
// tiles would be found instead of 16.
TEST(G2BoardScenarioTest, ReplayDuringTheAnnouncementBuildsTheGridOnce) {
    // Back key during the announcement, then replay from the pause overlay.
    const std::string paused =
        "store-set int playing_game_index 0\nwait 3\ntap 240 320\nwait 1.5\nkey back\nwait 2\ndump\n";
    const scenario::Result pause = runFresh(paused);
    ASSERT_EQ(pause.dumps.size(), 1u);
    ASSERT_EQ(countOf(pause.dumps[0], "G2GamePauseLayer"), 1u);
    const scenario::Result replayed =
        runFresh(paused + tapOn(pause.dumps[0], "game2/pause/replay.png") + "wait 12\ndump\n");
    ASSERT_EQ(replayed.dumps.size(), 2u);
    const json& board = replayed.dumps[1];
    EXPECT_EQ(countOf(board, "G2GamePauseLayer"), 0u);
    // The 12 seconds before this dump leave room for both the abandoned announcement and the new
    // one to run out, so a late second build would be seen.
    EXPECT_EQ(gridTileCount(board), 16u);
    EXPECT_EQ(countOf(board, "G2TileSprite"), 17u);
    EXPECT_EQ(scenario::storedInt(board, "chance_count", 2000), 1999);
}

// The last level is 11, so 12 is the smallest number past the end; it is also what winning level
// 11 stores. Level 0 is treated differently: it falls back to a playable board.
TEST(G2BoardScenarioTest, StoredLevelsOutsideTheCatalogue) {
    // Past the last level the finished overlay shows and no board is laid out; below the first level the
    // first one is played and the stored value is left as it is.
    const scenario::Result past = runFresh("store-set int level 12\n" + kOpenBoard + "dump\n");
    ASSERT_EQ(past.dumps.size(), 1u);
    EXPECT_EQ(countOf(past.dumps[0], "G2GameFinishedLayer"), 1u);
    EXPECT_EQ(gridTileCount(past.dumps[0]), 0u);
    EXPECT_EQ(valueTile(past.dumps[0]), nullptr);
    EXPECT_EQ(scenario::storedInt(past.dumps[0], "level", kNeverStored), 12);

    const scenario::Result below = runFresh("store-set int level 0\n" + kOpenBoard + "dump\n");
    ASSERT_EQ(below.dumps.size(), 1u);
    EXPECT_EQ(gridTileCount(below.dumps[0]), 16u);
    EXPECT_EQ(stepText(below.dumps[0]), "16/16");
    // Playing level 1 in place of 0 does not rewrite the stored number; only a win is seen to
    // change it.
    EXPECT_EQ(scenario::storedInt(below.dumps[0], "level", kNeverStored), 0);
}

// Needs three runs, each extending the one before: the first finds the keypad keys, the second
// wins and finds the next button, the third presses it. The dump left in each script stays there,
// so the counts go 1, 2, 3.
TEST(G2BoardScenarioTest, WinningTheLastLevelLeadsToTheFinishedOverlay) {
    // Level 11's shortest walk; its next button shows the all-levels-finished overlay.
    const std::string walk = "store-set int level 11\n" + kOpenBoard + kDown + kDown + "wait 1.5\ndump\n";
    const scenario::Result keypad = runFresh(walk);
    ASSERT_EQ(keypad.dumps.size(), 1u);
    ASSERT_EQ(countOf(keypad.dumps[0], "G2NValueSelectorLayer"), 1u);
    // Types 3 and confirms, then waits half a second for the keypad to close, because swipes made
    // while it is open are swallowed.
    const std::string won = walk + tapOn(keypad.dumps[0], "game2/nvalue/num3.png") +
                            tapOn(keypad.dumps[0], "game2/nvalue/num12.png") + "wait 0.5\n" + kRight +
                            kRight + kUp + kUp + "wait 3\ndump\n";
    const scenario::Result result = runFresh(won);
    ASSERT_EQ(result.dumps.size(), 2u);
    EXPECT_EQ(countOf(result.dumps[1], "G2GameWinLayer"), 1u);
    // Winning level 11 stores 12, a number with no board behind it, which the next button turns
    // into the finished overlay.
    EXPECT_EQ(scenario::storedInt(result.dumps[1], "level", kNeverStored), 12);
    const scenario::Result finished =
        runFresh(won + tapOn(result.dumps[1], "game2/result/next.png") + "wait 3\ndump\n");
    ASSERT_EQ(finished.dumps.size(), 3u);
    EXPECT_EQ(countOf(finished.dumps[2], "G2GameFinishedLayer"), 1u);
    EXPECT_EQ(countOf(finished.dumps[2], "G2GameWinLayer"), 0u);
}

// Swipes while the tiles are still flying in. The move must end on the target cell's resting
// place, not at an offset carried over from wherever the value tile was in the air.
TEST(G2BoardScenarioTest, ASwipeDuringTheFlyInEndsOnTheCentreOfItsCell) {
    // The grid is built 5.6 s after the board's entry and flies in for up to about a second.
    const std::string early = "store-set int playing_game_index 0\nwait 3\ntap 240 320\nwait 5.75\n";
    const scenario::Result result = runFresh(early + "dump\n" + kRight + "wait 2\ndump\n");
    ASSERT_EQ(result.dumps.size(), 2u);
    ASSERT_EQ(gridTileCount(result.dumps[0]), 16u);
    const json* flying = valueTile(result.dumps[0]);
    ASSERT_NE(flying, nullptr);
    // Guards the timing: if the tile had already landed, the test would pass without trying a
    // swipe in mid-flight.
    EXPECT_GT(flying->at("y").get<float>(), 562.0f) << "the value tile is still above its cell";
    // The first row's second cell: the +2 tile right of the start tile.
    const auto firstRow = scenario::findNodes(sceneOf(result.dumps[1]), [](const json& n) {
        return n.value("picture", "") == "game2/game/jia2.png";
    });
    ASSERT_FALSE(firstRow.empty());
    const json* cell = firstRow.front();
    // Several +2 tiles may be on the grid, so the highest one is chosen, and the leftmost among
    // those equally high. The larger y wins because y grows upward.
    for (const json* candidate : firstRow) {
        if (candidate->at("y").get<float>() > cell->at("y").get<float>() ||
            (candidate->at("y") == cell->at("y") &&
             candidate->at("x").get<float>() < cell->at("x").get<float>())) {
            cell = candidate;
        }
    }
    const json* landed = valueTile(result.dumps[1]);
    EXPECT_EQ(valueText(result.dumps[1]), "4");
    // Compares against the cell's own position after landing, so the test needs no fixed
    // coordinates and allows only float rounding.
    EXPECT_FLOAT_EQ(landed->at("x").get<float>(), cell->at("x").get<float>());
    EXPECT_FLOAT_EQ(landed->at("y").get<float>(), cell->at("y").get<float>());
}

// Here chances remain, so the replay rebuilds level 9. The keypad belongs to the abandoned round
// and must go, since a number confirmed on it later would act on the new one.
TEST(G2BoardScenarioTest, ReplayWithTheKeypadOpenClosesIt) {
    const std::string toPowerTile = "store-set int level 9\n" + kOpenBoard + kDown + kRight + kRight + kUp +
                                    "wait 1\nkey back\nwait 2\ndump\n";
    const scenario::Result paused = runFresh(toPowerTile);
    ASSERT_EQ(paused.dumps.size(), 1u);
    // The back key pauses on top of an open keypad without closing it, so both layers are up
    // before the replay.
    EXPECT_EQ(countOf(paused.dumps[0], "G2NValueSelectorLayer"), 1u);
    ASSERT_EQ(countOf(paused.dumps[0], "G2GamePauseLayer"), 1u);
    const scenario::Result replayed = runFresh(
        toPowerTile + tapOn(paused.dumps[0], "game2/pause/replay.png") + "wait 0.5\ndump\nwait 8\ndump\n");
    ASSERT_EQ(replayed.dumps.size(), 3u);
    EXPECT_EQ(countOf(replayed.dumps[1], "G2NValueSelectorLayer"), 0u);
    EXPECT_EQ(countOf(replayed.dumps[1], "G2GamePauseLayer"), 0u);
    // The value starts over at 16 with all 30 steps, so neither the 2 waiting for its n nor the
    // four spent steps survive.
    EXPECT_EQ(valueText(replayed.dumps[2]), "16");
    EXPECT_EQ(stepText(replayed.dumps[2]), "30/30");
}

// A touch normally grows the button by 0.02 and lets it shrink on release. Here "down" is sent
// with no matching "up", so the enlarged state stays and later touches arrive on top of it.
TEST(G2BoardScenarioTest, APauseButtonHeldByATouchThatNeverEndedDoesNotGrow) {
    const scenario::Result board = runFresh(kOpenBoard + "dump\n");
    ASSERT_EQ(board.dumps.size(), 1u);
    const json* pause = scenario::findByPicture(sceneOf(board.dumps[0]), "game2/top/top_menu.png");
    ASSERT_NE(pause, nullptr);
    // The resting scale is read from a separate run with no touch, so the growth is measured
    // against the real layout instead of a fixed number.
    const float restScale = pause->at("scale_x").get<float>();
    const auto centre = scenario::centreOf(*pause);
    const std::string down =
        "down " + std::to_string(centre.first) + " " + std::to_string(centre.second) + "\nframes 2\n";
    const scenario::Result held = runFresh(kOpenBoard + down + "dump\n" + down + down + "dump\n");
    ASSERT_EQ(held.dumps.size(), 2u);
    auto scaleOf = [](const json& dump) {
        return scenario::findByPicture(sceneOf(dump), "game2/top/top_menu.png")->at("scale_x").get<float>();
    };
    EXPECT_NEAR(scaleOf(held.dumps[0]), restScale + 0.02f, 1e-4f);
    // Three touches have begun by now. Growth added on each would give 0.06 above the resting
    // scale; it must still be 0.02.
    EXPECT_NEAR(scaleOf(held.dumps[1]), restScale + 0.02f, 1e-4f);
}

// The win has already stored level 2, so a replay from the pause overlay loads that level and not
// the one just finished. It is still charged as a replay, 2000 - 1 = 1999.
TEST(G2BoardScenarioTest, ReplayFromPauseAfterAWinPlaysTheNextLevelAndSpendsAChance) {
    std::string won = kOpenBoard;
    for (const std::string& move : {kRight, kDown, kDown, kRight, kDown, kRight}) won += move;
    const std::string paused = won + "wait 1\nkey back\nwait 2\ndump\n";
    const scenario::Result pause = runFresh(paused);
    ASSERT_EQ(pause.dumps.size(), 1u);
    // The pause overlay opens over the win overlay, so the replay has two layers to clear away.
    ASSERT_EQ(countOf(pause.dumps[0], "G2GameWinLayer"), 1u);
    ASSERT_EQ(countOf(pause.dumps[0], "G2GamePauseLayer"), 1u);
    const scenario::Result replayed =
        runFresh(paused + tapOn(pause.dumps[0], "game2/pause/replay.png") + "wait 9\ndump\n");
    ASSERT_EQ(replayed.dumps.size(), 2u);
    const json& board = replayed.dumps[1];
    EXPECT_EQ(countOf(board, "G2GameWinLayer"), 0u);
    EXPECT_EQ(countOf(board, "G2GamePauseLayer"), 0u);
    EXPECT_EQ(scenario::storedInt(board, "chance_count", 2000), 1999);
    EXPECT_EQ(scenario::storedInt(board, "level", kNeverStored), 2);
    EXPECT_EQ(gridTileCount(board), 16u);
    // Level 2's end tile shows its target 4.
    const json* end = scenario::findByPicture(sceneOf(board), "game2/game/end.png");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(scenario::labelTextOf(*end), "4");
}

// Past the last level there is nothing to replay: the pause overlay's replay, pressed any number of times,
// spends no chance, and the all-levels-finished overlay stays the screen's end.
TEST(G2BoardScenarioTest, ReplayPastTheLastLevelSpendsNothing) {
    const std::string finished = "store-set int level 12\n" + kOpenBoard;
    const std::string paused = finished + "key back\nwait 2\ndump\n";
    const scenario::Result pause = runFresh(paused);
    ASSERT_EQ(pause.dumps.size(), 1u);
    ASSERT_EQ(countOf(pause.dumps[0], "G2GameFinishedLayer"), 1u);
    ASSERT_EQ(countOf(pause.dumps[0], "G2GamePauseLayer"), 1u);
    const std::string replay = tapOn(pause.dumps[0], "game2/pause/replay.png") + "wait 1\n";
    std::string script = paused;
    // Each round runs the whole script from launch with one more replay, so the scripts hold one,
    // two and three presses. The opening script brings one dump and each press another, hence
    // times + 1.
    for (int times = 1; times <= 3; ++times) {
        SCOPED_TRACE(std::to_string(times) + " replays");
        script += replay + "dump\n";
        const scenario::Result result = runFresh(script);
        ASSERT_EQ(result.dumps.size(), static_cast<size_t>(times + 1));
        const json& after = result.dumps.back();
        EXPECT_EQ(scenario::storedInt(after, "chance_count", 2000), 2000);
        EXPECT_EQ(countOf(after, "G2GamePauseLayer"), 0u);
        EXPECT_EQ(countOf(after, "G2GameFinishedLayer"), 1u);
        EXPECT_EQ(gridTileCount(after), 0u);
        EXPECT_EQ(scenario::storedInt(after, "level", kNeverStored), 12);
        // Each replay closes the pause overlay, so it has to be opened again before the next
        // press. After the third round it is left closed, which keeps the finished overlay's own
        // button reachable for the tap below.
        if (times < 3) script += "key back\nwait 2\n";
    }
    // Its go-back button still leads to the menu.
    const scenario::Result back =
        runFresh(script + tapOn(pause.dumps[0], "game2/result/goback.png") + "wait 1.5\ndump\n");
    EXPECT_EQ(scenario::screenClass(back.lastDump()), "G2MenuLayer");
}

// Every damaged form of the number-path game's stored values has a clear, safe outcome: a value that is no
// number reads as absent (level 1, 2000 chances), a level below the first plays the first, one past the
// last shows the all-levels-finished overlay, and no chance left shows the out-of-chances overlay.
TEST(G2BoardScenarioTest, DamagedStoredValuesHaveAClearOutcome) {
    const std::string top = std::to_string(std::numeric_limits<int>::max());
    enum class Outcome { LevelOne, Finished, NoChances };
    struct Case {
        const char* name;
        const char* type;
        const char* key;
        std::string value;
        Outcome outcome;
        int chancesAfterReplay;  // after one replay from the pause overlay (level one only)
    } cases[] = {
        {"a level that is a word", "string", "level", "ten", Outcome::LevelOne, 1999},
        {"a level too long for a number", "string", "level", "123456789012345678901234567890",
         Outcome::LevelOne, 1999},
        {"an empty level", "string", "level", "", Outcome::LevelOne, 1999},
        {"level 0", "int", "level", "0", Outcome::LevelOne, 1999},
        {"a negative level", "int", "level", "-3", Outcome::LevelOne, 1999},
        {"the level after the last", "int", "level", "12", Outcome::Finished, 0},
        {"the top of the int range", "int", "level", top, Outcome::Finished, 0},
        {"chances that are a word", "string", "chance_count", "many", Outcome::LevelOne, 1999},
        {"chances that are a fraction", "string", "chance_count", "2.5", Outcome::LevelOne, 1999},
        {"no chances", "int", "chance_count", "0", Outcome::NoChances, 0},
        {"negative chances", "int", "chance_count", "-5", Outcome::NoChances, 0},
        {"chances at the top of the int range", "int", "chance_count", top, Outcome::LevelOne,
         std::numeric_limits<int>::max() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string open =
            std::string("store-set ") + c.type + " " + c.key + " " + c.value + "\n" + kOpenBoard + "dump\n";
        const scenario::Result shown = runFresh(open);
        ASSERT_EQ(shown.dumps.size(), 1u);
        const json& board = shown.dumps[0];
        ASSERT_EQ(scenario::screenClass(board), "G2GameLayer");
        // Both overlays are checked in every case, so a row also fails when the wrong one appears
        // beside or instead of the right one.
        EXPECT_EQ(countOf(board, "G2GameFinishedLayer"), c.outcome == Outcome::Finished ? 1u : 0u);
        EXPECT_EQ(countOf(board, "G2GameChanceUseUpLayer"), c.outcome == Outcome::NoChances ? 1u : 0u);
        if (c.outcome != Outcome::LevelOne) {
            EXPECT_EQ(gridTileCount(board), 0u);
            continue;
        }
        EXPECT_EQ(gridTileCount(board), 16u);
        EXPECT_EQ(stepText(board), "16/16");
        EXPECT_EQ(valueText(board), "2");
        // A replay spends one chance from what was read.
        const scenario::Result paused = runFresh(open + "key back\nwait 2\ndump\n");
        // One run finds the replay button and another presses it. For a damaged chance count the
        // result of 1999 shows it was taken as 2000, and from the largest int the count goes down
        // by one without wrapping.
        const scenario::Result replayed =
            runFresh(open + "key back\nwait 2\n" + tapOn(paused.lastDump(), "game2/pause/replay.png") +
                     "wait 1\ndump\n");
        EXPECT_EQ(scenario::storedInt(replayed.lastDump(), "chance_count", kNeverStored),
                  c.chancesAfterReplay);
    }
}
