// The number-path overlays through the real program headless: out of chances, all levels finished, and
// buttons that only act when the finger is lifted over them.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

namespace {

using scenario::json;

// Plays short scripts against the program on a locked host and checks which overlay lies over the
// board and where its buttons lead. Settings stored ahead of the shared opening choose the
// overlay: no chances left, or a level past the last one; the pause overlay comes from the back
// key. A first run dumps the overlay so that button positions can be read, and a second run
// repeats the script and adds the touches.
const std::string kOpenBoard = "store-set int playing_game_index 0\nwait 3\ntap 240 320\nwait 8\n";

const json& sceneOf(const json& dump) { return dump.at("scene"); }

size_t countOf(const json& dump, const std::string& className) {
    return scenario::findByClass(sceneOf(dump), className).size();
}

scenario::Result runFresh(const std::string& script) {
    scenario::Scenario run;
    run.option("--host", "silent");
    scenario::Result result = run.run(script);
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    return result;
}

std::pair<float, float> centreOfPicture(const json& dump, const std::string& picture) {
    const json* node = scenario::findByPicture(sceneOf(dump), picture);
    if (node == nullptr) {
        ADD_FAILURE() << "no sprite shows " << picture;
        // Coordinates outside the screen, so a script built after this recorded failure touches no
        // button.
        return {-1, -1};
    }
    return scenario::centreOf(*node);
}

std::string tapOn(const json& dump, const std::string& picture) {
    const auto centre = centreOfPicture(dump, picture);
    return "tap " + std::to_string(centre.first) + " " + std::to_string(centre.second) + "\n";
}

}  // namespace

TEST(G2OverlayScenarioTest, OutOfChancesOnlyLeavesThroughGoBack) {
    const std::string open = "store-set int chance_count 0\n" + kOpenBoard + "dump\n";
    const scenario::Result shown = runFresh(open);
    ASSERT_EQ(shown.dumps.size(), 1u);
    const json& overlay = shown.dumps[0];
    ASSERT_EQ(countOf(overlay, "G2GameChanceUseUpLayer"), 1u);
    // The number tile appears once a level has begun, so its absence shows that the overlay came
    // up instead of play.
    EXPECT_EQ(scenario::findByPicture(sceneOf(overlay), "game2/game/normaltile.png"), nullptr)
        << "no level is started";

    const scenario::Result confirmed =
        runFresh(open + tapOn(overlay, "game2/chance_use_up/confirm.png") + "wait 1.5\ndump\n" +
                 tapOn(overlay, "game2/result/goback.png") + "wait 1.5\ndump\n");
    // The opening script brings its own dump, so index 1 is the state after confirm and index 2
    // the state after going back. The second tap can use the position from the first run because
    // confirm leaves the overlay in place.
    ASSERT_EQ(confirmed.dumps.size(), 3u);
    EXPECT_EQ(countOf(confirmed.dumps[1], "G2GameChanceUseUpLayer"), 1u) << "confirm changes nothing";
    EXPECT_EQ(scenario::screenClass(confirmed.dumps[1]), "G2GameLayer");
    EXPECT_EQ(scenario::screenClass(confirmed.dumps[2]), "G2MenuLayer");
}

TEST(G2OverlayScenarioTest, FinishedOverlayGoesBackTwiceAsLateAsTheOthers) {
    // The catalogue ends at level 11, so a stored 12 means that all levels are finished.
    const std::string open = "store-set int level 12\n" + kOpenBoard + "dump\n";
    const scenario::Result shown = runFresh(open);
    ASSERT_EQ(shown.dumps.size(), 1u);
    const std::string tap = tapOn(shown.dumps[0], "game2/result/goback.png");
    // The tap takes a few frames; the transition starts 0.2 s after the release.
    const scenario::Result result = runFresh(open + tap + "dump\nwait 0.25\ndump\nwait 1.5\ndump\n");
    ASSERT_EQ(result.dumps.size(), 4u);
    // Directly after the tap nothing may have started yet. The further 0.25 s exceeds the 0.2 s
    // delay, so the next dump falls inside the transition, and 1.5 s later the menu has taken
    // over.
    EXPECT_FALSE(result.dumps[1].at("transition").get<bool>());
    EXPECT_TRUE(result.dumps[2].at("transition").get<bool>());
    EXPECT_EQ(scenario::screenClass(result.dumps[3]), "G2MenuLayer");
}

TEST(G2OverlayScenarioTest, AButtonLeftBeforeTheFingerLiftsDoesNothing) {
    const std::string paused = kOpenBoard + "key back\nwait 2\ndump\n";
    const scenario::Result shown = runFresh(paused);
    ASSERT_EQ(shown.dumps.size(), 1u);
    ASSERT_EQ(countOf(shown.dumps[0], "G2GamePauseLayer"), 1u);
    const auto at = centreOfPicture(shown.dumps[0], "game2/pause/continue.png");
    // Single frames between the touch events let the press register on the button before the
    // finger moves to the corner and lifts there.
    const std::string slideOff = "down " + std::to_string(at.first) + " " + std::to_string(at.second) +
                                 "\nframes 1\nmove 5 5\nframes 1\nup 5 5\nwait 0.5\ndump\n";
    // A touch elsewhere on the overlay is swallowed too: the board below does not move.
    const scenario::Result result = runFresh(paused + slideOff + "swipe 140 150 340 150\nwait 0.5\ndump\n");
    ASSERT_EQ(result.dumps.size(), 3u);
    // The overlay still being there shows that continue did not fire.
    EXPECT_EQ(countOf(result.dumps[1], "G2GamePauseLayer"), 1u);
    const json* button = scenario::findByPicture(sceneOf(result.dumps[1]), "game2/pause/continue.png");
    ASSERT_NE(button, nullptr);
    // Compared with the scale in the untouched run, so the button must have returned to its normal
    // size although the finger lifted elsewhere.
    EXPECT_FLOAT_EQ(button->at("scale_x").get<float>(),
                    scenario::findByPicture(sceneOf(shown.dumps[0]), "game2/pause/continue.png")
                        ->at("scale_x")
                        .get<float>())
        << "released look";
    const json* value = scenario::findByPicture(sceneOf(result.dumps[2]), "game2/game/normaltile.png");
    ASSERT_NE(value, nullptr);
    // A fresh install starts level 1 with the value 2; a swipe that reached the board could have
    // moved the tile and changed its number.
    EXPECT_EQ(scenario::findFirstByClass(*value, "Label")->value("text", ""), "2");
}
