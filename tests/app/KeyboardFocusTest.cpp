// The keyboard focus over small lists of what a player can reach: the Tab order and its wrap, boards as
// one stop, the overlays' focus and its return, a focused item that goes away, and the keys that stay what
// they were until the focus is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/KeyboardFocus.h"

namespace {

using engine::KeyCode;
using engine::SemanticItem;
using engine::SemanticRole;
using Items = KeyboardFocus::Items;
using PressKind = KeyboardFocus::Press::Kind;

// Its middle is (240, 400): half of 480 and half of 800. The swipes that untaken arrow keys turn
// into are checked against that point.
const engine::Size kWindow(480, 800);

// The box is 100 by 40, so a tap on the button lands at x + 50, y + 20: button(1, 0, 700) is
// tapped at (50, 720). Ids start from 1, because focused() answers 0 when nothing has the focus.
SemanticItem button(int id, float x, float y, bool disabled = false) {
    SemanticItem item;
    item.id = id;
    item.role = SemanticRole::Button;
    item.name = "button " + std::to_string(id);
    item.box = engine::Rect(x, y, 100, 40);
    item.disabled = disabled;
    return item;
}

// A dialog at the head of a list makes that list an overlay for the tests below. The dialog itself
// must never hold the focus; the buttons listed after it do.
SemanticItem dialog(int id) {
    SemanticItem item;
    item.id = id;
    item.role = SemanticRole::Dialog;
    item.box = engine::Rect(40, 200, 400, 400);
    return item;
}

// A grid of rows x columns cells at ids from firstCell on, row by row, 40 px cells from (0, 100); the
// places in `gaps` ("row,column") have no cell.
Items board(int id, int firstCell, int rows, int columns, bool arrowsBetweenCells,
            const std::vector<std::string>& gaps = {}) {
    Items items;
    SemanticItem grid;
    grid.id = id;
    grid.role = SemanticRole::Grid;
    grid.box = engine::Rect(0, 100, 40.0f * columns, 40.0f * rows);
    grid.row = rows;
    grid.column = columns;
    grid.arrowsBetweenCells = arrowsBetweenCells;
    items.push_back(grid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The id is worked out before the gaps are looked at, so a gap leaves its id unused
            // and the others keep theirs. With firstCell 100 and three columns, a gap at "1,1"
            // drops 104, and 105 is still row 1, column 2.
            const int cellId = firstCell + r * columns + c;
            const std::string place = std::to_string(r) + "," + std::to_string(c);
            if (std::find(gaps.begin(), gaps.end(), place) != gaps.end()) continue;
            SemanticItem cell;
            cell.id = cellId;
            cell.role = SemanticRole::Cell;
            cell.row = r;
            cell.column = c;
            // The link back to the grid item's id is what makes the cell part of that board rather
            // than a loose item.
            cell.grid = id;
            // Rows count from the top while y grows upwards, hence the flip. In a board of three
            // rows, row 0 lies at y 180 and row 2 at y 100; the cell in row 1, column 0 has its
            // centre at (20, 160).
            cell.box = engine::Rect(40.0f * c, 100 + 40.0f * (rows - 1 - r), 40, 40);
            items.push_back(cell);
        }
    }
    return items;
}

// The parts keep their order and their ids are not checked, so a caller has to give each part ids
// of its own.
Items join(std::initializer_list<Items> parts) {
    Items all;
    for (const Items& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

KeyCode keyNamed(const std::string& name) {
    if (name == "tab") return KeyCode::KEY_TAB;
    if (name == "shift-tab") return KeyCode::KEY_SHIFT_TAB;
    if (name == "enter") return KeyCode::KEY_ENTER;
    if (name == "space") return KeyCode::KEY_SPACE;
    if (name == "left") return KeyCode::KEY_LEFT_ARROW;
    if (name == "right") return KeyCode::KEY_RIGHT_ARROW;
    if (name == "up") return KeyCode::KEY_UP_ARROW;
    if (name == "down") return KeyCode::KEY_DOWN_ARROW;
    if (name == "back") return KeyCode::KEY_BACK;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a mistyped key name
    // still needs the value returned below.
    ADD_FAILURE() << "no key " << name;
    return KeyCode::KEY_NONE;
}

// The focused id after each of the keys, space separated.
std::string focusAfter(KeyboardFocus& focus, const Items& items, const std::string& keys) {
    std::istringstream words(keys);
    std::string key;
    std::string out;
    while (words >> key) {
        // What the key does is dropped here; only where the focus ends up counts. Tests that look
        // at the press itself call press() directly.
        focus.press(keyNamed(key), items, kWindow);
        if (!out.empty()) out += ' ';
        out += std::to_string(focus.focused(items));
    }
    return out;
}

// The screen has five stops: button 1, button 2, the first board through one of its cells, the
// second board as a whole, and the greyed button 3, which is passed over by neither Tab nor
// Shift+Tab.
TEST(KeyboardFocusTest, TabStepsThroughButtonsAndBoardsInReadingOrderAndWraps) {
    // Two buttons, a board played cell by cell, a board played by swipes, a greyed button.
    const Items screen = join({{button(1, 0, 700), button(2, 200, 700)},
                               board(10, 100, 2, 2, true),
                               board(20, 200, 2, 2, false),
                               {button(3, 0, 0, true)}});
    // The focus string holds one id per key. In the last case three Tabs reach cell 100, right
    // goes to 101 and down to 103; Tab leaves for 20, and coming back from either side lands on
    // 103 again, not on 100.
    struct Case {
        const char* name;
        const char* keys;
        const char* focus;
    } cases[] = {
        {"the first Tab takes the first stop, then each stop once, wrapping", "tab tab tab tab tab tab tab",
         "1 2 100 20 3 1 2"},
        {"the first Shift+Tab takes the last stop, then backwards, wrapping",
         "shift-tab shift-tab shift-tab shift-tab shift-tab shift-tab", "3 20 100 2 1 3"},
        {"Tab and Shift+Tab undo each other", "tab tab shift-tab tab tab shift-tab", "1 2 1 2 100 2"},
        {"a board keeps the cell it had the focus on", "tab tab tab right down tab shift-tab shift-tab tab",
         "1 2 100 101 103 20 103 2 103"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, because the first key has to meet a focus that was never taken.
        KeyboardFocus focus;
        EXPECT_EQ(focusAfter(focus, screen, c.keys), c.focus) << c.name;
    }
}

// Only Tab and Shift+Tab take the focus. Before that, arrows come out as swipes and the other keys
// as plain keys, and pressing them must not take the focus as a side effect.
TEST(KeyboardFocusTest, KeysAreWhatTheyWereUntilTheFocusIsTaken) {
    const Items screen = join({{button(1, 0, 700)}, board(10, 100, 3, 3, true)});
    for (const char* name : {"enter", "space", "left", "right", "up", "down", "back"}) {
        KeyboardFocus focus;
        const KeyboardFocus::Press press = focus.press(keyNamed(name), screen, kWindow);
        // One side of each comparison is a std::string, so the text is compared. Two plain const
        // char* would compare addresses.
        const bool arrow =
            std::string(name) != "enter" && name != std::string("space") && name != std::string("back");
        EXPECT_EQ(press.kind, arrow ? PressKind::Swipe : PressKind::Key) << name;
        if (arrow) {
            // Across the middle of the window, as arrows always were.
            EXPECT_FLOAT_EQ((press.from.x + press.to.x) / 2, 240) << name;
            EXPECT_FLOAT_EQ((press.from.y + press.to.y) / 2, 400) << name;
        }
        EXPECT_FALSE(focus.isTaken()) << name;
        EXPECT_EQ(focus.focused(screen), 0) << name;
    }
}

TEST(KeyboardFocusTest, EachKeyOnEachKindOfFocus) {
    // The board lacks its middle cell, 104, so a move right from 103 has to land on 105.
    const Items cells = join({{button(1, 0, 700)}, board(10, 100, 3, 3, true, {"1,1"})});
    const Items swipes = join({{button(1, 0, 700)}, board(20, 200, 2, 2, false)});
    // The greyed button sits in the middle, so a walk by arrows has to stop on it: "tab down
    // right" goes 1, 2, 3, and "tab down up left" goes 1, 2, 1 and wraps to 3.
    const Items menu = {button(1, 0, 700), button(2, 0, 600, true), button(3, 0, 500)};
    struct Case {
        const char* name;
        Items items;
        const char* keys;  // the last one is looked at
        PressKind kind;
        int focus;  // after the last key
        // Looked at only where kind is Tap; the other cases leave it at its default.
        engine::Point2D tap;
    } cases[] = {
        {"Enter taps the focused button's centre", menu, "tab enter", PressKind::Tap, 1, {50, 720}},
        {"Space as well", menu, "tab space", PressKind::Tap, 1, {50, 720}},
        {"a greyed button is tapped too: the game leaves it inert",
         menu,
         "tab tab enter",
         PressKind::Tap,
         2,
         {50, 620}},
        {"Enter taps the focused cell", cells, "tab tab down enter", PressKind::Tap, 103, {20, 160}},
        {"arrows move between the cells", cells, "tab tab right right down", PressKind::None, 105, {}},
        {"at a board's edge the focus stays", cells, "tab tab left up", PressKind::None, 100, {}},
        {"over a place without a cell to the next", cells, "tab tab down right", PressKind::None, 105, {}},
        {"past the last cell the focus stays", cells, "tab tab down right right", PressKind::None, 105, {}},
        {"a board played by swipes is one focus; its arrows stay swipes",
         swipes,
         "tab tab left",
         PressKind::Swipe,
         20,
         {}},
        {"on a button beside such a board too", swipes, "tab down", PressKind::Swipe, 1, {}},
        {"Enter on such a board taps nothing", swipes, "tab tab enter", PressKind::None, 20, {}},
        {"elsewhere the arrows move between the stops", menu, "tab down right", PressKind::None, 3, {}},
        {"and back, wrapping", menu, "tab down up left", PressKind::None, 3, {}},
        {"the back key stays the back key", menu, "tab back", PressKind::Key, 1, {}},
    };
    for (const Case& c : cases) {
        KeyboardFocus focus;
        std::istringstream words(c.keys);
        std::string key;
        // Overwritten by every key, so after the loop it holds what the last key did, while focus
        // carries the effect of them all.
        KeyboardFocus::Press press;
        while (words >> key) press = focus.press(keyNamed(key), c.items, kWindow);
        EXPECT_EQ(press.kind, c.kind) << c.name;
        EXPECT_EQ(focus.focused(c.items), c.focus) << c.name;
        // A tap has a single point, and it is read from press.from.
        if (c.kind == PressKind::Tap) {
            EXPECT_FLOAT_EQ(press.from.x, c.tap.x) << c.name;
            EXPECT_FLOAT_EQ(press.from.y, c.tap.y) << c.name;
        }
    }
}

// Nothing announces an overlay or a new screen: the focus finds out from the list it is handed.
// Every focused() call here may therefore move the focus, and the expectations depend on being
// made in this order.
TEST(KeyboardFocusTest, NewScreensAndOverlaysTakeTheFocusAndGiveItBack) {
    const Items game = {button(1, 0, 700, true), button(2, 200, 700), button(3, 0, 0)};
    // The first button is greyed, so opening this overlay has to give the focus to 52.
    const Items paused = {dialog(50), button(51, 100, 500, true), button(52, 100, 400), button(53, 100, 300)};
    const Items confirm = {dialog(60), button(61, 100, 500)};
    const Items nextScreen = {button(70, 0, 700), button(71, 0, 600)};
    KeyboardFocus focus;
    // Three Tabs go through 1, 2 and 3. Tab does stop on the greyed button 1, unlike the choice
    // made for a list that has just appeared.
    focus.press(KeyCode::KEY_TAB, game, kWindow);
    focus.press(KeyCode::KEY_TAB, game, kWindow);
    focus.press(KeyCode::KEY_TAB, game, kWindow);
    ASSERT_EQ(focus.focused(game), 3);
    EXPECT_EQ(focus.focused(paused), 52) << "an overlay: its first button not greyed";
    EXPECT_EQ(focus.focused(game), 3) << "closed: back where the focus was";
    EXPECT_EQ(focus.focused(paused), 52);
    focus.press(KeyCode::KEY_TAB, paused, kWindow);
    EXPECT_EQ(focus.focused(paused), 53);
    // This list shares no item with the paused one, yet the place in the paused overlay is kept
    // beneath it: 53 comes back, not the 52 it opened with.
    EXPECT_EQ(focus.focused(confirm), 61) << "an overlay over an overlay";
    EXPECT_EQ(focus.focused(paused), 53) << "the inner one closed";
    EXPECT_EQ(focus.focused(game), 3) << "the outer one closed";
    // An empty list has no focus to report, but the focus stays taken: the next list gets one
    // without another Tab.
    EXPECT_EQ(focus.focused({}), 0) << "nothing listed while scenes change";
    EXPECT_EQ(focus.focused(nextScreen), 70) << "a new screen: its first button";
    // The same list gave 3 back when an overlay closed. After a change of screen it counts as new,
    // so the choice starts afresh and falls on 2.
    EXPECT_EQ(focus.focused(game), 2) << "and another: the greyed first button is passed over";
}

// Each case puts the focus on an item of the first list and then hands over a second list without
// it.
TEST(KeyboardFocusTest, AFocusedItemThatGoesAwayLeavesTheFocusOnANeighbour) {
    const Items three = {button(1, 0, 700), button(2, 0, 600), button(3, 0, 500)};
    struct Case {
        const char* name;
        Items before;
        int focusedBefore;
        Items after;
        int focus;
    } cases[] = {
        {"to the one after it", three, 2, {button(1, 0, 700), button(3, 0, 500)}, 3},
        {"the last: to the one before it", three, 3, {button(1, 0, 700), button(2, 0, 600)}, 2},
        {"a cell: to the cell in its place", board(10, 100, 2, 2, true), 103,
         join({board(10, 100, 2, 1, true), {[] {
                   // It has the grid, row, column and box that 103 had, and only the id is new.
                   // The one-column board beside it has ids 100 and 101, so 103 can be matched by
                   // its place alone.
                   SemanticItem cell;
                   cell.id = 900;
                   cell.role = SemanticRole::Cell;
                   cell.grid = 10;
                   cell.row = 1;
                   cell.column = 1;
                   cell.box = engine::Rect(40, 100, 40, 40);
                   return cell;
               }()}}),
         900},
    };
    for (const Case& c : cases) {
        KeyboardFocus focus;
        // Sets the focus by id, without a key. If that were refused the check below would mean
        // nothing, so the test stops here.
        ASSERT_TRUE(focus.focus(c.focusedBefore, c.before)) << c.name;
        // This call is the first to see the changed list, so the neighbour has to be picked here,
        // from what was remembered of the old one.
        EXPECT_EQ(focus.focused(c.after), c.focus) << c.name;
    }
}

// Here the focus is moved by id instead of by key. Both calls refuse an id that is not in the
// list, and a refusal leaves the focus where it was.
TEST(KeyboardFocusTest, ThePageFocusesAndActivatesOnlyWhatIsListed) {
    const Items menu = {button(1, 0, 700), button(2, 0, 600)};
    KeyboardFocus focus;
    engine::Point2D at;
    EXPECT_FALSE(focus.activate(7, menu, at)) << "an id gone (a screen that left) takes nothing";
    // Activating also moves the focus to the item and puts its centre into `at`: for button 2 at
    // (0, 600) that is (50, 620).
    EXPECT_TRUE(focus.activate(2, menu, at));
    EXPECT_EQ(focus.focused(menu), 2);
    EXPECT_FLOAT_EQ(at.x, 50);
    EXPECT_FLOAT_EQ(at.y, 620);
    EXPECT_FALSE(focus.focus(7, menu));
    EXPECT_EQ(focus.focused(menu), 2) << "a focus the page asks for on nothing leaves it where it is";
}

// Whatever the keys and however the screens change, something focusable always has the focus once it was
// taken.
TEST(KeyboardFocusTest, TheFocusIsNeverLostWhileSomethingTakesIt) {
    // The roll(8) that picks a key below counts these entries, so the two must change together.
    const char* const keys[] = {"tab", "shift-tab", "enter", "left", "right", "up", "down", "back"};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // The standard fixes the numbers mt19937 gives for a seed, and the plain remainder in roll
        // adds nothing that depends on the library. The seed and step in a failure message are
        // therefore enough to repeat it.
        std::mt19937 random(seed);
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        KeyboardFocus focus;
        // Takes the focus before the first step, since the promise holds only from then on. Button
        // 1 is in none of the later lists, so the focus has to find a new place at once.
        focus.press(KeyCode::KEY_TAB, {button(1, 0, 0)}, kWindow);
        int nextId = 2;
        Items items;
        for (int step = 0; step < 40; ++step) {
            // Now and then a new list: some of the old items kept, some new ones, maybe a dialog or a board.
            if (roll(3) == 0) {
                Items next;
                for (const SemanticItem& item : items) {
                    // Only buttons are carried over, each with an even chance; dialogs and boards
                    // last for one list.
                    if (item.role == SemanticRole::Button && roll(2) == 0) next.push_back(item);
                }
                // Put in front of the buttons, as in the overlays above, so kept buttons can
                // suddenly belong to an overlay.
                if (roll(5) == 0) next.insert(next.begin(), dialog(nextId++));
                for (int i = roll(4); i > 0; --i)
                    next.push_back(button(nextId++, 0, 10.0f * roll(70), roll(3) == 0));
                if (roll(4) == 0) {
                    const Items grid = board(nextId, nextId + 1, 1 + roll(3), 1 + roll(3), roll(2) == 0);
                    // A board uses one id for the grid and up to nine for its cells. Stepping by
                    // 20 keeps the ids distinct, so an item is never taken for an older one.
                    nextId += 20;
                    next.insert(next.end(), grid.begin(), grid.end());
                }
                items = next;
            }
            focus.press(keyNamed(keys[roll(8)]), items, kWindow);
            bool focusable = false;
            // An empty list, or one holding just a dialog, may leave the focus nowhere. Greyed
            // buttons count as focusable.
            for (const SemanticItem& item : items) focusable = focusable || item.role != SemanticRole::Dialog;
            const SemanticItem* focused = focus.focusedItem(items);
            if (focusable) {
                // Has to stop the test on null, because the next line reads through the pointer.
                ASSERT_NE(focused, nullptr) << "seed " << seed << " step " << step;
                EXPECT_NE(focused->role, SemanticRole::Dialog) << "seed " << seed << " step " << step;
            }
        }
    }
}

}  // namespace
