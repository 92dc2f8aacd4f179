// The kinds of tile on the number-path grid, as plain integers.
#pragma once

#include <cstdint>

enum class GameTileType : int32_t {
    None = 0,
    MultiplyTwo = 1,
    MultiplyN = 2,
    DivideTwo = 3,
    SquareRoot = 4,
    AddTwo = 5,
    SubtractTwo = 6,
    PowerN = 7,
    Square = 8,
    Start = 9,
    End = 10,
};
