// The collector walks the scene as drawing does and keeps what a player can reach; the version compares
// each list with the last one.
#include "engine/nodes/Semantics.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {

// Turns the node tree into a flat list of what a player can reach, and numbers each change of that
// list. semanticsNow asks for the running scene's items; a Collector walks the tree depth-first,
// filling a working list, then regroups it into reading order. The result is compared with the
// list kept from the previous call, and the version grows when they differ. Node ids live in the
// nodes' slots and cell ids in their grid's slot, so an unchanged scene yields equal lists.
// Announcements are a separate bounded queue that shares only the reset.
int lastSemanticId = 0;
std::deque<std::string> announcements;
bool versionStarted = false;
int lastVersion = 0;
std::vector<SemanticItem> lastItems;

// The part of box inside the window, out to whole pixels; without area when none is.
Rect clipToWindow(const Rect& box, const Size& window) {
    // Edges round outwards, then clamp: x from 10.4 to 20.2 becomes 10 to 21, width 11, and a left
    // edge of -5.5 becomes 0. A box wholly outside ends with right <= left or top <= bottom and
    // returns the empty Rect.
    const float left = std::max(std::floor(box.getMinX()), 0.0f);
    const float bottom = std::max(std::floor(box.getMinY()), 0.0f);
    const float right = std::min(std::ceil(box.getMaxX()), window.width);
    const float top = std::min(std::ceil(box.getMaxY()), window.height);
    if (right <= left || top <= bottom) return Rect();
    return Rect(left, bottom, right - left, top - bottom);
}

bool hasArea(const Rect& box) { return box.size.width > 0 && box.size.height > 0; }

// The text of the first label drawn in node (itself included) whose chain is visible; empty when none.
std::string firstLabelText(Node* node) {
    if (!node->isVisible()) return "";
    if (auto* label = dynamic_cast<Label*>(node)) {
        // A label with empty text does not end the search; its children are still tried.
        if (!label->getString().empty()) return label->getString();
    }
    for (Node* child : node->getChildren()) {
        std::string text = firstLabelText(child);
        if (!text.empty()) return text;
    }
    return "";
}

// An item found by the walk, before it is put in reading order.
struct Found {
    SemanticItem item;
    std::vector<SemanticItem> cells;  // a grid's
};

// Serves one listing: walk() fills found_, then inReadingOrder() moves the entries out of it, so a
// second call on the same collector would not give the list again.
class Collector {
public:
    explicit Collector(const Size& window) : window_(window) {}

    void walk(Node* node, const AffineTransform& parentToWorld, int gridId) {
        // A hidden node ends the walk for its whole subtree, and its refresh does not run either.
        if (!node->isVisible()) return;
        const AffineTransform toWorld = parentToWorld.concat(node->getNodeToParentTransform());
        SemanticSlot* slot = node->getSemanticSlot();
        int innerGrid = gridId;
        bool dialog = false;
        if (slot != nullptr && slot->semantics.refresh) {
            // The copy keeps the callable alive while it runs, even if the stored one is replaced
            // meanwhile. toWorld is already computed, so a refresh that moved this node itself
            // would show only in the next listing.
            const std::function<void()> refresh = slot->semantics.refresh;
            refresh();
        }
        if (slot != nullptr) {
            const Semantics& meaning = slot->semantics;
            // A shown overlay holds the player: what was drawn before it lies beneath it, and what is
            // drawn after it outside it takes no touch while it is there.
            dialog = meaning.role == SemanticRole::Dialog;
            if (dialog) {
                found_.clear();
                // Reopens the list after an earlier dialog sealed it. With two sibling dialogs,
                // only the second and its contents remain. This happens before the box and opacity
                // checks, so a dialog that is not listed itself still hides what came before.
                sealed_ = false;
            }
            const Rect local = hasArea(meaning.box)
                                   ? meaning.box
                                   : Rect(0, 0, node->getContentSize().width, node->getContentSize().height);
            const Rect box = clipToWindow(toWorld.apply(local), window_);
            if (meaning.role == SemanticRole::Grid) innerGrid = slot->id;
            // Passes gridId rather than innerGrid, because a grid does not belong to itself;
            // innerGrid is for its descendants. A node that fails the test is skipped alone and
            // its children are still walked.
            if (hasArea(box) && node->getOpacity() > 0) add(node, *slot, box, toWorld, gridId);
        }
        for (Node* child : node->getChildren()) walk(child, toWorld, innerGrid);
        // Set only after the children, or the dialog's own contents would be refused by add().
        if (dialog) sealed_ = true;
    }

    std::vector<SemanticItem> inReadingOrder() {
        // Cells that are nodes join their grid; those whose grid was not listed are dropped with it.
        for (const Found& found : found_) {
            // A cell with no grid above it carries grid 0. Ids start at 1, so no owner matches and
            // it is left out below.
            if (found.item.role != SemanticRole::Cell) continue;
            for (Found& owner : found_) {
                if (owner.item.role == SemanticRole::Grid && owner.item.id == found.item.grid) {
                    owner.cells.push_back(found.item);
                    break;
                }
            }
        }
        std::vector<Found> top;
        for (Found& found : found_) {
            if (found.item.role != SemanticRole::Cell) top.push_back(std::move(found));
        }
        orderLines(top);
        std::vector<SemanticItem> items;
        for (Found& found : top) {
            items.push_back(found.item);
            // Sorted by row, then column: row 0, column 2 comes before row 1, column 0. Being
            // stable, it keeps cells supplied by the callback ahead of node cells at the same
            // place.
            std::stable_sort(found.cells.begin(), found.cells.end(),
                             [](const SemanticItem& a, const SemanticItem& b) {
                                 return a.row != b.row ? a.row < b.row : a.column < b.column;
                             });
            items.insert(items.end(), found.cells.begin(), found.cells.end());
        }
        return items;
    }

private:
    void add(Node* node, SemanticSlot& slot, const Rect& box, const AffineTransform& toWorld, int gridId) {
        if (sealed_) return;
        const Semantics& meaning = slot.semantics;
        Found found;
        SemanticItem& item = found.item;
        item.id = slot.id;
        item.role = meaning.role;
        item.name = meaning.name;
        if (item.name.empty() && meaning.role == SemanticRole::Button) item.name = firstLabelText(node);
        item.box = box;
        item.row = meaning.row;
        item.column = meaning.column;
        item.grid = meaning.role == SemanticRole::Cell ? gridId : 0;
        item.disabled = meaning.disabled;
        item.arrowsBetweenCells = meaning.role == SemanticRole::Grid && meaning.arrowsBetweenCells;
        if (meaning.role == SemanticRole::Grid && meaning.cells) {
            for (const SemanticCell& cell : meaning.cells()) {
                const Rect cellBox = clipToWindow(toWorld.apply(cell.box), window_);
                if (!hasArea(cellBox)) continue;
                // The map creates a 0 entry on first access, which means no id yet. Later listings
                // find the same id by row and column, so a cell keeps it when its picture or box
                // changes. A cell outside the window gets no id until it is first seen.
                int& cellId = slot.cellIds[{cell.row, cell.column}];
                if (cellId == 0) cellId = nextSemanticId();
                SemanticItem listed;
                listed.id = cellId;
                listed.role = SemanticRole::Cell;
                listed.name = cell.name;
                listed.box = cellBox;
                listed.row = cell.row;
                listed.column = cell.column;
                listed.grid = slot.id;
                found.cells.push_back(std::move(listed));
            }
        }
        found_.push_back(std::move(found));
    }

    // Top to bottom in lines, left to right in a line; a shown dialog first. An item starts a new line
    // unless its top is above the middle of the line's first item.
    static void orderLines(std::vector<Found>& items) {
        // y grows upwards, so the higher top edge sorts first. The line grouping below relies on
        // this order, since it only looks at neighbouring items.
        std::stable_sort(items.begin(), items.end(), [](const Found& a, const Found& b) {
            const bool aDialog = a.item.role == SemanticRole::Dialog;
            const bool bDialog = b.item.role == SemanticRole::Dialog;
            if (aDialog != bDialog) return aDialog;
            return a.item.box.getMaxY() > b.item.box.getMaxY();
        });
        size_t start = 0;
        while (start < items.size()) {
            size_t end = start + 1;
            const bool dialog = items[start].item.role == SemanticRole::Dialog;
            // The middle stays that of the line's first item, so a line cannot creep downwards as
            // it grows. With a first box from 60 to 100 the middle is 80: a top of 90 joins, a top
            // of exactly 80 starts the next line. A dialog forms a line alone.
            const float middle = items[start].item.box.getMidY();
            while (!dialog && end < items.size() && items[end].item.role != SemanticRole::Dialog &&
                   items[end].item.box.getMaxY() > middle)
                ++end;
            std::stable_sort(
                items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end),
                [](const Found& a, const Found& b) { return a.item.box.getMinX() < b.item.box.getMinX(); });
            start = end;
        }
    }

    Size window_;
    std::vector<Found> found_;
    // A dialog has been walked: nothing outside it is listed.
    bool sealed_ = false;
};

}  // namespace

const char* semanticRoleName(SemanticRole role) {
    // Without a default case, a compiler that checks enum switches can point out a role added
    // without a name. The final return covers values outside the enumerators.
    switch (role) {
        case SemanticRole::Button:
            return "button";
        case SemanticRole::Grid:
            return "grid";
        case SemanticRole::Cell:
            return "cell";
        case SemanticRole::Dialog:
            return "dialog";
    }
    return "button";
}

int nextSemanticId() { return ++lastSemanticId; }

bool SemanticItem::operator==(const SemanticItem& other) const {
    // Compares every field, and a new field must be added here or its changes will not raise the
    // version. Boxes match exactly; as they were rounded outwards, a left edge moving from 10.2 to
    // 10.7 still counts as equal.
    return id == other.id && role == other.role && name == other.name && box.origin.x == other.box.origin.x &&
           box.origin.y == other.box.origin.y && box.size.width == other.box.size.width &&
           box.size.height == other.box.size.height && row == other.row && column == other.column &&
           grid == other.grid && disabled == other.disabled && arrowsBetweenCells == other.arrowsBetweenCells;
}

std::vector<SemanticItem> collectSemantics(Node* scene, const Size& window) {
    if (scene == nullptr) return {};
    Collector collector(window);
    collector.walk(scene, AffineTransform::identity(), 0);
    return collector.inReadingOrder();
}

SemanticsSnapshot semanticsNow() {
    Director* director = Director::getInstance();
    SemanticsSnapshot snapshot;
    if (!director->isSceneChangePending())
        snapshot.items = collectSemantics(director->getRunningScene(), director->getWinSize());
    // The flag makes the first call count even when the list is empty. Lists A, A, B give versions
    // 1, 1, 2; a scene change empties the list, which raises the version if the previous one had
    // items.
    if (!versionStarted || snapshot.items != lastItems) {
        versionStarted = true;
        ++lastVersion;
        lastItems = snapshot.items;
    }
    snapshot.version = lastVersion;
    return snapshot;
}

void announce(const std::string& text) {
    if (text.empty()) return;
    // Added before trimming, so the newest text is kept: the 33rd waiting announcement pushes out
    // the oldest.
    announcements.push_back(text);
    while (announcements.size() > kAnnouncementsKept) announcements.pop_front();
}

bool hasAnnouncements() { return !announcements.empty(); }

std::vector<std::string> takeAnnouncements() {
    std::vector<std::string> taken(announcements.begin(), announcements.end());
    announcements.clear();
    return taken;
}

// lastVersion and lastSemanticId keep counting, so the next snapshot gets a higher version than
// any before and new ids do not repeat old ones.
void resetSemanticsState() {
    announcements.clear();
    lastItems.clear();
    versionStarted = false;
}

}  // namespace engine
