// The 2048 rules on a plain 4 x 4 grid of tile values: the slides and merges of the four moves, in the
// order they happen, the score, the end test and the packed 64-bit form of the board.
#pragma once

#include <cstdint>
#include <vector>

// The direction of a move.
enum class CONTROL { Up = 1, Down = 2, Left = 3, Right = 4 };

class G3BoardRules {
public:
    static constexpr int kSide = 4;
    static constexpr int kCells = kSide * kSide;
    // Two tiles of this value never merge.
    static constexpr unsigned int kLargestValue = 2048;

    // One step of a move. A slide takes the tile at `from` one cell on to the empty cell `to`; a merge
    // takes the tile at `from` into the equal one at `to`, which becomes `value`.
    struct Change {
        enum class Kind { Slide, Merge };
        Kind kind = Kind::Slide;
        int fromRow = 0;
        int fromColumn = 0;
        int toRow = 0;
        int toColumn = 0;
        unsigned int value = 0;
    };

    // [row][column]; row 0 is the top row on screen, column 0 the left column. 0 is an empty cell.
    unsigned int valueAt(int row, int column) const { return values[row][column]; }
    void setValue(int row, int column, unsigned int value) { values[row][column] = value; }

    // Slides every tile as far as it goes towards the side of the direction, one cell per change.
    std::vector<Change> slide(CONTROL direction);
    // Merges the equal neighbours of every line from that side on, each merge followed by the slides
    // that close the gap it leaves; the merged values are added to the score.
    std::vector<Change> merge(CONTROL direction);
    // A whole move of the player: the slide, then the merge.
    std::vector<Change> move(CONTROL direction);

    // No empty cell and no two equal neighbours.
    bool isGameOver() const;
    int getBlankNum() const;
    int getScore() const { return score; }
    // Four bits per cell, cell k (row-major) at bits 4k..4k+3, holding the value's power of two (0 empty).
    uint64_t packed() const;

private:
    // A direction seen from the side the tiles move to: cell i of line n, counted from that side.
    struct Axis {
        bool alongColumns;  // up and down walk the columns, left and right the rows
        bool fromFar;       // down and right count from row or column 3
    };
    static Axis axisOf(CONTROL direction);
    static void locate(const Axis& axis, int line, int index, int& row, int& column);
    void slideAlong(const Axis& axis, std::vector<Change>& changes);

    unsigned int values[kSide][kSide] = {};
    int score = 0;
};
