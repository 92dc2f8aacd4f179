// The one keyboard focus of every runner: which button, board or board cell the keys act on, kept in step
// with what a player can reach now (the semantics list), and what each key stands for: the focus moved,
// a tap at the focused box's centre, an arrow's swipe, or the key itself for the screens' own listeners.
// Until Tab (or the page) first takes the focus, every key does what it did before there was a focus.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Semantics.h"

class KeyboardFocus {
public:
    using Items = std::vector<engine::SemanticItem>;

    // What reaches the game for a key.
    struct Press {
        enum class Kind {
            None,   // only the focus moved
            Key,    // the key, to the screens' keyboard listeners
            Tap,    // a tap at `from`
            Swipe,  // a swipe from `from` to `to`
        };
        Kind kind = Kind::Key;
        engine::Point2D from;
        engine::Point2D to;
    };

    // A key pressed now, items what a player can reach now on a window of that size.
    Press press(engine::KeyCode key, const Items& items, const engine::Size& window);
    // The page's own focus moved to id (a screen reader's): the focus is taken and follows it when id is
    // listed; false (nothing changes) otherwise.
    bool focus(int id, const Items& items);
    // A click or a screen reader's activation of id: focus on it and a tap at its centre (at); false
    // when id is not listed, and nothing happens.
    bool activate(int id, const Items& items, engine::Point2D& at);
    // The focused item's id after following items, or 0 (focus not taken, or nothing to focus).
    int focused(const Items& items);
    // The focused item itself after following items, or none.
    const engine::SemanticItem* focusedItem(const Items& items);
    // Whether a key or the page has taken the focus: only then does it show or act.
    bool isTaken() const { return taken_; }
    // Forgets everything, as before the first Tab.
    void reset();

private:
    // Keeps the focus on what is there: to the first button of a new screen or of an overlay just
    // shown, back to where it was when an overlay closes, to a neighbour when its item goes away.
    void follow(const Items& items);
    // Focus on the stop at index `stop` of items (a button, or a board: its remembered cell).
    void enter(const Items& items, size_t stop);
    void moveBetweenStops(const Items& items, int step);
    void moveInGrid(const Items& items, const engine::SemanticItem& cell, int rows, int columns);
    void setFocus(const Items& items, int id);

    bool taken_ = false;
    int focusedId_ = 0;
    // The last non-empty list followed.
    Items known_;
    // For every overlay shown over another screen: its id, and the focus to go back to when it closes.
    std::vector<std::pair<int, int>> returns_;
    // The cell each board had the focus on last.
    std::map<int, int> lastCell_;
};
