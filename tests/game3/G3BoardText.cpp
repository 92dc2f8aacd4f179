// Reading and writing 2048 boards as text for the tests.
#include "G3BoardText.h"

#include "game3/G3Map2048.h"

namespace g3test {

namespace {
constexpr float kTestTilePx = 100.0f;
constexpr float kTestGapPx = 10.0f;
}  // namespace

// Cell k of the text is row k / 4, column k % 4, so k = 6 lands in row 1, column 2. Zeros place
// nothing, so a map that already holds tiles keeps them: start from an empty one.
void loadBoard(G3Map2048& map, const std::string& text) {
    unsigned int values[16];
    parseBoard(text, values);
    for (int k = 0; k < 16; ++k) {
        if (values[k] != 0) {
            map.placeTile(k / 4, k % 4, values[k], true);
        }
    }
}

std::string showBoard(const G3Map2048& map) {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const unsigned int value = map.valueAt(row, column);
            text += value == 0 ? std::string(".") : std::to_string(value);
            text += column == 3 ? "\n" : " ";
        }
    }
    return text;
}

// Rows count from the top while y grows upwards, hence 3 - row. Cell [0][0] is at (60, 390).
engine::Point2D cellCentre(int row, int column) {
    const float step = kTestTilePx + kTestGapPx;
    return engine::Point2D(kTestGapPx + column * step + kTestTilePx / 2,
                           kTestGapPx + (3 - row) * step + kTestTilePx / 2);
}

}  // namespace g3test
