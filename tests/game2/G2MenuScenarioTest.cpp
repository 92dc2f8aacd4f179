// The number-path menu and the board's star-game toast, through the real program headless: the links
// with the star game locked and unlocked, where each control leads, and the toast shown once per visit.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

namespace {

using scenario::json;

// Drives the program with text scripts and inspects the JSON dumps it returns. A script stores
// settings first, waits for the menu, then taps or presses keys and dumps the scene. Tap positions
// come from the dump of an earlier run, so a test often runs the same opening twice: once to
// locate a control and once to use it. This relies on the layout being the same in both runs. The
// host option decides whether the links to the other games are unlocked.
const std::string kOpenMenu = "store-set int playing_game_index 0\nwait 3\n";
// On the board 8 s after the start button's tap; the toast slides in 6 s after the board's entry.
const std::string kOpenBoard = kOpenMenu + "tap 240 320\nwait 8\n";
// Matches the size the program uses when no size option is given: the start button at 2/5 of the
// height rests at y 320.
constexpr float kScreenHeight = 800.0f;

const json& sceneOf(const json& dump) { return dump.at("scene"); }

// Gives a null pointer when no node shows the picture, which the tests use to assert absence;
// check it before reading fields.
const json* sprite(const json& dump, const std::string& picture) {
    return scenario::findByPicture(sceneOf(dump), picture);
}

scenario::Result runFresh(const std::string& script, const std::string& host) {
    scenario::Scenario run;
    run.option("--host", host);
    scenario::Result result = run.run(script);
    // A non-fatal check, so the result is still returned after a bad exit. Callers therefore
    // assert the number of dumps before indexing them.
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    return result;
}

std::string tapOn(const json& dump, const std::string& picture) {
    const json* node = sprite(dump, picture);
    // The failure is recorded here and an empty string returned, so the script built around it
    // stays well formed and the test still fails.
    if (node == nullptr) {
        ADD_FAILURE() << "no sprite shows " << picture;
        return "";
    }
    const auto centre = scenario::centreOf(*node);
    return "tap " + std::to_string(centre.first) + " " + std::to_string(centre.second) + "\n";
}

bool sentEvent(const json& dump, const std::string& event) {
    for (const json& request : dump.at("host_requests")) {
        // Reading with a default lets requests that lack either field be passed over instead of
        // throwing.
        if (request.value("type", "") == "baidu_event_stat" && request.value("event", "") == event)
            return true;
    }
    return false;
}

// What storedInt reads for a key that was never written.
constexpr int kNeverStored = -9999;

// The hint above the 2048 link: the menu's only label.
const json* tipLabel(const json& dump) { return scenario::findFirstByClass(sceneOf(dump), "Label"); }

}  // namespace

TEST(G2MenuScenarioTest, LockedHostShowsOnlyLogoStartAndQuit) {
    const scenario::Result result = runFresh(kOpenMenu + "dump\n", "silent");
    ASSERT_EQ(result.dumps.size(), 1u);
    const json& menu = result.dumps[0];
    EXPECT_EQ(scenario::screenClass(menu), "G2MenuLayer");
    EXPECT_NE(sprite(menu, "game2/menu/menu_logo.png"), nullptr);
    EXPECT_NE(sprite(menu, "game2/menu/menu_start.png"), nullptr);
    EXPECT_NE(sprite(menu, "game2/menu/menu_quit.png"), nullptr);
    EXPECT_EQ(sprite(menu, "game2/menu/glimmo.png"), nullptr);
    EXPECT_EQ(sprite(menu, "glimmo/zinq.png"), nullptr);
    EXPECT_EQ(tipLabel(menu), nullptr);
    // The start button has come to rest at 2/5 of the height, the quit button below it.
    const json* start = sprite(menu, "game2/menu/menu_start.png");
    const json* quit = sprite(menu, "game2/menu/menu_quit.png");
    EXPECT_FLOAT_EQ(start->at("y").get<float>(), 320.0f);
    EXPECT_LT(quit->at("y").get<float>(), start->at("y").get<float>());
    // The third bounds entry is the width: 42 percent of 480 is 201.6.
    EXPECT_NEAR(start->at("bounds")[2].get<float>(), 480.0f * 0.42f, 0.01f);
}

TEST(G2MenuScenarioTest, ButtonsScaleWithTheScreen) {
    // Built by hand because runFresh has no way to pass a screen size.
    scenario::Scenario run;
    run.option("--host", "silent").option("--size", "720x1280");
    const scenario::Result result = run.run(kOpenMenu + "dump\n");
    ASSERT_EQ(result.dumps.size(), 1u);
    const json* start = sprite(result.dumps[0], "game2/menu/menu_start.png");
    ASSERT_NE(start, nullptr);
    // Both expected numbers follow the rules of the default screen: 720 * 0.42 = 302.4 for the
    // width and 1280 * 2/5 = 512 for the height at which the button rests.
    EXPECT_NEAR(start->at("bounds")[2].get<float>(), 302.4f, 0.01f);
    EXPECT_FLOAT_EQ(start->at("y").get<float>(), 512.0f);
}

TEST(G2MenuScenarioTest, UnlockedHostAddsBothLinksOnTheStartRow) {
    const scenario::Result result = runFresh(kOpenMenu + "dump\n", "unlocked");
    ASSERT_EQ(result.dumps.size(), 1u);
    const json& menu = result.dumps[0];
    EXPECT_EQ(scenario::screenClass(menu), "G2MenuLayer");
    const json* star = sprite(menu, "game2/menu/glimmo.png");
    const json* zinq = sprite(menu, "glimmo/zinq.png");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(zinq, nullptr);
    EXPECT_FLOAT_EQ(star->at("y").get<float>(), 320.0f);
    EXPECT_FLOAT_EQ(zinq->at("y").get<float>(), 320.0f);
    // The screen is 480 wide, so 240 is its middle: the star game's link sits to the left of the
    // start button and the 2048 link to the right.
    EXPECT_LT(star->at("x").get<float>(), 240.0f);
    EXPECT_GT(zinq->at("x").get<float>(), 240.0f);
    const json* tip = tipLabel(menu);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->at("visible").get<bool>());
    EXPECT_FLOAT_EQ(tip->at("x").get<float>(), zinq->at("x").get<float>());
    // The y axis points up, so a greater y puts the hint above its link.
    EXPECT_GT(tip->at("y").get<float>(), zinq->at("y").get<float>());

    // After two uses of the cross-game links the hint is hidden.
    const scenario::Result used =
        runFresh("store-set int is_show_2048 2\n" + kOpenMenu + "dump\n", "unlocked");
    ASSERT_EQ(used.dumps.size(), 1u);
    // The label must still exist here and merely be invisible, unlike on a locked host, where
    // there is no label at all.
    ASSERT_NE(tipLabel(used.dumps[0]), nullptr);
    EXPECT_FALSE(tipLabel(used.dumps[0])->at("visible").get<bool>());
}

TEST(G2MenuScenarioTest, EachControlLeadsWhereItShould) {
    const scenario::Result menu = runFresh(kOpenMenu + "dump\n", "unlocked");
    ASSERT_EQ(menu.dumps.size(), 1u);
    // One dump supplies the link positions for the runs below. Each of those starts the program
    // anew, so a tap in one cannot affect the next.
    const json& at = menu.dumps[0];

    const scenario::Result start = runFresh(kOpenMenu + "tap 240 320\nwait 1.5\ndump\n", "unlocked");
    ASSERT_EQ(start.dumps.size(), 1u);
    EXPECT_EQ(scenario::screenClass(start.dumps[0]), "G2GameLayer");

    const scenario::Result star =
        runFresh(kOpenMenu + tapOn(at, "game2/menu/glimmo.png") + "wait 1.5\ndump\n", "unlocked");
    ASSERT_EQ(star.dumps.size(), 1u);
    EXPECT_EQ(scenario::screenClass(star.dumps[0]), "GameMenuLayer");
    EXPECT_TRUE(sentEvent(star.dumps[0], "G2_ToGlimmo_Clicked"));
    // Following a link once raises the counter to 1; the fallback value would show up if the key
    // had not been written.
    EXPECT_EQ(scenario::storedInt(star.dumps[0], "is_show_2048", kNeverStored), 1);
    // The opening script stored 0 here, so 1 shows that the switch to the star game was itself
    // stored.
    EXPECT_EQ(scenario::storedInt(star.dumps[0], "playing_game_index", kNeverStored), 1);

    // 2048 opened from here returns here on its back key.
    const scenario::Result zinq = runFresh(
        kOpenMenu + tapOn(at, "glimmo/zinq.png") + "wait 1.5\ndump\nkey back\nwait 1.5\ndump\n", "unlocked");
    ASSERT_EQ(zinq.dumps.size(), 2u);
    EXPECT_EQ(scenario::screenClass(zinq.dumps[0]), "G3GameLayer");
    EXPECT_EQ(scenario::storedInt(zinq.dumps[0], "is_show_2048", kNeverStored), 1);
    // Both links raise the same counter, but the click event belongs to the star game's link
    // alone.
    EXPECT_FALSE(sentEvent(zinq.dumps[0], "G2_ToGlimmo_Clicked"));
    EXPECT_EQ(scenario::screenClass(zinq.dumps[1]), "G2MenuLayer");
}

TEST(G2MenuScenarioTest, BackKeyAndQuitEndTheApp) {
    const scenario::Result menu = runFresh(kOpenMenu + "dump\n", "silent");
    ASSERT_EQ(menu.dumps.size(), 1u);
    for (const std::string& leave :
         {std::string("key back\n"), tapOn(menu.dumps[0], "game2/menu/menu_quit.png")}) {
        // The script still asks for a dump after leaving, but the number of dumps is not checked,
        // because the program may be gone by then. The proof is the line printed when the main
        // loop ends.
        const scenario::Result result = runFresh(kOpenMenu + leave + "wait 0.5\ndump\n", "silent");
        bool ended = false;
        for (const std::string& line : result.otherLines()) ended = ended || line == "main loop ended";
        EXPECT_TRUE(ended) << leave;
    }
}

TEST(G2MenuScenarioTest, TheStarGameToastSlidesInOncePerVisit) {
    const scenario::Result shown = runFresh(kOpenBoard + "dump\n", "unlocked");
    ASSERT_EQ(shown.dumps.size(), 1u);
    const json& board = shown.dumps[0];
    EXPECT_EQ(scenario::screenClass(board), "G2GameLayer");
    const json* toast = sprite(board, "game2/toast_bg.png");
    ASSERT_NE(toast, nullptr);
    const float toastHeight = toast->at("bounds")[3].get<float>();
    // The toast rests slightly below the top edge: at a height of 100 its y would be 800 - 52.5 =
    // 747.5.
    EXPECT_NEAR(toast->at("y").get<float>(), kScreenHeight - 1.05f * toastHeight / 2, 0.01f);
    ASSERT_NE(sprite(board, "game2/close_x.png"), nullptr);

    // Closed, it stays above the screen, even after later messages (pause, then continue).
    const std::string closed =
        kOpenBoard + tapOn(board, "game2/close_x.png") + "wait 1\nkey back\nwait 2\ndump\n";
    // This run exists to find the continue button, which is on screen only while the game is
    // paused.
    const scenario::Result paused = runFresh(closed, "unlocked");
    ASSERT_EQ(paused.dumps.size(), 1u);
    const scenario::Result result =
        runFresh(closed + tapOn(paused.dumps[0], "game2/pause/continue.png") + "wait 7\ndump\n", "unlocked");
    // The replayed script already contains one dump, taken while paused, so the state after
    // continuing is the second.
    ASSERT_EQ(result.dumps.size(), 2u);
    const json& after = result.dumps[1];
    // Shows that the tap really closed the pause overlay; otherwise the toast check below would
    // prove nothing about continuing.
    EXPECT_EQ(scenario::findByClass(sceneOf(after), "G2GamePauseLayer").size(), 0u);
    const auto toasts = scenario::findNodes(
        sceneOf(after), [](const json& n) { return n.value("picture", "") == "game2/toast_bg.png"; });
    // Exactly one node also rules out a second toast having been created by the later messages.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_GT(toasts.front()->at("y").get<float>(), kScreenHeight);

    // With the star game locked, or the link counter used up, there is no toast.
    for (const auto& [prefix, host] :
         {std::pair<std::string, std::string>{"", "silent"},
          std::pair<std::string, std::string>{"store-set int is_show_2048 2\n", "unlocked"}}) {
        // The prefix comes first so that the counter is stored before the menu and the board are
        // opened.
        const scenario::Result none = runFresh(prefix + kOpenBoard + "dump\n", host);
        ASSERT_EQ(none.dumps.size(), 1u);
        EXPECT_EQ(sprite(none.dumps[0], "game2/toast_bg.png"), nullptr) << host << " " << prefix;
    }
}
