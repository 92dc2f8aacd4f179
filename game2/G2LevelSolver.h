// Finds the shortest winning walk of a number-path level by a breadth-first search over (cell, value)
// with the steps left, under the board's rules and the game's own arithmetic.
#pragma once

#include <string>
#include <vector>

#include "game2/G2GameLevelUILayoutModel.h"

class G2LevelSolver {
public:
    // The player types 0 to 99 on the keypad of an n-tile.
    static constexpr int kMaxNValue = 99;
    static constexpr int kNoNValue = -1;

    struct Move {
        // 'R' column + 1, 'L' column - 1, 'D' the row below on screen, 'U' the row above.
        char direction;
        // The n typed on the n-tile this move enters, or kNoNValue.
        int nValue;
    };

    struct Result {
        bool solved = false;
        std::vector<Move> moves;
    };

    static Result solve(const G2GameLevelUILayoutModel& level);
    // "R D D R=5": one token per move, with the typed n after an equals sign.
    static std::string describe(const std::vector<Move>& moves);
    // Where the move leads from (row, column).
    static void step(char direction, int& row, int& column);
};
