// The picture of each number-path tile kind.
#pragma once

#include <string>

#include "game2/GameTileType.h"

class G2GameLevelUIResourcesManager {
public:
    static G2GameLevelUIResourcesManager* getInstance();

    // Empty for None and for any value outside the kinds.
    std::string getLevelUITileResources(GameTileType kind);

private:
    G2GameLevelUIResourcesManager() = default;
};
