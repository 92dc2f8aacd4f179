// What a node means to a player who does not see it: a button, a board (a grid of cells), a board's cell or
// an overlay, with a name in the program's language. The collector lists what a player can reach now, in
// reading order, with boxes in the coordinates a touch is given in, so a tap at a box's centre presses its
// node. Nothing here runs in the frame: the list is made only when it is asked for.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Scene;

enum class SemanticRole {
    Button,
    Grid,    // a board: its cells follow it in the list
    Cell,    // a board's cell: row 0 at the top, column 0 at the left
    Dialog,  // an overlay: while one is shown, only what lies in it is listed
};

// "button", "grid", "cell", "dialog".
const char* semanticRoleName(SemanticRole role);

// One cell of a grid whose cells are not nodes of their own (a board of pictures that move, with empty
// places between them): what it shows now, where it is in the grid node's own space.
struct SemanticCell {
    std::string name;
    int row = 0;
    int column = 0;
    Rect box;
};

struct Semantics {
    SemanticRole role = SemanticRole::Button;
    // Empty on a button: the text of the node when it is a label, else of the first label drawn in it.
    std::string name;
    // A cell's place in its grid; a grid's number of rows and columns. -1 where it means nothing.
    int row = -1;
    int column = -1;
    // A greyed button: listed, but pressing it does nothing.
    bool disabled = false;
    // The box in the node's own space; without area, the node's content rectangle.
    Rect box;
    // A grid's cells as they are now, asked only when the list is made.
    std::function<std::vector<SemanticCell>()> cells;
    // Run when the list is made, before the node's children are read: it may set the semantics of the
    // node's descendants (an overlay naming the buttons it shows now), never the node's own.
    std::function<void()> refresh;
    // A board whose focused cell the arrow keys move between (a board whose arrows are its swipes leaves
    // them so).
    bool arrowsBetweenCells = false;
};

// A node's semantics and the ids given with them (Node keeps one while semantics are set).
struct SemanticSlot {
    Semantics semantics;
    int id = 0;
    // The ids of a grid's cells by row and column, given at their first listing.
    std::map<std::pair<int, int>, int> cellIds;
};

// The next serial for an item id; ids start at 1 and are never given twice in a run.
int nextSemanticId();

struct SemanticItem {
    int id = 0;
    SemanticRole role = SemanticRole::Button;
    std::string name;
    Rect box;  // in touch coordinates (the window's pixels, y upwards), inside the window
    int row = -1;
    int column = -1;
    int grid = 0;  // a cell's grid id; 0 for every other item
    bool disabled = false;
    bool arrowsBetweenCells = false;  // a grid's, as its semantics say

    bool operator==(const SemanticItem& other) const;
    bool operator!=(const SemanticItem& other) const { return !(*this == other); }
};

// What a player can reach on scene now, in reading order: only nodes drawn (the visible chain; a node of
// opacity 0 is not listed itself, though its children may be), only those in the last shown dialog while
// one is (what lies beneath it, or is drawn over it from outside, takes no touch then), with a box inside
// the window of the given size. A dialog comes first, a grid's cells
// right after the grid, row by row.
std::vector<SemanticItem> collectSemantics(Node* scene, const Size& window);

// The list of the running scene (empty while a scene change runs) and a version that grows whenever the
// list differs from the one made at the previous call, and only then.
struct SemanticsSnapshot {
    int version = 0;
    std::vector<SemanticItem> items;
};
SemanticsSnapshot semanticsNow();

// Polite announcements, in the program's language (the caller's text, as shown on screen). Only the last
// kAnnouncementsKept wait: a run that never asks for them keeps no more.
constexpr size_t kAnnouncementsKept = 32;
void announce(const std::string& text);
bool hasAnnouncements();
// What was announced since the last call, oldest first; each is handed over once.
std::vector<std::string> takeAnnouncements();

// Forgets the version's last list and the waiting announcements (between test cases).
void resetSemanticsState();

}  // namespace engine
