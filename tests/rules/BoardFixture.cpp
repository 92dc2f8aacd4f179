// Star boards drawn as text for the board tests.
#include "BoardFixture.h"

#include <algorithm>

namespace {

// Turns text drawings into star boards and back through one table, searched by letter when a board
// is built and by colour when it is drawn. Text runs from the top row down while the rules count
// rows from the bottom, so both directions flip the row order.
struct Letter {
    char letter;
    StarType type;
};

const Letter kLetters[] = {{'R', StarType::Red},   {'B', StarType::Blue},   {'Y', StarType::Yellow},
                           {'G', StarType::Green}, {'P', StarType::Purple}, {'.', StarType::None}};

}  // namespace

BoardFixture::BoardFixture(const std::vector<std::string>& rowsTopFirst)
    : height_(static_cast<int>(rowsTopFirst.size())) {
    for (int line = 0; line < height_; ++line) {
        int row = height_ - 1 - line;
        const std::string& text = rowsTopFirst[static_cast<size_t>(line)];
        // Lines may differ in length; draw gives each row the longest width.
        width_ = std::max(width_, static_cast<int>(text.size()));
        for (int column = 0; column < static_cast<int>(text.size()); ++column) {
            rules_.set(row, column, typeOf(text[static_cast<size_t>(column)]));
        }
    }
}

std::string BoardFixture::draw() const {
    std::string text;
    for (int row = height_ - 1; row >= 0; --row) {
        for (int column = 0; column < width_; ++column) text += letterOf(rules_.at(row, column));
        if (row > 0) text += '\n';
    }
    return text;
}

char BoardFixture::letterOf(StarType type) {
    for (const Letter& entry : kLetters) {
        if (entry.type == type) return entry.letter;
    }
    return '?';
}

StarType BoardFixture::typeOf(char letter) {
    for (const Letter& entry : kLetters) {
        if (entry.letter == letter) return entry.type;
    }
    return StarType::None;
}
