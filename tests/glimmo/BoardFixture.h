// Star boards drawn as text for the board tests: one line per row, the top row first, one character per
// column: R red, B blue, Y yellow, G green, P purple, '.' an empty cell.
#pragma once

#include <string>
#include <vector>

#include "glimmo/StarModel.h"

class BoardFixture {
public:
    explicit BoardFixture(const std::vector<std::string>& rowsTopFirst);
    ~BoardFixture();
    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    const std::vector<StarModel*>& stars() const { return stars_; }
    StarModel* at(int row, int column) const;
    // The board drawn back in the same notation, as many rows as the fixture had (at least one).
    std::string draw() const;

    static char letterOf(StarType type);
    static StarType typeOf(char letter);

private:
    std::vector<StarModel*> stars_;
    int height_ = 0;
    int width_ = 0;
};
