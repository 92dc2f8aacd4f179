// The rules of the 10 x 10 star board on plain models: the group search, the closing-up after a pop,
// the end-of-play test, the bonus clearing order and the saved-board string.
#pragma once

#include <string>
#include <vector>

#include "glimmo/StarModel.h"

class StarBoardRules {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;
    static constexpr int kCells = kRows * kColumns;

    // The star at that cell, or none (also for cells outside the board).
    static StarModel* starAt(const std::vector<StarModel*>& stars, int row, int column);
    // The breadth-first flood fill: takes the queued stars from the last to the first, looks at their
    // neighbours left, up, right, down, and appends every same-coloured star not yet in the group to the
    // group and to the queue, pass after pass until the queue is empty.
    static void searchGroup(const std::vector<StarModel*>& stars, std::vector<StarModel*>& queue,
                            StarType colour, std::vector<StarModel*>& group);
    // Packs every column down from row 0 and the non-empty columns left from column 0, renumbering the
    // models in place; order within a column and between columns is kept.
    static void closeUp(const std::vector<StarModel*>& stars);
    // True when no two touching stars (not diagonally) share a colour; an empty board is over.
    static bool isGameOver(const std::vector<StarModel*>& stars);
    // The star the bonus clears next: the top row first, each row from the left. None on an empty board.
    static StarModel* nextBonusStar(const std::vector<StarModel*>& stars);
    // 100 codes separated by ";", row by row from the bottom, each row from the left; "0" for empty cells.
    static std::string toSavedString(const std::vector<StarModel*>& stars);
    // The colours of the 100 cells in the same order. Missing fields, extra fields and fields that are
    // not a colour code leave their cells empty.
    static std::vector<StarType> parseSavedString(const std::string& text);
    // Exactly 100 fields, each a colour code or "0": a board as the game writes it, empty ones included.
    static bool isSavedString(const std::string& text);
};
