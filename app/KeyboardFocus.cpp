// Tab and Shift+Tab step through the stops (buttons and boards) in reading order, wrapping; a board is one
// stop whose cells the arrows move between when the board asks for it, and whose arrows are the swipes
// they always were otherwise; Enter and Space tap the focused box's centre.
#include "app/KeyboardFocus.h"

#include <algorithm>
#include <cstdlib>

#include "app/ArrowKeySwipe.h"

namespace {

using engine::KeyCode;
using engine::SemanticItem;
using engine::SemanticRole;
using Items = KeyboardFocus::Items;

constexpr size_t kNone = static_cast<size_t>(-1);

size_t indexOf(const Items& items, int id) {
    if (id == 0) return kNone;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == id) return i;
    }
    return kNone;
}

bool isStop(const SemanticItem& item) {
    return item.role == SemanticRole::Button || item.role == SemanticRole::Grid;
}

bool isFocusable(const SemanticItem& item) { return item.role != SemanticRole::Dialog; }

// A board whose arrows move between its cells (otherwise they are the screen's swipes).
bool movesBetweenCells(const Items& items, int gridId) {
    const size_t grid = indexOf(items, gridId);
    return grid != kNone && items[grid].arrowsBetweenCells;
}

// The first button from `from` on that is not greyed; else the first thing that takes the focus at all.
int firstButton(const Items& items, size_t from) {
    for (size_t i = from; i < items.size(); ++i) {
        if (items[i].role == SemanticRole::Button && !items[i].disabled) return items[i].id;
    }
    for (size_t i = from; i < items.size(); ++i) {
        if (isFocusable(items[i])) return items[i].id;
    }
    return 0;
}

// Where the focus goes when the item it was on (at `gone` in `before`) is no longer in `now`: a board's
// cell to the cell now in its place, anything else to the nearest item after it that is still there,
// else the nearest before it, else the first button.
int neighbour(const Items& before, size_t gone, const Items& now) {
    const SemanticItem& was = before[gone];
    if (was.role == SemanticRole::Cell) {
        for (const SemanticItem& item : now) {
            if (item.role == SemanticRole::Cell && item.grid == was.grid && item.row == was.row &&
                item.column == was.column)
                return item.id;
        }
    }
    for (size_t i = gone + 1; i < before.size(); ++i) {
        if (isFocusable(before[i]) && indexOf(now, before[i].id) != kNone) return before[i].id;
    }
    for (size_t i = gone; i-- > 0;) {
        if (isFocusable(before[i]) && indexOf(now, before[i].id) != kNone) return before[i].id;
    }
    return firstButton(now, 0);
}

engine::Point2D centreOf(const SemanticItem& item) {
    return engine::Point2D(item.box.getMidX(), item.box.getMidY());
}

bool isArrow(KeyCode key) {
    return key == KeyCode::KEY_LEFT_ARROW || key == KeyCode::KEY_RIGHT_ARROW ||
           key == KeyCode::KEY_UP_ARROW || key == KeyCode::KEY_DOWN_ARROW;
}

// What a key did before there was a focus: an arrow is a swipe across the middle of the window, any
// other key goes to the screens' listeners.
KeyboardFocus::Press unfocused(KeyCode key, const engine::Size& window) {
    KeyboardFocus::Press press;
    if (ArrowKeySwipe::ends(key, window, press.from, press.to))
        press.kind = KeyboardFocus::Press::Kind::Swipe;
    return press;
}

}  // namespace

KeyboardFocus::Press KeyboardFocus::press(KeyCode key, const Items& items, const engine::Size& window) {
    const bool tab = key == KeyCode::KEY_TAB || key == KeyCode::KEY_SHIFT_TAB;
    if (!taken_ && !tab) return unfocused(key, window);
    const bool first = !taken_;
    taken_ = true;
    follow(items);
    // The first Tab lands on the first stop, the first Shift+Tab on the last.
    if (first) focusedId_ = 0;
    Press none;
    none.kind = Press::Kind::None;
    const size_t at = indexOf(items, focusedId_);
    if (tab) {
        moveBetweenStops(items, key == KeyCode::KEY_TAB ? 1 : -1);
        return none;
    }
    if (at == kNone) return unfocused(key, window);
    const SemanticItem& current = items[at];
    if (key == KeyCode::KEY_ENTER || key == KeyCode::KEY_SPACE) {
        // A board that is one stop as a whole takes its moves from the arrows; a tap on it means nothing.
        if (current.role == SemanticRole::Grid) return none;
        Press tap;
        tap.kind = Press::Kind::Tap;
        tap.from = centreOf(current);
        return tap;
    }
    if (!isArrow(key)) return unfocused(key, window);
    const int across = key == KeyCode::KEY_LEFT_ARROW ? -1 : key == KeyCode::KEY_RIGHT_ARROW ? 1 : 0;
    const int down = key == KeyCode::KEY_UP_ARROW ? -1 : key == KeyCode::KEY_DOWN_ARROW ? 1 : 0;
    if (current.role == SemanticRole::Cell && movesBetweenCells(items, current.grid)) {
        moveInGrid(items, current, down, across);
        return none;
    }
    // A screen with a board played by swipes keeps the arrows as its swipes; elsewhere they move the focus
    // as Tab and Shift+Tab do.
    for (const SemanticItem& item : items) {
        if (item.role == SemanticRole::Grid && !item.arrowsBetweenCells) return unfocused(key, window);
    }
    if (current.role == SemanticRole::Cell) return unfocused(key, window);
    moveBetweenStops(items, across + down > 0 ? 1 : -1);
    return none;
}

bool KeyboardFocus::focus(int id, const Items& items) {
    taken_ = true;
    follow(items);
    if (indexOf(items, id) == kNone || !isFocusable(items[indexOf(items, id)])) return false;
    setFocus(items, id);
    return true;
}

bool KeyboardFocus::activate(int id, const Items& items, engine::Point2D& at) {
    if (!focus(id, items)) return false;
    at = centreOf(items[indexOf(items, id)]);
    return true;
}

int KeyboardFocus::focused(const Items& items) {
    const SemanticItem* item = focusedItem(items);
    return item != nullptr ? item->id : 0;
}

const engine::SemanticItem* KeyboardFocus::focusedItem(const Items& items) {
    if (!taken_) return nullptr;
    follow(items);
    const size_t at = indexOf(items, focusedId_);
    return at != kNone ? &items[at] : nullptr;
}

void KeyboardFocus::reset() { *this = KeyboardFocus(); }

void KeyboardFocus::follow(const Items& items) {
    // While scenes change nothing is listed: the focus waits for what comes.
    if (items.empty()) return;
    size_t dialog = kNone;
    for (size_t i = 0; i < items.size() && dialog == kNone; ++i) {
        if (items[i].role == SemanticRole::Dialog) dialog = i;
    }
    bool stacked = false;
    for (const auto& shown : returns_)
        stacked = stacked || (dialog != kNone && shown.first == items[dialog].id);
    if (dialog != kNone && !stacked && indexOf(known_, items[dialog].id) == kNone) {
        // A new overlay, over the screen or over another overlay (which the list no longer shows, as
        // nothing beneath the top one is listed): closing it comes back to where the focus was.
        returns_.emplace_back(items[dialog].id, focusedId_);
        setFocus(items, firstButton(items, dialog + 1));
        known_ = items;
        return;
    }
    bool closed = false;
    while (!returns_.empty() && indexOf(items, returns_.back().first) == kNone) {
        focusedId_ = returns_.back().second;
        returns_.pop_back();
        closed = true;
    }
    bool shared = false;
    for (const SemanticItem& item : items) shared = shared || indexOf(known_, item.id) != kNone;
    if (!shared && !closed) {
        returns_.clear();
        setFocus(items, firstButton(items, 0));
    } else if (indexOf(items, focusedId_) == kNone) {
        const size_t gone = indexOf(known_, focusedId_);
        setFocus(items, gone != kNone ? neighbour(known_, gone, items) : firstButton(items, 0));
    }
    known_ = items;
}

void KeyboardFocus::enter(const Items& items, size_t stop) {
    const SemanticItem& item = items[stop];
    if (item.role != SemanticRole::Grid || !item.arrowsBetweenCells) {
        setFocus(items, item.id);
        return;
    }
    auto last = lastCell_.find(item.id);
    if (last != lastCell_.end() && indexOf(items, last->second) != kNone) {
        setFocus(items, last->second);
        return;
    }
    // The collector lists a board's cells right after it, row by row.
    const bool hasCells = stop + 1 < items.size() && items[stop + 1].role == SemanticRole::Cell &&
                          items[stop + 1].grid == item.id;
    setFocus(items, hasCells ? items[stop + 1].id : item.id);
}

void KeyboardFocus::moveBetweenStops(const Items& items, int step) {
    std::vector<size_t> stops;
    for (size_t i = 0; i < items.size(); ++i) {
        if (isStop(items[i])) stops.push_back(i);
    }
    if (stops.empty()) return;
    size_t at = indexOf(items, focusedId_);
    if (at != kNone && items[at].role == SemanticRole::Cell) at = indexOf(items, items[at].grid);
    size_t position = stops.size();
    for (size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] == at) position = i;
    }
    const int count = static_cast<int>(stops.size());
    int next;
    if (position == stops.size())
        next = step > 0 ? 0 : count - 1;
    else
        next = ((static_cast<int>(position) + step) % count + count) % count;
    enter(items, stops[static_cast<size_t>(next)]);
}

void KeyboardFocus::moveInGrid(const Items& items, const SemanticItem& cell, int rows, int columns) {
    // Past a place without a cell to the next one in that direction; at the edge the focus stays.
    int furthest = 0;
    for (const SemanticItem& item : items) {
        if (item.role == SemanticRole::Cell && item.grid == cell.grid)
            furthest = std::max(furthest,
                                std::max(std::abs(item.row - cell.row), std::abs(item.column - cell.column)));
    }
    for (int distance = 1; distance <= furthest; ++distance) {
        for (const SemanticItem& item : items) {
            if (item.role == SemanticRole::Cell && item.grid == cell.grid &&
                item.row == cell.row + rows * distance && item.column == cell.column + columns * distance) {
                setFocus(items, item.id);
                return;
            }
        }
    }
}

void KeyboardFocus::setFocus(const Items& items, int id) {
    focusedId_ = id;
    const size_t at = indexOf(items, id);
    if (at != kNone && items[at].role == SemanticRole::Cell) lastCell_[items[at].grid] = id;
}
