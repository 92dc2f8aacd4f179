// One star of the board: its colour, its row (from the bottom) and its column (from the left).
#pragma once

#include "engine/core/Ref.h"
#include "framework/StarType.h"

class StarModel : public engine::Ref {
public:
    StarModel() = default;
    // A model with every field set, released by its owner.
    StarModel(StarType type, int row, int column);

    void setStartType(StarType type) { starType = type; }
    StarType getStarType() const { return starType; }
    // The row, counted from the bottom row 0.
    void setStarPositionX(int row) { starPositionX = row; }
    int getStarPositionX() const { return starPositionX; }
    // The column, counted from the left column 0.
    void setStarPositionY(int column) { starPositionY = column; }
    int getStarPositionY() const { return starPositionY; }

private:
    StarType starType = StarType::None;
    int starPositionX = 0;
    int starPositionY = 0;
};
