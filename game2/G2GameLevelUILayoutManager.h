// The catalogue of the number-path game's eleven levels, compiled in, and the parser of their layouts.
#pragma once

#include <string>
#include <vector>

#include "game2/G2GameLevelUILayoutModel.h"
#include "game2/GameTileType.h"

class G2GameLevelUILayoutManager {
public:
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 11;

    static G2GameLevelUILayoutManager* getInstance();

    // Every query answers the defaults (4 x 4, start 2, target 2, 15 steps, empty layout) for a level
    // outside the catalogue.
    std::string getLevelUIString(int level);
    int getLevelUILayoutRowCount(int level);
    int getLevelUILayoutColumnCount(int level);
    int getLevelUILayoutStartValue(int level);
    int getLevelUILayoutEndValue(int level);
    int getLevelUILayoutMaxStepCount(int level);
    std::vector<GameTileType> getLevelUILayoutVector(int level);
    // Exact comparison with the layout codes; any other code is SubtractTwo.
    GameTileType getGameTileType(std::string code);
    G2GameLevelUILayoutModel getGameLevelUILayoutModel(int level);

private:
    G2GameLevelUILayoutManager() = default;
};
