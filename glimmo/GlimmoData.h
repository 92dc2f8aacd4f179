// The star game's rules: points per pop, level targets, the end-of-level bonus accumulator and the
// one-character colour codes of the saved board.
#pragma once

#include <string>

#include "framework/StarType.h"

class GlimmoData {
public:
    static GlimmoData* getInstance();

    // The worth of the i-th star (from 0) of a popped group: 10i + 5.
    int getStarPerScore(int i);
    // The worth of a popped group of n stars: 5n², 0 for n <= 0.
    int getStarScore(int n);
    // Levels 1 to 10 from the table; later levels the stored target plus 2000 or 3000 at random.
    int getStarTarget(int level);
    // One bonus step for the n-th star cleared (n > 0 lowers the accumulator by 40n - 20, floored at 0).
    int getBoundsByStarCount(int n);
    void resetStarBounds();

    void setLastStars(std::string stars);
    std::string getLastStars();
    // Whether "last_stars" holds a board that can be continued: exactly the saved-board format. An empty,
    // over-long, short or unreadable value is no saved board.
    bool hasSavedBoard();

    // "0".."5" to a colour; anything else is None.
    StarType getStarType(std::string code);
    // A colour to its code; values outside the enumeration give "0".
    std::string getStarType(StarType type);

    static const int targetScore[10];

    // a + b held to the int range: stored levels, targets and scores near the top never wrap around.
    static int addSaturated(int a, int b);

private:
    GlimmoData() = default;
    int starBounds = 0;
};
