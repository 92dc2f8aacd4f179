// Star boards drawn as text for the board tests: one line per row, the top row first, one character per
// column: R red, B blue, Y yellow, G green, P purple, '.' an empty cell.
#pragma once

#include <string>
#include <vector>

#include "glimmo/StarBoardRules.h"

class BoardFixture {
public:
    explicit BoardFixture(const std::vector<std::string>& rowsTopFirst);

    StarBoardRules& rules() { return rules_; }
    const StarBoardRules& rules() const { return rules_; }
    // The board drawn back in the same notation, as many rows as the fixture had (at least one).
    std::string draw() const;

    static char letterOf(StarType type);
    static StarType typeOf(char letter);

private:
    StarBoardRules rules_;
    int height_ = 0;
    int width_ = 0;
};
