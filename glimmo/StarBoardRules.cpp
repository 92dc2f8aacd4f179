// The star board's rules on a plain grid of colours.
#include "glimmo/StarBoardRules.h"

#include <algorithm>

#include "framework/StringUtil.h"

namespace {

// Holds the colours in one flat array, row by row from the bottom, reached through at() and set().
// The group search and the end-of-play test look past the edges without checks of their own,
// because at() answers None there. The search only reads the board, while closeUp() replaces it
// whole. parseSavedString() gives the list the constructor takes, but it accepts damaged text too,
// so a caller that must tell damage from an empty board asks isSavedString().
const char* const kFieldSeparator = ";";

struct Offset {
    int rows;
    int columns;
};

// The neighbour order of the group search and of the end-of-play test: left, up, right, down.
const Offset kNeighbours[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// One table serves both directions and the first match wins, so each colour and each code may
// stand in it only once.
struct ColourCode {
    StarType type;
    const char* code;
};

// Codes "1".."5" follow the colour order of the random deal: Blue, Green, Purple, Red, Yellow.
const ColourCode kColourCodes[] = {
    {StarType::None, "0"},   {StarType::Blue, "1"}, {StarType::Green, "2"},
    {StarType::Purple, "3"}, {StarType::Red, "4"},  {StarType::Yellow, "5"},
};

}  // namespace

StarBoardRules::StarBoardRules(const std::vector<StarType>& colours) {
    std::copy_n(colours.begin(), std::min(colours.size(), cells.size()), cells.begin());
}

// The column needs its own test: row 0, column 10 would give index 10, which is row 1, column 0.
bool StarBoardRules::onBoard(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

StarType StarBoardRules::at(int row, int column) const {
    return onBoard(row, column) ? cells[static_cast<size_t>(row * kColumns + column)] : StarType::None;
}

void StarBoardRules::set(int row, int column, StarType colour) {
    if (onBoard(row, column)) cells[static_cast<size_t>(row * kColumns + column)] = colour;
}

// The start cell must already be in both queue and group: only neighbours are added here, so a
// lone star would otherwise leave the group empty.
void StarBoardRules::searchGroup(std::vector<Cell>& queue, StarType colour, std::vector<Cell>& group) const {
    while (!queue.empty()) {
        // A reversed copy, so that the queue can be emptied and refilled for the next pass while
        // this one is walked.
        std::vector<Cell> pass(queue.rbegin(), queue.rend());
        queue.clear();
        for (const Cell& taken : pass) {
            for (const Offset& offset : kNeighbours) {
                Cell neighbour{taken.row + offset.rows, taken.column + offset.columns};
                StarType found = at(neighbour.row, neighbour.column);
                // The None test also keeps the search finite: cells outside the board read as
                // None, so a search for None would spread outwards without end.
                if (found == StarType::None || found != colour) continue;
                // Without this test two touching stars would queue each other for ever.
                if (std::find(group.begin(), group.end(), neighbour) != group.end()) continue;
                group.push_back(neighbour);
                queue.push_back(neighbour);
            }
        }
    }
}

std::vector<StarBoardRules::Move> StarBoardRules::closeUp() {
    std::vector<Move> moves;
    std::array<StarType, kCells> packed{};
    int target = -1;
    bool previousColumnHeldStars = true;
    for (int column = 0; column < kColumns; ++column) {
        // The target column advances only after a column that held stars. With stars in columns 0
        // and 2 only, target is 0, then 1 for the empty column 1, and still 1 for column 2, whose
        // stars land there.
        if (previousColumnHeldStars) ++target;
        previousColumnHeldStars = false;
        int packedRow = -1;
        for (int row = 0; row < kRows; ++row) {
            StarType colour = at(row, column);
            if (colour == StarType::None) continue;
            ++packedRow;
            packed[static_cast<size_t>(packedRow * kColumns + target)] = colour;
            if (packedRow != row || target != column) moves.push_back({{row, column}, {packedRow, target}});
            previousColumnHeldStars = true;
        }
    }
    // Replaced only after the walk, since at() has to read the old board until the last star is
    // placed.
    cells = packed;
    return moves;
}

bool StarBoardRules::isGameOver() const {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            StarType colour = at(row, column);
            if (colour == StarType::None) continue;
            for (const Offset& offset : kNeighbours) {
                // The colour is not None here, so neighbours that are empty or off the board
                // cannot match.
                if (at(row + offset.rows, column + offset.columns) == colour) return false;
            }
        }
    }
    return true;
}

std::optional<StarBoardRules::Cell> StarBoardRules::nextBonusCell() const {
    for (int row = kRows - 1; row >= 0; --row) {
        for (int column = 0; column < kColumns; ++column) {
            if (at(row, column) != StarType::None) return Cell{row, column};
        }
    }
    return std::nullopt;
}

std::string StarBoardRules::toSavedString() const {
    std::string text;
    for (StarType colour : cells) {
        if (!text.empty()) text += kFieldSeparator;
        text += codeOfColour(colour);
    }
    return text;
}

std::vector<StarType> StarBoardRules::parseSavedString(const std::string& text) {
    std::vector<std::string> fields = StringUtil::split(text, kFieldSeparator);
    std::vector<StarType> colours(kCells, StarType::None);
    size_t count = std::min(fields.size(), colours.size());
    for (size_t i = 0; i < count; ++i) colours[i] = colourOfCode(fields[i]);
    return colours;
}

bool StarBoardRules::isSavedString(const std::string& text) {
    // Character by character, so that an empty field, a separator at either end, a space or a code of two
    // characters cannot pass as a board.
    if (text.size() != static_cast<size_t>(2 * kCells - 1)) return false;
    // Codes sit at the even indexes 0 to 198 and separators at the odd ones between them, 199
    // characters in all.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = i % 2 == 1 ? c == kFieldSeparator[0] : c >= '0' && c <= '5';
        if (!ok) return false;
    }
    return true;
}

StarType StarBoardRules::colourOfCode(const std::string& code) {
    for (const ColourCode& entry : kColourCodes) {
        if (code == entry.code) return entry.type;
    }
    return StarType::None;
}

std::string StarBoardRules::codeOfColour(StarType colour) {
    for (const ColourCode& entry : kColourCodes) {
        if (colour == entry.type) return entry.code;
    }
    return "0";
}
