// The keyboard focus on the real screens: Tab and Shift+Tab visit every stop of every contact-sheet screen
// once a round in reading order, an overlay takes the focus and gives it back, Enter presses exactly as a
// tap does (a greyed button stays inert, a leaving screen takes no second press), the swipe games' arrows
// stay their swipes, and the ring is drawn over the picture, never into the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::json;
using scenario::Scenario;

const std::string kScreens = std::string(GS_SOURCE_DIR) + "/tools/assets/screens/";

std::string screen(const std::string& name) { return readBytes(kScreens + name + ".txt"); }

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line + "\n";
    return out;
}

// Chinese is the program's own language; English is asked for.
scenario::Result play(const std::string& script, const std::string& lang = "en") {
    Scenario run;
    if (lang == "en") run.option("--lang", "en");
    return run.run(script);
}

// The `semantics` lines of a run, in order.
std::vector<json> semanticsOf(const scenario::Result& result) {
    std::vector<json> out;
    for (const json& line : result.dumps) {
        if (line.contains("semantics")) out.push_back(line.at("semantics"));
    }
    return out;
}

// The last dump of a run (not a `semantics` line).
json dumpOf(const scenario::Result& result) {
    for (auto it = result.dumps.rbegin(); it != result.dumps.rend(); ++it) {
        if (it->contains("scene")) return *it;
    }
    return json();
}

const json* itemOf(const json& semantics, int id) {
    for (const json& item : semantics.at("items")) {
        if (item.at("id").get<int>() == id) return &item;
    }
    return nullptr;
}

int focusOf(const json& semantics) {
    return semantics.at("focus").is_null() ? 0 : semantics.at("focus").get<int>();
}

// The stop the focus is on: a cell's board, or the item itself.
int stopOf(const json& semantics) {
    const json* item = itemOf(semantics, focusOf(semantics));
    if (item == nullptr) return 0;
    return item->at("role") == "cell" ? item->at("grid").get<int>() : item->at("id").get<int>();
}

std::vector<int> stopsOf(const json& semantics) {
    std::vector<int> stops;
    for (const json& item : semantics.at("items")) {
        if (item.at("role") == "button" || item.at("role") == "grid")
            stops.push_back(item.at("id").get<int>());
    }
    return stops;
}

int idNamed(const json& semantics, const std::string& name) {
    for (const json& item : semantics.at("items")) {
        if (item.at("name") == name) return item.at("id").get<int>();
    }
    return 0;
}

// The Tab presses that take the focus from where it is to the stop `to`.
std::string tabsTo(const json& semantics, int to) {
    const std::vector<int> stops = stopsOf(semantics);
    const auto at = std::find(stops.begin(), stops.end(), stopOf(semantics));
    const auto target = std::find(stops.begin(), stops.end(), to);
    if (at == stops.end() || target == stops.end()) return "";
    const long count = static_cast<long>(stops.size());
    return repeated("key tab", static_cast<int>(((target - at) % count + count) % count));
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kScreens)) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TabRoundTest : public testing::TestWithParam<std::string> {};

// A promise over every contact-sheet screen in both languages: before Tab nothing has the focus; then each
// Tab moves it to the next stop (button or board) in reading order and each Shift+Tab to the one before,
// so that a round visits every listed button once, and no round ever leaves the focus on nothing.
TEST_P(TabRoundTest, TabAndShiftTabVisitEveryStopOnceARound) {
    const int kPresses = 25;
    for (const char* lang : {"zh", "en"}) {
        for (const char* key : {"tab", "shift-tab"}) {
            const scenario::Result result =
                play(screen(GetParam()) + "semantics\n" +
                         repeated(std::string("key ") + key + "\nsemantics", kPresses),
                     lang);
            const std::vector<json> lines = semanticsOf(result);
            ASSERT_EQ(lines.size(), static_cast<size_t>(kPresses + 1)) << GetParam() << " " << lang;
            EXPECT_TRUE(lines[0].at("focus").is_null()) << GetParam() << ": focused before any Tab";
            const std::vector<int> stops = stopsOf(lines[0]);
            const int count = static_cast<int>(stops.size());
            for (int press = 1; press <= kPresses; ++press) {
                const json& now = lines[static_cast<size_t>(press)];
                ASSERT_EQ(now.at("items"), lines[0].at("items"))
                    << GetParam() << ": a key changed the screen";
                if (count == 0) {
                    EXPECT_TRUE(now.at("focus").is_null()) << GetParam();
                    continue;
                }
                const int step = (press - 1) % count;
                const int expected = std::string(key) == "tab" ? stops[static_cast<size_t>(step)]
                                                               : stops[static_cast<size_t>(count - 1 - step)];
                ASSERT_EQ(stopOf(now), expected) << GetParam() << " " << lang << " " << key << " #" << press;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TabRoundTest, testing::ValuesIn(screenNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The star board with its pause button, as the star game's screens open it.
const char* const kStarBoard =
    "store-set int playing_game_index 1\n"
    "store-set string last_stars "
    "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;3;1;"
    "3;"
    "2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1\n"
    "wait 2\ntap 240 247\nwait 7\n";

TEST(KeyboardFocusScreensTest, AnOverlayTakesTheFocusAndGivesItBackWhenItCloses) {
    std::string script = std::string(kStarBoard) + "key tab\n";
    json now = semanticsOf(play(script + "semantics\n")).back();
    const int pause = idNamed(now, "Pause");
    ASSERT_NE(pause, 0) << "no pause button listed";
    script += tabsTo(now, pause);
    ASSERT_EQ(focusOf(semanticsOf(play(script + "semantics\n")).back()), pause);

    script += "key enter\nwait 1\n";
    now = semanticsOf(play(script + "semantics\n")).back();
    ASSERT_EQ(now.at("items").at(0).at("role"), "dialog") << "the pause overlay is not shown";
    const json* first = nullptr;
    for (const json& item : now.at("items")) {
        if (first == nullptr && item.at("role") == "button" && !item.at("disabled").get<bool>())
            first = &item;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(focusOf(now), first->at("id").get<int>()) << "the overlay's first button has not the focus";

    const int resume = idNamed(now, "Resume");
    ASSERT_NE(resume, 0);
    script += tabsTo(now, resume) + "key enter\nwait 1\n";
    now = semanticsOf(play(script + "semantics\n")).back();
    EXPECT_EQ(itemOf(now, resume), nullptr) << "the overlay did not close";
    EXPECT_EQ(focusOf(now), pause) << "the focus did not come back to the pause button";
}

// Enter on a focused button is a tap at its centre, so it does whatever that tap does; and what the
// game does with it holds: a greyed button stays inert, a screen that is leaving takes no second press.
TEST(KeyboardFocusScreensTest, EnterPressesAsATapDoes) {
    struct Case {
        const char* name;
        std::string screen;
        const char* button;  // its English name
        // {keys, touches} after the focus is on the button: the same frames either way.
        const char* keys;
        const char* touches;
        // A single press, whose end the double ones must reach as well; none when not checked.
        const char* single;
    } cases[] = {
        {"the greyed Continue is inert", screen("star-menu-no-save"), "Continue",
         "key enter\nframes 2\nwait 2\n", "tap X Y\nwait 2\n", nullptr},
        {"a press on the star menu's New Game", screen("star-menu-no-save"), "New Game",
         "key enter\nframes 2\nwait 3\n", "tap X Y\nwait 3\n", nullptr},
        {"two quick presses on New Game", screen("star-menu-no-save"), "New Game",
         "key enter\nframes 3\nkey enter\nframes 2\nwait 3\n", "tap X Y\nframes 1\ntap X Y\nwait 3\n",
         nullptr},
        {"a second press once the change of screen runs", screen("star-menu-no-save"), "New Game",
         "key enter\nwait 0.5\nkey enter\nwait 3\n", "tap X Y\nwait 0.4667\ntap X Y\nwait 2.9667\n",
         "key enter\nwait 3.5\n"},
        {"the pause overlay's Resume", std::string(kStarBoard) + "key back\nwait 0.5\n", "Resume",
         "key enter\nframes 2\nwait 1\n", "tap X Y\nwait 1\n", nullptr},
    };
    for (const Case& c : cases) {
        const json listed = semanticsOf(play(c.screen + "key tab\nsemantics\n")).back();
        const int id = idNamed(listed, c.button);
        ASSERT_NE(id, 0) << c.name << ": no " << c.button;
        const json& item = *itemOf(listed, id);
        const std::string focusing = "key tab\n" + tabsTo(listed, id);
        ASSERT_EQ(focusOf(semanticsOf(play(c.screen + focusing + "semantics\n")).back()), id) << c.name;

        std::string touches = c.touches;
        const std::string centre = std::to_string(item.at("x").get<float>() + item.at("w").get<float>() / 2) +
                                   " " +
                                   std::to_string(item.at("y").get<float>() + item.at("h").get<float>() / 2);
        for (size_t at = touches.find("X Y"); at != std::string::npos; at = touches.find("X Y"))
            touches.replace(at, 3, centre);
        const json byKeys = dumpOf(play(c.screen + focusing + c.keys + "dump\n"));
        const json byTouch = dumpOf(play(c.screen + touches + "dump\n"));
        ASSERT_FALSE(byKeys.is_null()) << c.name;
        EXPECT_EQ(byKeys, byTouch) << c.name << ": Enter did not do what the tap does";
        if (c.single != nullptr) {
            const json once = dumpOf(play(c.screen + focusing + c.single + "dump\n"));
            EXPECT_EQ(byKeys.at("scene"), once.at("scene")) << c.name << ": the second press was taken";
            EXPECT_EQ(byKeys.at("store"), once.at("store")) << c.name << ": the second press was taken";
        }
    }
}

// The arrows of 2048 and of the number-path board are the swipes they always were, whatever has the focus.
TEST(KeyboardFocusScreensTest, TheSwipeGamesArrowsStayTheirSwipes) {
    struct Arrow {
        const char* key;
        const char* swipe;  // across the middle of the 480x800 window, a third of its width
    } arrows[] = {
        {"left", "swipe 320 400 160 400"},
        {"right", "swipe 160 400 320 400"},
        {"up", "swipe 240 320 240 480"},
        {"down", "swipe 240 480 240 320"},
    };
    for (const char* name : {"g3-game", "g2-board"}) {
        for (const char* focusing : {"", "key tab\n", "key tab\nkey tab\n", "key shift-tab\n"}) {
            for (const Arrow& arrow : arrows) {
                const std::string before = screen(name) + focusing;
                const json byKey =
                    dumpOf(play(before + "key " + arrow.key + "\nframes 8\nwait 0.5\ndump\n", "zh"));
                const json bySwipe = dumpOf(play(before + arrow.swipe + "\nwait 0.5\ndump\n", "zh"));
                EXPECT_EQ(byKey, bySwipe) << name << " after '" << focusing << "': key " << arrow.key;
            }
        }
        // And they do move something, so the comparison above is not between two still boards.
        const json still = dumpOf(play(screen(name) + "frames 8\nwait 0.5\ndump\n", "zh"));
        bool moved = false;
        for (const Arrow& arrow : arrows) {
            const json byKey =
                dumpOf(play(screen(name) + "key " + arrow.key + "\nframes 8\nwait 0.5\ndump\n", "zh"));
            moved = moved || byKey.at("scene") != still.at("scene");
        }
        EXPECT_TRUE(moved) << name << ": no arrow moved anything";
    }
}

// The ring is drawn over the picture once Tab took the focus, and is no part of the scene.
TEST(KeyboardFocusScreensTest, TheRingShowsInTheShotButNotInTheDump) {
    Scenario plain, focused;
    const scenario::Result without =
        plain.run(screen("star-menu") + "dump\nshot " + plain.dataDir() + "/a.png\n");
    const scenario::Result with =
        focused.run(screen("star-menu") + "key tab\ndump\nshot " + focused.dataDir() + "/a.png\n");
    ASSERT_FALSE(without.dumps.empty());
    ASSERT_FALSE(with.dumps.empty());
    EXPECT_EQ(with.lastDump(), without.lastDump());
    const std::string shotWithout = readBytes(plain.dataDir() + "/a.png");
    const std::string shotWith = readBytes(focused.dataDir() + "/a.png");
    ASSERT_FALSE(shotWithout.empty());
    EXPECT_NE(shotWith, shotWithout) << "no ring in the shot";
}

}  // namespace
