// Reads the 2048 screen out of a headless dump: the board's values, the score texts, the buttons, and
// the swipes and taps that drive it.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "Scenario.h"

namespace g3test {

using Board = std::array<std::array<unsigned int, 4>, 4>;  // [row][column], row 0 at the top

// The board layout of a window, from the screen's design numbers.
struct Layout {
    explicit Layout(float width = 480, float height = 800);
    float scale, margin, bottom, gap, tile;
    // Centre and bottom-left corner of cell [row][column].
    std::pair<float, float> centre(int row, int column) const;
    std::pair<float, float> corner(int row, int column) const;
    // A point in the middle of the board.
    std::pair<float, float> middle() const;
};

// The tiles of the 2048 screen in a dump, each put in the cell whose centre it stands on.
Board boardOf(const scenario::json& dump, const Layout& layout = Layout());
int tileCount(const Board& board);
// Full and without two equal neighbours.
bool isFinished(const Board& board);
std::string showBoard(const Board& board);

// The number shown under the score box ("scorebg.png" on the left) or the best box (on the right).
std::string scoreText(const scenario::json& dump);
std::string bestScoreText(const scenario::json& dump);

// A script line that swipes by (dx, dy) over a few frames, from a point or from the middle of the board.
std::string swipeLine(float dx, float dy, std::pair<float, float> from);
std::string swipeLine(float dx, float dy);
std::string tapLine(const scenario::json& node);

// Store values as the dump gives them (text), or empty when absent.
std::string storeValue(const scenario::json& dump, const std::string& key);
// How many host requests of a type the dump lists.
int requestCount(const scenario::json& dump, const std::string& type);

}  // namespace g3test
