// The launch through the real program headless: the empty launch scene, where the stored game index
// and the host's switch route the player, what is stored afterwards, the host's listener slot around
// the first scene change, and the frame loop stopped in the background.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

namespace {

using scenario::json;

scenario::Result runLaunch(const std::string& host, const std::string& script) {
    scenario::Scenario run;
    run.option("--host", host);
    scenario::Result result = run.run(script);
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    return result;
}

bool asked(const json& dump, const std::string& type) {
    for (const json& request : dump.at("host_requests")) {
        if (request.value("type", "") == type) return true;
    }
    return false;
}

struct RouteCase {
    const char* what;
    const char* host;
    const char* seed;  // store-set lines run before the launch
    const char* screen;
    int storedIndex;
};

const RouteCase routeCases[] = {
    {"first launch, host silent: the number-path menu", "silent", "", "G2MenuLayer", 0},
    {"first launch, host unlocks at once: the star menu", "unlocked", "", "GameMenuLayer", 1},
    {"switch set in an earlier run: the star menu", "silent", "store-set bool can_show_glimmo_game true\n",
     "GameMenuLayer", 1},
    {"stored index 2 is the star game, stored again as 1", "silent", "store-set int playing_game_index 2\n",
     "GameMenuLayer", 1},
    {"stored index 0 wins over the switch", "unlocked", "store-set int playing_game_index 0\n", "G2MenuLayer",
     0},
    {"stored index 1 while the switch is off", "silent", "store-set int playing_game_index 1\n",
     "GameMenuLayer", 1},
};

TEST(LaunchScenarioTest, TheLaunchRoutesToTheStoredGamesMenuAfterATenthAndTheFade) {
    for (const RouteCase& c : routeCases) {
        // Five frames in: still the launch scene. The route fires at 0.1 s (frame 6) and the fade takes
        // 1.0 s: under way at 1.0 s, over at 1.2 s.
        const std::string script =
            std::string(c.seed) + "frames 5\ndump\nframes 2\ndump\nwait 0.9\ndump\nwait 0.2\ndump\n";
        scenario::Result result = runLaunch(c.host, script);
        ASSERT_EQ(result.dumps.size(), 4u) << c.what;
        const json& early = result.dumps[0];
        const json& routing = result.dumps[1];
        const json& fading = result.dumps[2];
        const json& settled = result.dumps[3];
        EXPECT_EQ(scenario::screenClass(early), "HelloWorld") << c.what;
        EXPECT_FALSE(early.at("transition").get<bool>()) << c.what;
        EXPECT_TRUE(routing.at("transition").get<bool>()) << c.what;
        EXPECT_EQ(scenario::screenClass(routing), c.screen) << c.what;
        EXPECT_TRUE(fading.at("transition").get<bool>()) << c.what << " (the fade lasts 1.0 s)";
        EXPECT_FALSE(settled.at("transition").get<bool>()) << c.what;
        EXPECT_EQ(scenario::screenClass(settled), c.screen) << c.what;
        EXPECT_EQ(settled.at("store").at("playing_game_index").get<int>(), c.storedIndex) << c.what;
    }
}

TEST(LaunchScenarioTest, TheLaunchSceneShowsNothing) {
    scenario::Result result = runLaunch("silent", "frames 1\ndump\n");
    ASSERT_EQ(result.dumps.size(), 1u);
    const json& scene = result.dumps[0].at("scene");
    ASSERT_EQ(scene.at("children").size(), 1u);
    const json& layer = scene.at("children")[0];
    EXPECT_EQ(layer.at("class"), "HelloWorld");
    EXPECT_TRUE(layer.at("children").empty());
}

TEST(LaunchScenarioTest, AnUnknownStoredIndexRoutesAsIfNoneWereStored) {
    struct UnknownCase {
        const char* index;
        const char* host;
        const char* screen;
        int storedAfter;
    } cases[] = {{"3", "silent", "G2MenuLayer", 0},
                 {"-1", "unlocked", "GameMenuLayer", 1},
                 {"50000", "silent", "G2MenuLayer", 0}};
    for (const UnknownCase& c : cases) {
        scenario::Result result = runLaunch(
            c.host, std::string("store-set int playing_game_index ") + c.index + "\nwait 3\ndump\n");
        ASSERT_EQ(result.dumps.size(), 1u) << c.index;
        EXPECT_EQ(scenario::screenClass(result.dumps[0]), c.screen) << c.index;
        EXPECT_FALSE(result.dumps[0].at("transition").get<bool>()) << c.index;
        EXPECT_EQ(result.dumps[0].at("store").at("playing_game_index").get<int>(), c.storedAfter) << c.index;
    }
}

TEST(LaunchScenarioTest, TheHostIsAskedWhileTheStarGameIsHiddenAndItsAnswerUnhidesIt) {
    scenario::Result hidden = runLaunch("silent", "frames 1\ndump\nwait 2\ndump\n");
    ASSERT_EQ(hidden.dumps.size(), 2u);
    EXPECT_TRUE(asked(hidden.dumps[0], "can_show_other_game"));
    EXPECT_EQ(hidden.dumps[1].at("store").count("can_show_glimmo_game"), 0u);

    scenario::Result unlocked = runLaunch("unlocked", "frames 2\ndump\n");
    ASSERT_EQ(unlocked.dumps.size(), 1u);
    EXPECT_TRUE(unlocked.dumps[0].at("store").at("can_show_glimmo_game").get<bool>());

    scenario::Result known =
        runLaunch("silent", "store-set bool can_show_glimmo_game true\nframes 1\ndump\n");
    ASSERT_EQ(known.dumps.size(), 1u);
    EXPECT_FALSE(asked(known.dumps[0], "can_show_other_game"));
}

TEST(LaunchScenarioTest, AfterTheFirstFadeTheListenerSlotIsEmptyUntilALayerEntersAgain) {
    // During the fade the menu holds the slot; when the fade ends the launch layer leaves and empties
    // it, so a later answer is dropped.
    scenario::Result during = runLaunch("silent", "wait 0.5\nhost 12000 37\nwait 1\ndump\n");
    ASSERT_EQ(during.dumps.size(), 1u);
    EXPECT_EQ(during.dumps[0].at("store").at("global_wall_score").get<int>(), 37);

    scenario::Result after = runLaunch("silent", "wait 1.5\nhost 12000 37\nhost 10000 x\nwait 0.1\ndump\n");
    ASSERT_EQ(after.dumps.size(), 1u);
    EXPECT_EQ(after.dumps[0].at("store").count("global_wall_score"), 0u);
    EXPECT_EQ(after.dumps[0].at("store").count("can_show_glimmo_game"), 0u);
}

TEST(LaunchScenarioTest, TheBackgroundStopsTheFrameLoopAndTheForegroundResumesIt) {
    scenario::Result result = runLaunch(
        "silent", "frames 1\nbackground\nwait 2\ndump\nforeground\nwait 0.1\ndump\nwait 1.1\ndump\n");
    ASSERT_EQ(result.dumps.size(), 3u);
    // Nothing ticked in the background: the route had not fired.
    EXPECT_EQ(scenario::screenClass(result.dumps[0]), "HelloWorld");
    EXPECT_FALSE(result.dumps[0].at("transition").get<bool>());
    EXPECT_TRUE(result.dumps[1].at("transition").get<bool>());
    EXPECT_EQ(scenario::screenClass(result.dumps[2]), "G2MenuLayer");
    EXPECT_FALSE(result.dumps[2].at("transition").get<bool>());
}

}  // namespace

namespace {

// The shell's stored values in every damaged form read as absent: the launch routes as on a first launch
// (the number-path menu while the host is silent, the star menu once it unlocks) and stores a known index.
TEST(LaunchScenarioTest, DamagedShellValuesRouteAsAFirstLaunch) {
    struct Case {
        const char* name;
        const char* seeds;
        const char* host;
        const char* screen;
    } cases[] = {
        {"an index that is a word", "store-set string playing_game_index star\n", "silent", "G2MenuLayer"},
        {"an index that is a fraction", "store-set string playing_game_index 1.0\n", "silent", "G2MenuLayer"},
        {"an index too long for a number", "store-set string playing_game_index 99999999999999999999\n",
         "unlocked", "GameMenuLayer"},
        {"an empty index", "store-set string playing_game_index \n", "silent", "G2MenuLayer"},
        {"a switch that is a word", "store-set string can_show_glimmo_game maybe\n", "silent", "G2MenuLayer"},
        {"a switch that is a word, host unlocking", "store-set string can_show_glimmo_game maybe\n",
         "unlocked", "GameMenuLayer"},
        {"points that are a word", "store-set string global_wall_score lots\n", "silent", "G2MenuLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenario::Result result = runLaunch(c.host, std::string(c.seeds) + "wait 3\ndump\n");
        ASSERT_EQ(result.dumps.size(), 1u);
        const json& dump = result.dumps[0];
        EXPECT_EQ(scenario::screenClass(dump), c.screen);
        EXPECT_FALSE(dump.at("transition").get<bool>());
        const int index = scenario::storedInt(dump, "playing_game_index", -1);
        EXPECT_EQ(index, std::string(c.screen) == "G2MenuLayer" ? 0 : 1);
    }
}

}  // namespace
