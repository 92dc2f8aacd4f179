// The rules of the 10 x 10 star board on a plain grid of colours: the group search, the closing-up after
// a pop, the end-of-play test, the bonus clearing order, the colour codes and the saved-board string.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/StarType.h"

class StarBoardRules {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;
    static constexpr int kCells = kRows * kColumns;

    // A cell of the board: the row counted from the bottom row 0, the column from the left column 0.
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell& other) const { return row == other.row && column == other.column; }
    };

    // A star that changes cell when the board closes up.
    struct Move {
        Cell from;
        Cell to;
    };

    // An empty board.
    StarBoardRules() = default;
    // The colours of the cells row by row from the bottom, each row from the left, as parseSavedString()
    // gives them; cells past the end of the list stay empty, colours past the hundredth are ignored.
    explicit StarBoardRules(const std::vector<StarType>& cells);

    // The colour at that cell; None for empty cells and cells outside the board.
    StarType at(int row, int column) const;
    // Cells outside the board are left alone.
    void set(int row, int column, StarType colour);

    // The breadth-first flood fill: takes the queued cells from the last to the first, looks at their
    // neighbours left, up, right, down, and appends every cell of that colour not yet in the group to the
    // group and to the queue, pass after pass until the queue is empty.
    void searchGroup(std::vector<Cell>& queue, StarType colour, std::vector<Cell>& group) const;
    // Packs every column down from row 0 and the non-empty columns left from column 0; order within a
    // column and between columns is kept. Returns the stars that changed cell, in column order.
    std::vector<Move> closeUp();
    // True when no two touching stars (not diagonally) share a colour; an empty board is over.
    bool isGameOver() const;
    // The star the bonus clears next: the top row first, each row from the left. None on an empty board.
    std::optional<Cell> nextBonusCell() const;
    // 100 codes separated by ";", row by row from the bottom, each row from the left; "0" for empty cells.
    std::string toSavedString() const;

    // The colours of the 100 cells in the same order. Missing fields, extra fields and fields that are
    // not a colour code leave their cells empty.
    static std::vector<StarType> parseSavedString(const std::string& text);
    // Exactly 100 one-character fields, each a colour code or "0", joined by 99 ";" and nothing else: a
    // board as the game writes it, empty ones included. Anything else is a damaged value.
    static bool isSavedString(const std::string& text);
    // "0".."5" to a colour; anything else is None.
    static StarType colourOfCode(const std::string& code);
    // A colour to its code; values outside the enumeration give "0".
    static std::string codeOfColour(StarType colour);

private:
    static bool onBoard(int row, int column);

    std::array<StarType, kCells> cells{};
};
