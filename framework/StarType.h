// The colour of a star, shared by the star game and the framework that knows its pictures; the values
// are stored, so they never change.
#pragma once

#include <cstdint>

enum class StarType : int32_t {
    None = 0,
    Red = 1,
    Blue = 2,
    Yellow = 3,
    Green = 4,
    Purple = 5,
};
