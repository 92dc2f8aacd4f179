// The 2048 screen played through the headless program: opening it from both menus, swipes, the score
// and the top score, the new-game button, the game-over overlay and every route back.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "G3ScreenDump.h"
#include "Scenario.h"
#include "engine/files/FileUtils.h"

namespace g3test {
namespace {

using scenario::json;

// The menus open 0.1 s after launch with a 1.0 s transition; the number-path menu's buttons then
// drop in for 1.5 s.
const char* const kStarMenuStart =
    "store-set bool can_show_glimmo_game true\n"
    "store-set int playing_game_index 1\n"
    "wait 1.5\n";
// The wait has to cover 0.1 + 1.0 + 1.5 = 2.6 s. A dump taken sooner could catch the link while it
// still moves, and the tap built from that dump would miss it.
const char* const kNumberPathMenuStart =
    "store-set bool can_show_glimmo_game true\n"
    "store-set int playing_game_index 0\n"
    "wait 3\n";
// A button's 0.1 s delay and the 1.0 s transition, with room to spare.
const char* const kAfterNavigation = "wait 1.5\n";
// Well past the quarter of a cell that a swipe has to exceed before it moves the tiles.
constexpr float kSwipePx = 150.0f;
// A start on whole pixels inside the board, so that equal sideways and upward extents stay equal.
const std::pair<float, float> kWholePixel(240.0f, 320.0f);
// Frames for the 0.2 s score refresh to have run after a move.
const char* const kRefresh = "frames 13\n";

// Looks a label up in the string table among the built assets, so the tests follow the table's
// wording instead of repeating it. The search path of the shared FileUtils is set again on each
// call, so the result does not hang on what ran before.
std::string text(const std::string& key) {
    engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_BINARY_DIR) + "/assets"});
    return engine::FileUtils::getInstance()->getValueMapFromFile("glimmo/chinese/chinesestring.xml")[key];
}

// Gives the first match or null. A node without a "text" entry compares as "", so an empty label
// would match such nodes. The result points into the tree passed in, so keep that dump alive while
// using it.
const json* nodeWithText(const json& root, const std::string& label) {
    const auto found =
        scenario::findNodes(root, [&](const json& node) { return node.value("text", "") == label; });
    return found.empty() ? nullptr : found.front();
}

enum class Direction { Up, Down, Left, Right };

// y grows upwards, so Up is a positive extent. The return after the switch is reached only by a
// value outside the enumerators.
std::string swipeFor(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return swipeLine(0, kSwipePx);
        case Direction::Down:
            return swipeLine(0, -kSwipePx);
        case Direction::Left:
            return swipeLine(-kSwipePx, 0);
        case Direction::Right:
            return swipeLine(kSwipePx, 0);
    }
    return "";
}

// A sideways direction in which a board of a few tiles surely changes: left unless every tile already
// stands in the left column. The opposite way then surely changes the board that move leaves.
Direction movingDirection(const Board& board) {
    // Relies on an opening board, which holds nothing but twos: a two outside the left column
    // either slides into a gap or merges with the two beside it. The row 0 2 0 0 gives Left, and
    // so does 2 2 0 0, which becomes 4 0 0 0. Two twos stacked in the left column give Right.
    for (const auto& row : board) {
        for (int column = 1; column < 4; ++column) {
            if (row[column] != 0) return Direction::Left;
        }
    }
    return Direction::Right;
}

// Meant for the sideways directions that movingDirection returns; Up and Down would both come out
// as Left.
Direction opposite(Direction direction) {
    return direction == Direction::Left ? Direction::Right : Direction::Left;
}

// The tests lean on runs that replay exactly. A first run of the opening script dumps the board
// and the places of the buttons; a second run repeats that script and goes on with swipes or taps
// chosen from the first dump. Anything that changes the opening between the two runs breaks this
// link.
class G3GameScenarioTest : public ::testing::Test {
protected:
    // The script that opens the 2048 screen from a menu: the menu is opened once to find its link.
    std::string openFrom(const char* menuStart) {
        // The result is kept in a named variable because the link found below points into its
        // dump.
        const scenario::Result menu = run(std::string(menuStart) + "dump\nquit\n");
        const json* link = scenario::findByPicture(menu.lastDump().at("scene"), "glimmo/zinq.png");
        if (link == nullptr) {
            ADD_FAILURE() << "the menu shows no 2048 link";
            // With no link to tap, the script stops at the menu. The failure is already recorded,
            // and later checks for the 2048 screen fail too.
            return menuStart;
        }
        return std::string(menuStart) + tapLine(*link) + "\n" + kAfterNavigation;
    }

    // Every run must end with exit code 0 and leave at least one dump, since the callers go
    // straight on to lastDump(). The checks are EXPECT because gtest's ASSERT macros return
    // without a value and cannot be used in a function that returns one.
    scenario::Result run(const std::string& script) {
        scenario::Result result = session.run(script);
        EXPECT_EQ(result.exitCode, 0) << result.errorText;
        EXPECT_FALSE(result.dumps.empty()) << result.errorText;
        return result;
    }

    // Swipes in turn up, right, down, left, dumping 0.2 s after each, until the overlay shows or the
    // moves run out. Returns the script that does it.
    static std::string playLines(int moves) {
        // The cycle starts at Up on each call, so the script for n moves is a prefix of the script
        // for any larger number. That lets a game be replayed up to a chosen move.
        const Direction cycle[] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
        std::ostringstream out;
        for (int i = 0; i < moves; ++i) {
            // One dump per move, so dump i shows the board after move i, counted from 0. The 13
            // frames and the 0.1 s together put about 0.3 s between swipes, beyond the 200 ms in
            // which a following swipe is ignored.
            out << swipeFor(cycle[i % 4]) << "\n" << kRefresh << "dump\nwait 0.1\n";
        }
        return out.str();
    }

    // Used by openFrom as well as by the test's own runs, so an option set on it applies to the
    // run that finds the link and to the run that taps it.
    scenario::Scenario session;
};

TEST_F(G3GameScenarioTest, TheStarMenusLinkOpensANewBoardWithTwoTwos) {
    const scenario::Result result = run(openFrom(kStarMenuStart) + "dump\nquit\n");
    const json& dump = result.lastDump();
    ASSERT_EQ(scenario::screenClass(dump), "G3GameLayer");
    const Board board = boardOf(dump);
    EXPECT_EQ(tileCount(board), 2) << showBoard(board);
    for (const auto& row : board) {
        for (unsigned int value : row) {
            EXPECT_TRUE(value == 0 || value == 2) << showBoard(board);
        }
    }
    EXPECT_EQ(scoreText(dump), "0");
    EXPECT_EQ(bestScoreText(dump), "0");
    EXPECT_EQ(storeValue(dump, "topscore"), "0");
    EXPECT_EQ(storeValue(dump, "playing_game_index"), "1") << "entering 2048 keeps the stored game";
    EXPECT_EQ(requestCount(dump, "baidu_page_start"), 1);
    bool pageStarted = false;
    for (const json& request : dump.at("host_requests")) {
        // A request of another kind has no page_start, reads as "" and cannot match.
        pageStarted = pageStarted || request.value("page_start", "") == "2048_Game_Page";
    }
    EXPECT_TRUE(pageStarted);
}

TEST_F(G3GameScenarioTest, TheBoardAndHeaderAreLaidOutForTheWindow) {
    const scenario::Result result = run(openFrom(kStarMenuStart) + "dump\nquit\n");
    const json* found = scenario::findFirstByClass(result.lastDump().at("scene"), "G3GameLayer");
    ASSERT_NE(found, nullptr);
    const json& screen = *found;
    const Layout layout;
    // The sixteen cell pictures stand at the corners of the cells.
    int cells = 0;
    // Picture and class are both compared, so a node of another class that shows the same picture
    // is not counted.
    for (const json* node : scenario::findNodes(screen, [](const json& n) {
             return n.value("picture", "") == "item.png" && n.value("class", "") == "Sprite";
         })) {
        const float x = node->at("x").get<float>();
        const float y = node->at("y").get<float>();
        bool atACorner = false;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const auto [cx, cy] = layout.corner(row, column);
                // A small tolerance, since the corners are computed in floating point on both
                // sides.
                atACorner = atACorner || (std::abs(cx - x) < 0.01f && std::abs(cy - y) < 0.01f);
            }
        }
        cells += atACorner ? 1 : 0;
    }
    EXPECT_EQ(cells, 16);
    // The logo's top edge sits 80 % of the spare height below the top of the window.
    const json* logo = scenario::findByPicture(screen, "2048bg.png");
    ASSERT_NE(logo, nullptr);
    const auto& bounds = logo->at("bounds");
    const float r = 480.0f / 1080;
    // Worked through: 300 * r is the logo's height, about 133.3, and one and a half of them are
    // 200. That leaves 800 - 96 - 480 - 200 = 24 spare pixels.
    const int spare = 800 - 96 - 480 - static_cast<int>(300 * r * 1.5f);
    // bounds holds the lower edge at [1] and the height at [3], so their sum is the top edge. The
    // product is integer arithmetic: 24 * 8 / 10 is 19, not 19.2, and the expected edge is 781.
    // With a tolerance of 0.01 the truncation matters.
    EXPECT_NEAR(bounds[1].get<float>() + bounds[3].get<float>(), 800 - spare * 8 / 10, 0.01);
    EXPECT_NE(nodeWithText(screen, text("g3_tip_title")), nullptr);
    EXPECT_NE(nodeWithText(screen, "2048"), nullptr);
}

// The size is given twice, as the text for the --size option and as numbers for Layout. The two
// must agree, or the board is looked for in the wrong places.
struct HeaderCase {
    const char* name;
    const char* size;
    float width, height;
    bool atTop;
    bool tip;
};

const HeaderCase kHeaderCases[] = {
    {"room to spare: the header sits lower", "480x800", 480, 800, false, true},
    {"less than one and a half logos: at the top, with the tip", "480x760", 480, 760, true, true},
    {"at most 1.2 logos: at the top, without the tip", "480x720", 480, 720, true, false},
};

class G3HeaderTest : public G3GameScenarioTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(G3HeaderTest, HeaderFitsTheHeightAboveTheBoard) {
    const HeaderCase& c = GetParam();
    // Must come before openFrom, which already runs the program to find the link: its place in the
    // menu has to be read at the same window size.
    session.option("--size", c.size);
    const scenario::Result result = run(openFrom(kStarMenuStart) + "dump\nquit\n");
    const json& dump = result.lastDump();
    ASSERT_EQ(scenario::screenClass(dump), "G3GameLayer") << c.name;
    const json* logo = scenario::findByPicture(dump.at("scene"), "2048bg.png");
    ASSERT_NE(logo, nullptr);
    const float top = logo->at("bounds")[1].get<float>() + logo->at("bounds")[3].get<float>();
    if (c.atTop) {
        EXPECT_NEAR(top, c.height, 0.01) << c.name;
    } else {
        // A full pixel of distance, so that rounding at the window's edge cannot pass for a
        // lowered header.
        EXPECT_LT(top, c.height - 1) << c.name;
    }
    EXPECT_EQ(nodeWithText(dump.at("scene"), text("g3_tip_title")) != nullptr, c.tip) << c.name;
    // The cells are found from the window's size, so the case's own size is passed here instead of
    // the default Layout.
    EXPECT_EQ(tileCount(boardOf(dump, Layout(c.width, c.height))), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Heights, G3HeaderTest, ::testing::ValuesIn(kHeaderCases), testcase::CaseName());

// The extents of a swipe that must leave the board as it was.
struct IgnoredSwipeCase {
    const char* name;
    float dx, dy;
};

TEST_F(G3GameScenarioTest, ShortAndDiagonalSwipesAreIgnored) {
    const std::string open = openFrom(kStarMenuStart);
    const Board before = boardOf(run(open + "dump\nquit\n").lastDump());
    // The ignored swipes point the way that would change this board if they were accepted. In a
    // direction where nothing can move, an unchanged board would prove nothing.
    const Direction moving = movingDirection(before);
    const float quarter = Layout().tile / 4;
    const float sx = moving == Direction::Left ? -1.0f : 1.0f;

    // The first two fall short of the quarter. The diagonal ones are long enough, but neither
    // extent is the longer, so no direction can be picked.
    const IgnoredSwipeCase ignored[] = {
        {"just under a quarter of a cell", sx * quarter * 0.98f, 0},
        {"well under a quarter", sx * quarter * 0.6f, 0},
        {"exactly diagonal", sx * 60, 60},
        {"exactly diagonal the other way", sx * 60, -60},
    };
    std::string script = open;
    for (const IgnoredSwipeCase& c : ignored) {
        // The frames and the wait put more than 200 ms between swipes. Otherwise a swipe could be
        // dropped for following too closely, and not for its length or angle.
        script += swipeLine(c.dx, c.dy, kWholePixel) + "\n" + kRefresh + "dump\nwait 0.2\n";
    }
    // Just over a quarter, the same way, moves.
    script += swipeLine(sx * quarter * 1.02f, 0, kWholePixel) + "\n" + kRefresh + "dump\nquit\n";
    const scenario::Result result = run(script);
    // Four ignored swipes and the accepted one give five dumps. It is an ASSERT because the loop
    // below indexes them.
    ASSERT_EQ(result.dumps.size(), std::size(ignored) + 1);
    for (size_t i = 0; i < std::size(ignored); ++i) {
        EXPECT_EQ(showBoard(boardOf(result.dumps[i])), showBoard(before)) << ignored[i].name;
    }
    const Board after = boardOf(result.dumps.back());
    EXPECT_NE(showBoard(after), showBoard(before));
    // If the two twos merge, one tile is left and the new one makes two; if they only slide, there
    // are three.
    EXPECT_GE(tileCount(after), 2);
}

// A finger lifted far beyond the screen, mostly sideways, moves as a short sideways swipe does, even
// where the squares of its extents no longer fit a float.
TEST_F(G3GameScenarioTest, ASwipeEndingFarBeyondTheScreenMovesByItsLongerExtent) {
    const std::string open = openFrom(kStarMenuStart);
    const Board before = boardOf(run(open + "dump\nquit\n").lastDump());
    const float sx = movingDirection(before) == Direction::Left ? -1.0f : 1.0f;
    // The reference is an ordinary swipe the same way from the same opening. As runs replay
    // exactly, the tile that appears after the move is the same too, and whole boards can be
    // compared.
    const std::string expected =
        showBoard(boardOf(run(open + swipeLine(sx * kSwipePx, 0) + "\nwait 0.5\ndump\nquit\n").lastDump()));
    ASSERT_NE(expected, showBoard(before));
    // The largest float is about 3.4e38. The square of 1e10 is 1e20 and fits; the square of 4e19
    // is 1.6e39 and does not, nor does that of 1e30. The upward extent is half the sideways one,
    // so sideways must still win.
    for (const float far : {1e10f, 4e19f, 1e30f}) {
        SCOPED_TRACE("sideways extent " + std::to_string(far));
        const json dump = run(open + swipeLine(sx * far, far / 2) + "\nwait 0.5\ndump\nquit\n").lastDump();
        EXPECT_EQ(showBoard(boardOf(dump)), expected);
    }
}

// A swipe of three frames: down, move and up each in a frame of their own.
std::string threeFrameSwipe(Direction direction) {
    const auto [x, y] = Layout().middle();
    const float dx = direction == Direction::Left ? -kSwipePx : kSwipePx;
    std::ostringstream out;
    // Each step is followed by one frame, so the whole swipe takes exactly three. The tests that
    // count frames between two swipes depend on that number.
    out << "down " << x << ' ' << y << "\nframes 1\nmove " << x + dx / 2 << ' ' << y << "\nframes 1\nup "
        << x + dx << ' ' << y << "\nframes 1\n";
    return out.str();
}

TEST_F(G3GameScenarioTest, ASwipeBeginningWithin200MsOfTheLastAcceptedOneIsIgnored) {
    const std::string open = openFrom(kStarMenuStart);
    const Direction moving = movingDirection(boardOf(run(open + "dump\nquit\n").lastDump()));
    // The second swipe, in the other direction, begins a number of frames after the first began.
    const auto boardAfter = [&](int framesBetweenDowns) {
        std::string script = open + threeFrameSwipe(moving);
        if (framesBetweenDowns > 0) {
            script +=
                "frames " + std::to_string(framesBetweenDowns - 3) + "\n" + threeFrameSwipe(opposite(moving));
        }
        return showBoard(boardOf(run(script + "wait 0.5\ndump\nquit\n").lastDump()));
    };
    const std::string oneMove = boardAfter(0);
    EXPECT_EQ(boardAfter(6), oneMove) << "100 ms later";
    EXPECT_EQ(boardAfter(11), oneMove) << "183 ms later";
    // At 60 frames a second, 11 frames are 183 ms and 13 are 217 ms, one on each side of the
    // limit. Twelve would fall exactly on 200 ms and is left out.
    EXPECT_NE(boardAfter(13), oneMove) << "217 ms later";
}

// Presses the button's centre, drags straight down by the length of a full swipe and lifts there.
// It takes three frames, like threeFrameSwipe, and the press ends away from the button.
std::string slideOffButton(const json& button) {
    const auto [x, y] = scenario::centreOf(button);
    std::ostringstream out;
    out << "down " << x << ' ' << y << "\nframes 1\nmove " << x << ' ' << y - kSwipePx << "\nframes 1\nup "
        << x << ' ' << y - kSwipePx << "\nframes 1\n";
    return out.str();
}

TEST_F(G3GameScenarioTest, APressThatSlidesOffTheNewGameButtonDoesNothing) {
    const std::string open = openFrom(kStarMenuStart);
    const json start = run(open + "dump\nquit\n").lastDump();
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);
    // The wait is longer than the button's 0.1 s delay and the 1.0 s transition together, so a new
    // game started by the press would show in this dump.
    const json dump = run(open + slideOffButton(*button) + "wait 1.5\ndump\nquit\n").lastDump();
    EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
    EXPECT_FALSE(dump.at("transition").get<bool>());
    EXPECT_EQ(showBoard(boardOf(dump)), showBoard(boardOf(start)));
    const json* after = scenario::findByPicture(dump.at("scene"), "menubg.png");
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->at("scale_x").get<float>(), button->at("scale_x").get<float>())
        << "pressed look reset";
}

// New Game opens the fresh screen from a timer; a swipe lifted in any frame around that moment neither
// moves the old board nor puts a tile on the new one: the new board shows its two twos and nothing else.
TEST_F(G3GameScenarioTest, ASwipeAroundTheNewGameChangeLeavesTheFreshBoardWithTwoTiles) {
    const std::string open = openFrom(kStarMenuStart);
    const json start = run(open + "dump\nquit\n").lastDump();
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);
    const Layout layout;
    const auto [x, y] = layout.middle();
    // Aims the swipe where the old board can move, so that a swipe wrongly accepted would have
    // something to change.
    const float toX = movingDirection(boardOf(start)) == Direction::Left ? x - kSwipePx : x + kSwipePx;
    std::ostringstream lift;
    lift << "up " << toX << " " << y << "\n";
    std::ostringstream begin;
    begin << "down " << x << " " << y << "\nframes 1\nmove " << toX << " " << y << "\nframes 1\n";
    // The button's timer fires about six frames after the tap's lift; the swipe's lift sweeps past it.
    for (int framesBeforeLift = 0; framesBeforeLift <= 9; ++framesBeforeLift) {
        SCOPED_TRACE("lift " + std::to_string(framesBeforeLift) + " frames after the swipe's move");
        const json dump = run(open + tapLine(*button) + "\n" + begin.str() + "frames " +
                              std::to_string(framesBeforeLift) + "\n" + lift.str() + "wait 2\ndump\nquit\n")
                              .lastDump();
        ASSERT_EQ(scenario::screenClass(dump), "G3GameLayer");
        // Counts the tile sprites in the whole scene, besides the values read from the cells
        // below.
        const auto tiles = scenario::findNodes(
            dump.at("scene"), [](const json& node) { return node.value("class", "") == "G3TileSprite"; });
        EXPECT_EQ(tiles.size(), 2u);
        const Board board = boardOf(dump);
        EXPECT_EQ(tileCount(board), 2) << showBoard(board);
        for (const auto& row : board) {
            for (unsigned int value : row) {
                EXPECT_TRUE(value == 0 || value == 2) << showBoard(board);
            }
        }
    }
}

// New Game and then the back key within the button's 0.1 s delay: one scene change, to the menu the back
// key asked for; the 2048 screen being left starts no second one.
TEST_F(G3GameScenarioTest, TheBackKeyWithinNewGamesDelayLeavesOnceForTheMenu) {
    const std::string open = openFrom(kStarMenuStart);
    const json start = run(open + "dump\nquit\n").lastDump();
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);
    // The button's 0.1 s is six frames, so at 0 to 4 frames the back key arrives while the timer
    // is still pending.
    for (int framesBetween = 0; framesBetween <= 4; ++framesBetween) {
        SCOPED_TRACE("back " + std::to_string(framesBetween) + " frames after the release");
        // The first dump, 0.5 s after the key, falls within the 1.0 s transition and must already
        // name the menu. The second, at 1.5 s, shows it finished. The third, at 3.5 s, leaves time
        // for a second scene change to show itself.
        const scenario::Result result =
            run(open + tapLine(*button) + "\nframes " + std::to_string(framesBetween) +
                "\nkey back\nwait 0.5\ndump\nwait 1\ndump\nwait 2\ndump\nquit\n");
        ASSERT_EQ(result.dumps.size(), 3u);
        EXPECT_EQ(scenario::screenClass(result.dumps[0]), "GameMenuLayer");
        EXPECT_EQ(scenario::screenClass(result.dumps[1]), "GameMenuLayer");
        EXPECT_FALSE(result.dumps[1].at("transition").get<bool>());
        EXPECT_EQ(scenario::screenClass(result.dumps[2]), "GameMenuLayer") << "no second scene change";
        EXPECT_FALSE(result.dumps[2].at("transition").get<bool>());
        EXPECT_EQ(requestCount(result.dumps[2], "baidu_page_start"), 1) << "one 2048 screen was opened";
    }
}

// A held New Game is let go by the next touch: that touch's release, wherever it is, starts no new game.
TEST_F(G3GameScenarioTest, ANewTouchLetsAHeldNewGameGo) {
    const std::string open = openFrom(kStarMenuStart);
    const json start = run(open + "dump\nquit\n").lastDump();
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);
    const auto [bx, by] = scenario::centreOf(*button);
    const Layout layout;
    const auto [x, y] = layout.middle();
    struct Case {
        const char* name;
        float upX, upY;
        bool sameBoard;  // false: the second touch is a swipe, which plays on
    } cases[] = {
        {"the second touch lifts where it began, on the board", x, y, true},
        {"the second touch swipes from the board onto the button", bx, by, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream touches;
        // There is no "up" between the two "down" lines: the second touch begins while New Game is
        // still held.
        touches << "down " << bx << " " << by << "\nframes 1\ndown " << x << " " << y << "\nframes 1\nup "
                << c.upX << " " << c.upY << "\nwait 1.5\ndump\nquit\n";
        const json dump = run(open + touches.str()).lastDump();
        EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
        EXPECT_FALSE(dump.at("transition").get<bool>());
        EXPECT_EQ(requestCount(dump, "baidu_page_start"), 1) << "the game in progress is kept";
        // The swiping case may move tiles, so only the touch that lifts where it began can require
        // an unchanged board.
        if (c.sameBoard) {
            EXPECT_EQ(showBoard(boardOf(dump)), showBoard(boardOf(start)));
        }
        EXPECT_GE(tileCount(boardOf(dump)), 2);
        const json* after = scenario::findByPicture(dump.at("scene"), "menubg.png");
        ASSERT_NE(after, nullptr);
        EXPECT_FLOAT_EQ(after->at("scale_x").get<float>(), button->at("scale_x").get<float>())
            << "the button is let go";
    }
}

// A damaged "topscore" reads as none: the best box shows 0, the store holds 0 from then on, and a game
// that scores beats it as usual. A value that is a number keeps being shown.
TEST_F(G3GameScenarioTest, ADamagedTopScoreReadsAsNone) {
    // The largest int marks the upper end of what is still accepted as a score.
    const std::string top = std::to_string(std::numeric_limits<int>::max());
    struct Case {
        const char* name;
        const char* type;
        std::string value;
        const char* shown;
    } cases[] = {
        {"a word", "string", "best", "0"},
        {"a fraction", "string", "12.5", "0"},
        {"too long for a number", "string", "99999999999999999999", "0"},
        {"empty", "string", "", "0"},
        {"negative", "int", "-40", "0"},
        {"the top of the int range", "int", top, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has scenarios of its own. The link is looked up with the same damaged value in
        // the store as in the run under test, so both runs open the same menu.
        scenario::Scenario fresh;
        const std::string seedLine = std::string("store-set ") + c.type + " topscore " + c.value + "\n";
        const scenario::Result menu = fresh.run(seedLine + kStarMenuStart + "dump\nquit\n");
        const json* link = scenario::findByPicture(menu.lastDump().at("scene"), "glimmo/zinq.png");
        ASSERT_NE(link, nullptr);
        scenario::Scenario player;
        const scenario::Result result =
            player.run(seedLine + kStarMenuStart + tapLine(*link) + "\n" + kAfterNavigation + "dump\nquit\n");
        // These runs bypass the fixture's run(), so the presence of a dump is checked here before
        // lastDump() is used.
        ASSERT_FALSE(result.dumps.empty()) << result.errorText;
        const json& dump = result.lastDump();
        ASSERT_EQ(scenario::screenClass(dump), "G3GameLayer");
        EXPECT_EQ(bestScoreText(dump), c.shown);
        // Only values that read as none are replaced in the store. For the largest int, the shown
        // text alone is checked.
        if (std::string(c.shown) == "0") {
            EXPECT_EQ(storeValue(dump, "topscore"), "0");
        }
    }
}

TEST_F(G3GameScenarioTest, ButtonPressesNeitherCountNorResetTheGapBetweenSwipes) {
    const std::string open = openFrom(kStarMenuStart);
    const json start = run(open + "dump\nquit\n").lastDump();
    const Direction moving = movingDirection(boardOf(start));
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);
    const std::string first = open + threeFrameSwipe(moving);
    const std::string oneMove = showBoard(boardOf(run(first + "wait 0.5\ndump\nquit\n").lastDump()));
    // The button is pressed 100 ms after the first swipe began; the second swipe begins 217 ms after it.
    const json dump = run(first + "frames 3\n" + slideOffButton(*button) + "frames 4\n" +
                          threeFrameSwipe(opposite(moving)) + "wait 0.5\ndump\nquit\n")
                          .lastDump();
    EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
    EXPECT_NE(showBoard(boardOf(dump)), oneMove);
}

TEST_F(G3GameScenarioTest, TheTopScoreIsStoredAtTheNextRefreshButShownOnlyOnANewScreen) {
    // Low enough to be beaten within a few moves, but one merge of two twos scores only 4 and does
    // not beat it.
    constexpr int kOldTop = 4;
    constexpr int kMoves = 16;
    constexpr int kFramesWatched = 13;
    const std::string seedTop = "store-set int topscore " + std::to_string(kOldTop) + "\n";
    const std::string open = seedTop + openFrom((seedTop + kStarMenuStart).c_str());
    const json start = run(open + "dump\nquit\n").lastDump();
    const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
    ASSERT_NE(button, nullptr);

    const Direction cycle[] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
    std::string script = open;
    for (int move = 0; move < kMoves; ++move) {
        script += swipeFor(cycle[move % 4]) + "\n";
        // A dump for each frame, so that the very frame in which the score is refreshed is caught.
        // The 0.2 s refresh falls within the 13 frames.
        for (int frame = 0; frame < kFramesWatched; ++frame) {
            script += "frames 1\ndump\n";
        }
        script += "wait 0.1\n";
    }
    script += tapLine(*button) + "\nwait 1.5\ndump\nquit\n";
    const scenario::Result result = run(script);
    // 16 moves of 13 frames and the new screen give 209 dumps.
    ASSERT_EQ(result.dumps.size(), static_cast<size_t>(kMoves * kFramesWatched + 1));

    // The number of dumps stands for "not found". The loop leaves out the last dump, which shows
    // the new screen with its score back at 0.
    size_t beaten = result.dumps.size();
    for (size_t i = 0; i + 1 < result.dumps.size(); ++i) {
        if (std::stoi(scoreText(result.dumps[i])) > kOldTop) {
            beaten = i;
            break;
        }
    }
    ASSERT_LT(beaten, result.dumps.size() - 1) << "no move beat the top score";
    const json& first = result.dumps[beaten];
    EXPECT_EQ(storeValue(first, "topscore"), scoreText(first))
        << "stored at the refresh that shows the score";
    EXPECT_EQ(bestScoreText(first), std::to_string(kOldTop)) << "the best box keeps the old value";
    // Guards the beaten - 1 below: the index is unsigned, and 0 - 1 would wrap round to a huge
    // value.
    ASSERT_GT(beaten, 0u);
    EXPECT_EQ(storeValue(result.dumps[beaten - 1], "topscore"), std::to_string(kOldTop));

    // The last dump is the new screen, so the one before it shows the final frame watched after
    // the last move.
    const json& lastMove = result.dumps[result.dumps.size() - 2];
    EXPECT_EQ(bestScoreText(lastMove), std::to_string(kOldTop));
    const json& fresh = result.lastDump();
    ASSERT_EQ(scenario::screenClass(fresh), "G3GameLayer");
    EXPECT_EQ(scoreText(fresh), "0");
    EXPECT_EQ(bestScoreText(fresh), scoreText(lastMove)) << "the new screen shows the best reached";
    EXPECT_EQ(storeValue(fresh, "topscore"), scoreText(lastMove));
    EXPECT_EQ(tileCount(boardOf(fresh)), 2);
}

bool hasOverlay(const json& dump) {
    return scenario::findFirstByClass(dump.at("scene"), "G3GameOverLayer") != nullptr;
}

// The overlay's menu item showing a text.
const json* overlayItem(const json& dump, const std::string& label) {
    // The search for the label stays inside the overlay, so the same words elsewhere on the screen
    // are not taken for its item. The item itself is returned, not the node with the text, since
    // it is what the tests tap.
    const json* overlay = scenario::findFirstByClass(dump.at("scene"), "G3GameOverLayer");
    if (overlay == nullptr) return nullptr;
    for (const json* item : scenario::findByClass(*overlay, "MenuItemLabel")) {
        if (nodeWithText(*item, label) != nullptr) return item;
    }
    return nullptr;
}

// Plays from the opening script until the game-over overlay shows; every move is followed by a dump.
class G3GameOverTest : public G3GameScenarioTest {
protected:
    // A script is fixed before it runs and cannot stop at the overlay, so the whole number of
    // moves is sent. Swipes left over after the game has ended are swallowed by the overlay.
    static constexpr int kMaxMoves = 1500;

    // Fills `played` with the run and returns the index of the first dump that shows the overlay.
    size_t playUntilOver(const std::string& open, scenario::Result& played) {
        played = run(open + playLines(kMaxMoves) + "quit\n");
        for (size_t i = 0; i < played.dumps.size(); ++i) {
            if (hasOverlay(played.dumps[i])) return i;
        }
        ADD_FAILURE() << "no game over in " << kMaxMoves << " moves";
        // The number of dumps means "no game over"; callers compare with it before they use the
        // index.
        return played.dumps.size();
    }

    // The script that reaches the overlay, and the dump that shows it. Runs replay exactly, so the game
    // of each opening is played out once and remembered.
    std::string reachOverlay(const char* menuStart, json& overDump) {
        // Static, so that the tests in one process share it. The key is the whole opening script,
        // since another menu or another place of the link is another game.
        static std::map<std::string, std::pair<int, json>> played;
        const std::string open = openFrom(menuStart);
        auto known = played.find(open);
        if (known == played.end()) {
            scenario::Result result;
            const size_t over = playUntilOver(open, result);
            // Without a game over nothing is remembered, and overDump stays as the caller passed
            // it.
            if (over >= result.dumps.size()) return open;
            known =
                played.emplace(open, std::make_pair(static_cast<int>(over) + 1, result.dumps[over])).first;
        }
        overDump = known->second.second;
        // Dump indices start at 0, so an overlay first seen in dump 120 needs 121 moves; that is
        // why over + 1 is stored.
        return open + playLines(known->second.first);
    }
};

TEST_F(G3GameOverTest, TheOverlayAndTheBannerFollowTheSwipeAfterTheOneThatFilledTheBoard) {
    scenario::Result played;
    const size_t over = playUntilOver(openFrom(kStarMenuStart), played);
    ASSERT_LT(over, played.dumps.size());
    ASSERT_GT(over, 0u);
    // The game ends in two steps: the move before leaves a board with no move left but no overlay,
    // and the next swipe, which changes nothing, brings up the overlay and the banner.
    const json& filled = played.dumps[over - 1];
    const json& shown = played.dumps[over];
    const Board board = boardOf(filled);
    EXPECT_TRUE(isFinished(board)) << showBoard(board);
    EXPECT_FALSE(hasOverlay(filled));
    EXPECT_EQ(requestCount(filled, "show_banner"), 0);
    EXPECT_EQ(showBoard(boardOf(shown)), showBoard(board));
    EXPECT_EQ(requestCount(shown, "show_banner"), 1);
    EXPECT_EQ(scoreText(shown), scoreText(filled));
    EXPECT_GE(std::stoi(storeValue(shown, "topscore")), std::stoi(scoreText(shown)));
    EXPECT_GT(std::stoi(scoreText(shown)), 0);
    // The overlay swallows the swipes that follow, and the refresh has stopped.
    for (size_t i = over + 1; i < played.dumps.size(); ++i) {
        EXPECT_EQ(showBoard(boardOf(played.dumps[i])), showBoard(board)) << "dump " << i;
        // The count is of all requests so far, so a value that stays at 1 means the banner is not
        // asked for again.
        EXPECT_EQ(requestCount(played.dumps[i], "show_banner"), 1) << "dump " << i;
    }
    const json* overlay = scenario::findFirstByClass(shown.at("scene"), "G3GameOverLayer");
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(nodeWithText(*overlay, text("g3_game_over_title")), nullptr);
    EXPECT_NE(overlayItem(shown, text("g3_new_game_title")), nullptr);
    EXPECT_NE(overlayItem(shown, text("g3_quit_game_title")), nullptr);
}

TEST_F(G3GameOverTest, TheOverlayShowsWithin200MsOfTheRefusedSwipe) {
    const std::string open = openFrom(kStarMenuStart);
    scenario::Result played;
    const size_t over = playUntilOver(open, played);
    ASSERT_LT(over, played.dumps.size());
    // Replays up to the move that filled the board, then swipes once more and watches each frame from the
    // one that lifts the finger.
    std::string script = open + playLines(static_cast<int>(over)) + threeFrameSwipe(Direction::Left);
    script += "dump\n";
    // The first dump above belongs to the frame of the lift; 11 more make 12 frames, or 200 ms.
    // The replayed moves left dumps 0 to over - 1, hence the size over + 12 checked below.
    for (int frame = 1; frame < 12; ++frame) {
        script += "frames 1\ndump\n";
    }
    const scenario::Result result = run(script + "quit\n");
    ASSERT_EQ(result.dumps.size(), over + 12);
    EXPECT_FALSE(hasOverlay(result.dumps[over - 1]));
    EXPECT_TRUE(hasOverlay(result.lastDump())) << "12 frames after the swipe";
    EXPECT_EQ(requestCount(result.lastDump(), "show_banner"), 1);
}

TEST_F(G3GameOverTest, ATapBesideTheItemsDoesNothing) {
    json overDump;
    const std::string reached = reachOverlay(kStarMenuStart, overDump);
    ASSERT_TRUE(hasOverlay(overDump));
    // The point lies on the middle line of the window, clear of both items. The wait would let a
    // button's delay and a transition finish if the tap had started any.
    const json dump = run(reached + "tap 240 600\nwait 1.5\ndump\nquit\n").lastDump();
    EXPECT_EQ(scenario::screenClass(dump), "G3GameLayer");
    EXPECT_FALSE(dump.at("transition").get<bool>());
    EXPECT_TRUE(hasOverlay(dump));
    EXPECT_EQ(showBoard(boardOf(dump)), showBoard(boardOf(overDump)));
}

// The back key is sent as a key; the other two are taps on the overlay's items.
enum class Finish { BackKey, QuitItem, NewGameItem };

struct RouteCase {
    const char* name;
    bool fromNumberPath;
    Finish finish;
    const char* screen;
};

// The back key leads to the menu the screen was opened from, while the quit item leads to the star
// menu from either entry.
const RouteCase kRouteCases[] = {
    {"back from the star menu's 2048 goes to the star menu", false, Finish::BackKey, "GameMenuLayer"},
    {"back from the number-path menu's 2048 goes to that menu", true, Finish::BackKey, "G2MenuLayer"},
    {"quit from the star menu's 2048 goes to the star menu", false, Finish::QuitItem, "GameMenuLayer"},
    {"quit from the number-path menu's 2048 goes to the star menu", true, Finish::QuitItem, "GameMenuLayer"},
    {"new game builds a fresh 2048 screen", true, Finish::NewGameItem, "G3GameLayer"},
};

class G3RouteTest : public G3GameOverTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(G3RouteTest, TheGameOverScreenLeadsWhereItsEntryAsks) {
    const RouteCase& c = GetParam();
    SCOPED_TRACE(c.name);
    json overDump;
    const std::string reached =
        reachOverlay(c.fromNumberPath ? kNumberPathMenuStart : kStarMenuStart, overDump);
    ASSERT_TRUE(hasOverlay(overDump));
    std::string finish = "key back\n";
    if (c.finish != Finish::BackKey) {
        // The item's place is taken from the remembered dump. It holds for the run below because
        // that run replays the same game.
        const json* item = overlayItem(
            overDump, text(c.finish == Finish::QuitItem ? "g3_quit_game_title" : "g3_new_game_title"));
        ASSERT_NE(item, nullptr);
        finish = tapLine(*item) + "\n";
    }
    const json dump = run(reached + finish + kAfterNavigation + "dump\nquit\n").lastDump();
    EXPECT_EQ(scenario::screenClass(dump), c.screen);
    if (c.finish == Finish::NewGameItem) {
        EXPECT_FALSE(hasOverlay(dump));
        EXPECT_EQ(tileCount(boardOf(dump)), 2);
        EXPECT_EQ(scoreText(dump), "0");
        // The new screen must not lose the best score of the finished game: the store keeps it,
        // and the best box reads the same value.
        EXPECT_EQ(storeValue(dump, "topscore"), storeValue(overDump, "topscore"));
        EXPECT_EQ(bestScoreText(dump), storeValue(overDump, "topscore"));
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, G3RouteTest, ::testing::ValuesIn(kRouteCases), testcase::CaseName());

struct BackCase {
    const char* name;
    bool fromNumberPath;
    bool afterNewGame;
    const char* screen;
};

// After New Game the number-path entry is no longer remembered, so the third case ends at the star
// menu where the second returns to the number-path menu.
const BackCase kBackCases[] = {
    {"opened from the star menu", false, false, "GameMenuLayer"},
    {"opened from the number-path menu", true, false, "G2MenuLayer"},
    {"opened from the number-path menu, then a new game", true, true, "GameMenuLayer"},
};

class G3BackTest : public G3GameScenarioTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(G3BackTest, TheBackKeyReturnsToTheGameTheScreenCameFrom) {
    const BackCase& c = GetParam();
    const std::string open = openFrom(c.fromNumberPath ? kNumberPathMenuStart : kStarMenuStart);
    std::string script = open;
    if (c.afterNewGame) {
        const json start = run(open + "dump\nquit\n").lastDump();
        const json* button = scenario::findByPicture(start.at("scene"), "menubg.png");
        ASSERT_NE(button, nullptr);
        // Waits out the change to the new screen, so that the back key reaches that screen and not
        // the one being left.
        script += tapLine(*button) + "\n" + kAfterNavigation;
    }
    const scenario::Result result = run(script + "dump\nkey back\n" + kAfterNavigation + "dump\nquit\n");
    ASSERT_EQ(result.dumps.size(), 2u);
    EXPECT_EQ(scenario::screenClass(result.dumps[0]), "G3GameLayer") << c.name;
    EXPECT_EQ(scenario::screenClass(result.dumps[1]), c.screen) << c.name;
    // The difference leaves out the page ends reported before the key, such as those of screens
    // already left, and counts only what leaving this screen adds.
    EXPECT_EQ(
        requestCount(result.dumps[1], "baidu_page_end") - requestCount(result.dumps[0], "baidu_page_end"), 1)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Entries, G3BackTest, ::testing::ValuesIn(kBackCases), testcase::CaseName());

}  // namespace
}  // namespace g3test
