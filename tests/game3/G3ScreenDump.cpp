// Reading the 2048 screen out of headless dumps.
#include "G3ScreenDump.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace g3test {

using scenario::json;

// The fields build on one another, so their order matters. For 480 x 800 the scale is 1, the
// margin 16 and the bottom 96; the board is 448 wide, the gap 448 / 46 = 9.74 and a tile (448 - 5
// * 9.74) / 4 = 99.83.
Layout::Layout(float width, float height) {
    scale = (width / 480 + height / 800) / 2;
    margin = 16 * scale;
    bottom = 96 * scale;
    const float boardWidth = width - 2 * margin;
    gap = boardWidth / 46;
    // Four tiles in a line have five gaps: three between them and one at each end.
    tile = (boardWidth - 5 * gap) / 4;
}

std::pair<float, float> Layout::corner(int row, int column) const {
    // Rows count from the top while y grows upwards, so the row is turned round: row 3 becomes 0
    // and sits just above the bottom margin.
    const int fromBottom = 3 - row;
    return {(column + 1) * gap + margin + column * tile, (fromBottom + 1) * gap + bottom + fromBottom * tile};
}

std::pair<float, float> Layout::centre(int row, int column) const {
    const auto [x, y] = corner(row, column);
    return {x + tile / 2, y + tile / 2};
}

// Halfway between the centres of the bottom-left and top-right cells, which is where the four
// inner cells meet. In the default window this is (240, 320).
std::pair<float, float> Layout::middle() const {
    const auto [x0, y0] = centre(3, 0);
    const auto [x1, y1] = centre(0, 3);
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

namespace {

// Returns a reference into the dump, so the dump must outlive it.
const json& screenOf(const json& dump) {
    const json* screen = scenario::findFirstByClass(dump.at("scene"), "G3GameLayer");
    if (screen == nullptr) {
        throw std::runtime_error("no 2048 screen in the dump");
    }
    return *screen;
}

// The label standing right under a box, on the box's vertical axis.
std::string textUnderBox(const json& dump, bool rightBox) {
    const json& screen = screenOf(dump);
    std::vector<const json*> boxes;
    for (const json& child : screen.at("children")) {
        if (child.value("picture", "") == "scorebg.png") {
            boxes.push_back(&child);
        }
    }
    // Both boxes use the same picture and are told apart by position, so any other number of them
    // makes the choice below meaningless.
    if (boxes.size() != 2) {
        throw std::runtime_error("expected two score boxes");
    }
    const json* box = boxes[0];
    // Works for either order of the boxes in the dump. With x values 100 and 300 the comparison is
    // true, so boxes[1] is taken for the right box and boxes[0] stays for the left; with 300 and
    // 100 it is the other way round.
    if ((boxes[1]->at("x").get<float>() > boxes[0]->at("x").get<float>()) == rightBox) {
        box = boxes[1];
    }
    // The first matching label in child order wins. Lower on the screen means a smaller y, and the
    // x values may differ slightly from float rounding.
    for (const json& child : screen.at("children")) {
        if (child.value("class", "") == "Label" &&
            std::fabs(child.at("x").get<float>() - box->at("x").get<float>()) < 0.01f &&
            child.at("y").get<float>() < box->at("y").get<float>()) {
            return child.value("text", "");
        }
    }
    throw std::runtime_error("no text under the score box");
}

}  // namespace

Board boardOf(const json& dump, const Layout& layout) {
    Board board{};
    for (const json* tile : scenario::findByClass(screenOf(dump), "G3TileSprite")) {
        // Used as x, y, width and height, so half the size is added to get the tile's centre.
        const auto& bounds = tile->at("bounds");
        const float x = bounds[0].get<float>() + bounds[2].get<float>() / 2;
        const float y = bounds[1].get<float>() + bounds[3].get<float>() / 2;
        int bestRow = 0, bestColumn = 0;
        // Each tile goes to the nearest cell, so one that is still sliding is also given a cell.
        // Distance has no upper limit here.
        float bestDistance = std::numeric_limits<float>::max();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const auto [cx, cy] = layout.centre(row, column);
                const float distance = std::hypot(cx - x, cy - y);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestRow = row;
                    bestColumn = column;
                }
            }
        }
        // Zero marks an empty cell, so a value already present means that two tiles are nearest to
        // the same cell, as can happen during a merge.
        if (board[bestRow][bestColumn] != 0) {
            throw std::runtime_error("two tiles in one cell");
        }
        board[bestRow][bestColumn] = static_cast<unsigned int>(std::stoul(scenario::labelTextOf(*tile)));
    }
    return board;
}

int tileCount(const Board& board) {
    int count = 0;
    for (const auto& row : board) {
        for (unsigned int value : row) {
            count += value != 0 ? 1 : 0;
        }
    }
    return count;
}

bool isFinished(const Board& board) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const unsigned int value = board[row][column];
            // Looking only down and right is enough: each neighbouring pair is met once, from its
            // upper or left cell. The row and column limits keep the reads inside the board.
            if (value == 0 || (row < 3 && board[row + 1][column] == value) ||
                (column < 3 && board[row][column + 1] == value)) {
                return false;
            }
        }
    }
    return true;
}

// With one-character cells a row takes eight characters including the line end; movingDx() in the
// swipe clock test relies on that for its offsets.
std::string showBoard(const Board& board) {
    std::ostringstream out;
    for (const auto& row : board) {
        for (int column = 0; column < 4; ++column) {
            out << (row[column] == 0 ? std::string(".") : std::to_string(row[column]))
                << (column == 3 ? "\n" : " ");
        }
    }
    return out.str();
}

std::string scoreText(const json& dump) { return textUnderBox(dump, false); }
std::string bestScoreText(const json& dump) { return textUnderBox(dump, true); }

// Starts from the middle of a 480 x 800 window; for another size, pass the starting point to the
// other overload.
std::string swipeLine(float dx, float dy) { return swipeLine(dx, dy, Layout().middle()); }

std::string swipeLine(float dx, float dy, std::pair<float, float> from) {
    const auto [x, y] = from;
    std::ostringstream out;
    // Nine significant digits are enough to write a float without losing its value. From (240,
    // 320) with dx -150 and dy 0 the line is "swipe 240 320 90 320 0.05".
    out.precision(9);
    out << "swipe " << x << ' ' << y << ' ' << x + dx << ' ' << y + dy << " 0.05";
    return out.str();
}

std::string tapLine(const json& node) {
    const auto [x, y] = scenario::centreOf(node);
    std::ostringstream out;
    out.precision(9);
    out << "tap " << x << ' ' << y;
    return out.str();
}

std::string storeValue(const json& dump, const std::string& key) {
    const json& store = dump.at("store");
    if (!store.contains(key)) {
        return "";
    }
    const json& value = store.at(key);
    // Strings come back without their JSON quotes and other values as JSON text. A stored empty
    // string looks the same as an absent key.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

int requestCount(const json& dump, const std::string& type) {
    int count = 0;
    for (const json& request : dump.at("host_requests")) {
        count += request.value("type", "") == type ? 1 : 0;
    }
    return count;
}

}  // namespace g3test
