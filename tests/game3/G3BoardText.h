// Boards of the 2048 model as text: sixteen cells separated by white space, top row first, "." for empty.
#pragma once

#include <string>

#include "G3BoardValues.h"
#include "engine/core/Geometry.h"

class G3Map2048;

namespace g3test {

// Puts the tiles of the text on an empty map, each with its sprite, as spawns do.
void loadBoard(G3Map2048& map, const std::string& text);
// The map's values in the same form, one row per line.
std::string showBoard(const G3Map2048& map);
// The centre the tests give cell [row][column], on a board of 100-pixel cells with 10-pixel gaps.
engine::Point2D cellCentre(int row, int column);

}  // namespace g3test
