// One level as the board plays it: the grid, its size, the values and the steps, with the two live
// numbers (carried value, steps left) the board counts.
#pragma once

#include <cstdint>
#include <vector>

#include "game2/GameTileType.h"

struct G2GameLevelUILayoutModel {
    // Row by row, index = row * columnCount + column; row 0 is the top row, column 0 the left one.
    std::vector<GameTileType> tiles;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    int32_t startValue = 0;
    int32_t endValue = 0;
    int32_t currentValue = 0;
    int32_t maxStepCount = 0;
    int32_t currentStepCount = 0;

    // The kind at a cell, or None outside the grid or past the parsed tiles.
    GameTileType tileAt(int row, int column) const;
    // Whether the parsed tiles fill the grid, so a board can be laid out from them.
    bool isComplete() const;
};
