// Screens whose files arrive late, through the real program headless with a file group held back: the
// screen that asked stays (taking no touch or key) until its group arrives, then fades in; a group that
// fails leaves the player where they were, free to ask again; the launch's own route waits as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"

namespace {

using scenario::json;

// Class reported by the menu that a launch with the "unlocked" host settles on. A screen that is
// still waiting for its files must keep reporting it.
constexpr const char* kStarMenu = "GameMenuLayer";

// Builds one script line, such as "tap 240 400", from the centre of the node showing the picture.
// A picture that is not found records a failure and yields an empty string, so the script simply
// lacks that tap; the check does not stop the function, hence the null test after it.
std::string tapOn(const json& dump, const std::string& picture) {
    const json* node = scenario::findByPicture(dump.at("scene"), picture);
    EXPECT_NE(node, nullptr) << picture;
    if (node == nullptr) return "";
    const auto [x, y] = scenario::centreOf(*node);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// What the screen holds, apart from where its animations have taken it: each node's class, picture,
// text and listeners.
std::vector<std::string> shapeOf(const json& dump) {
    // Entries keep the order of allNodes, so comparing two shapes also notices nodes added,
    // removed or reordered. A field the dump lacks reads as its default: no picture gives an empty
    // string, no visible flag counts as visible.
    std::vector<std::string> shape;
    for (const json* node : scenario::allNodes(dump.at("scene")))
        shape.push_back(node->value("class", "") + " " + node->value("picture", "") + " " +
                        node->value("text", "") + " " + std::to_string(node->value("listeners", 0)) +
                        (node->value("visible", true) ? "" : " hidden"));
    return shape;
}

// A separate run that only supplies button positions for the scripts. The launch routes at 0.1 s
// and fades for 1.0 s, so at 1.5 s the star menu stands still. A run without a dump gives an empty
// object.
json starMenu() {
    scenario::Scenario run;
    run.option("--host", "unlocked");
    const scenario::Result result = run.run("wait 1.5\ndump\n");
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    return result.dumps.empty() ? json::object() : result.dumps.back();
}

// One way out of the star menu: the button to tap, the file group to hold back, and the class of
// the screen that must open once that group is there.
struct Opening {
    const char* what;
    const char* button;  // on the star menu
    const char* group;
    const char* screen;
};

// Every test that loops over this table also uses the star menu as the starting point. In the
// first of them the other rows supply the taps made during a wait, so a new row adds a tap to each
// existing row's run too.
const Opening openings[] = {
    {"2048 from the star menu", "glimmo/zinq.png", "game3", "G3GameLayer"},
    {"the number-path menu from the star menu", "glimmo/zinq2.png", "game2", "G2MenuLayer"},
    {"a new star game", "glimmo/menu_start.png", "glimmo", "GameMainLayer"},
};

// What a player could do while a screen waits: every other button of the star menu, the back key, and
// leaving the app and coming back.
std::string everythingElse(const json& menu, const Opening& asked) {
    // The button already asked for is left out, compared as text because the fields are plain
    // character pointers.
    std::string script;
    for (const Opening& other : openings) {
        if (std::string(other.button) != asked.button) script += tapOn(menu, other.button) + "wait 0.3\n";
    }
    // The pauses give each input frames in which it could act before the next one. The app must
    // come back to the foreground at the end, since the frame loop stands still in the background
    // and the later steps need it.
    return script + tapOn(menu, "glimmo/menu_quit.png") +
           "wait 0.3\nkey back\nwait 0.3\nbackground\nwait 1\n" + "foreground\nwait 0.3\n";
}

// Each run dumps four times: 2 s after the tap, after all the other input, two frames after the
// files arrive, and 1.1 s later, when the 1.0 s fade is over.
TEST(LateFilesScenarioTest, AScreenWaitsForItsFilesTakingNoInputAndOpensWhenTheyArrive) {
    const json menu = starMenu();
    for (const Opening& c : openings) {
        SCOPED_TRACE(c.what);
        scenario::Scenario run;
        run.option("--host", "unlocked");
        // The group is held only after 1.5 s, when the star menu is already open, and before the
        // tap. Held from the start, "glimmo" could keep back the star menu itself.
        const std::string script = std::string("wait 1.5\nfiles-hold ") + c.group + "\n" +
                                   tapOn(menu, c.button) + "wait 2\ndump\n" + everythingElse(menu, c) +
                                   "wait 1\ndump\nfiles-arrive " + c.group +
                                   "\nframes 2\ndump\nwait 1.1\ndump\n";
        const scenario::Result result = run.run(script);
        EXPECT_EQ(result.exitCode, 0) << result.errorText;
        // A refused file command still leaves the exit code at 0, so the error text has to be
        // searched as well.
        EXPECT_EQ(result.errorText.find("error:"), std::string::npos) << result.errorText;
        // Stops the test here if a dump is missing, because the references below index all four.
        ASSERT_EQ(result.dumps.size(), 4u) << result.errorText;
        const json &waiting = result.dumps[0], &pressed = result.dumps[1], &arrived = result.dumps[2],
                   &opened = result.dumps[3];
        EXPECT_EQ(scenario::screenClass(waiting), kStarMenu) << "opened before its files arrived";
        EXPECT_FALSE(waiting.at("transition").get<bool>());
        EXPECT_EQ(scenario::screenClass(pressed), kStarMenu) << "a touch or key during the wait acted";
        EXPECT_FALSE(pressed.at("transition").get<bool>());
        // Positions are not part of the shape, so animations that go on during the wait do not
        // count as a change.
        EXPECT_EQ(shapeOf(pressed), shapeOf(waiting)) << "the waiting screen changed under touches and keys";
        EXPECT_EQ(pressed.at("store"), waiting.at("store"))
            << "a touch or key during the wait stored something";
        EXPECT_TRUE(arrived.at("transition").get<bool>())
            << "the fade did not start within a frame of the files' arrival";
        // While a fade runs, the reported class is already that of the incoming screen. That is
        // why the waiting dumps are checked for both the old class and no transition.
        EXPECT_EQ(scenario::screenClass(arrived), c.screen);
        EXPECT_FALSE(opened.at("transition").get<bool>());
        EXPECT_EQ(scenario::screenClass(opened), c.screen);
    }
}

// The failure ends the request but not the hold: the script never holds the group a second time,
// yet the second tap must wait until files-arrive.
TEST(LateFilesScenarioTest, AGroupThatFailsLeavesThePlayerWhereTheyWereAndAskingAgainWaitsAgain) {
    const json menu = starMenu();
    for (const Opening& c : openings) {
        SCOPED_TRACE(c.what);
        scenario::Scenario run;
        run.option("--host", "unlocked");
        const std::string tap = tapOn(menu, c.button);
        // Both 2 s waits outlast the 1.0 s fade, so a screen opened wrongly would show in the
        // dump. The last 1.2 s lets the proper fade finish.
        const std::string script = std::string("wait 1.5\nfiles-hold ") + c.group + "\n" + tap +
                                   "wait 1\nfiles-fail " + c.group + "\nwait 2\ndump\n" + tap +
                                   "wait 2\ndump\n" + "files-arrive " + c.group + "\nwait 1.2\ndump\n";
        const scenario::Result result = run.run(script);
        EXPECT_EQ(result.exitCode, 0) << result.errorText;
        ASSERT_EQ(result.dumps.size(), 3u) << result.errorText;
        EXPECT_EQ(scenario::screenClass(result.dumps[0]), kStarMenu) << "a failed group opened its screen";
        EXPECT_FALSE(result.dumps[0].at("transition").get<bool>());
        EXPECT_EQ(scenario::screenClass(result.dumps[1]), kStarMenu)
            << "asked again, it opened without its files";
        EXPECT_FALSE(result.dumps[1].at("transition").get<bool>());
        EXPECT_EQ(scenario::screenClass(result.dumps[2]), c.screen) << "the second asking never opened";
        EXPECT_FALSE(result.dumps[2].at("transition").get<bool>());
    }
}

// With a silent host and nothing stored the launch routes to the number-path menu, whose group is
// game2. Both holds come before the first wait, so the route due at 0.1 s finds its files missing.
// Holding game3 too makes its arrival a real release, which must not let the route go.
TEST(LateFilesScenarioTest, TheLaunchsRouteWaitsForTheFirstMenusFilesAndAStrayReleaseIsSaid) {
    scenario::Scenario run;
    run.option("--host", "silent");
    const scenario::Result result = run.run(
        "files-hold game2\nfiles-hold game3\nwait 3\ndump\nfiles-arrive game3\nwait 1\ndump\n"
        "files-arrive game2\nwait 1.2\ndump\nfiles-arrive game2\nfiles-fail glimmo\nwait 0.1\ndump\n");
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_EQ(result.dumps.size(), 4u) << result.errorText;
    EXPECT_EQ(scenario::screenClass(result.dumps[0]), "HelloWorld") << "the route did not wait for its files";
    EXPECT_EQ(scenario::screenClass(result.dumps[1]), "HelloWorld") << "another group's arrival let it go";
    EXPECT_EQ(scenario::screenClass(result.dumps[2]), "G2MenuLayer");
    EXPECT_FALSE(result.dumps[2].at("transition").get<bool>());
    EXPECT_EQ(scenario::screenClass(result.dumps[3]), "G2MenuLayer");
    // The first arrival released game2, so the second finds nothing held; glimmo was never held.
    // Each is reported as an error, yet the run goes on to its fourth dump and exits with 0.
    EXPECT_NE(result.errorText.find("error: files-arrive: 'game2' is not held"), std::string::npos)
        << result.errorText;
    EXPECT_NE(result.errorText.find("error: files-fail: 'glimmo' is not held"), std::string::npos)
        << result.errorText;
}

// Covers too few names (none) and too many (two). A bad command is reported under its own name and
// skipped, so the dump after the three of them is still made.
TEST(LateFilesScenarioTest, TheFileCommandsNeedOneGroup) {
    scenario::Scenario run;
    const scenario::Result result = run.run("files-hold\nfiles-arrive a b\nfiles-fail\nwait 0.1\ndump\n");
    EXPECT_EQ(result.exitCode, 0) << result.errorText;
    EXPECT_EQ(result.dumps.size(), 1u) << "the run did not go on";
    for (const char* command : {"files-hold", "files-arrive", "files-fail"})
        EXPECT_NE(result.errorText.find(std::string("error: ") + command + ": needs one file group"),
                  std::string::npos)
            << result.errorText;
}

}  // namespace
