// The picture of each number-path tile kind.
#include "game2/G2GameLevelUIResourcesManager.h"

namespace {
// Indexed by the kind's value; None has no picture.
constexpr const char* kTilePictures[] = {
    "",
    "game2/game/cheng2.png",
    "game2/game/chengn.png",
    "game2/game/chu2.png",
    "game2/game/gx.png",
    "game2/game/jia2.png",
    "game2/game/jian2.png",
    "game2/game/xden.png",
    "game2/game/xde2.png",
    "game2/game/start.png",
    "game2/game/end.png",
};
}  // namespace

G2GameLevelUIResourcesManager* G2GameLevelUIResourcesManager::getInstance() {
    static G2GameLevelUIResourcesManager* instance = new G2GameLevelUIResourcesManager();
    return instance;
}

// The kind's numeric value is the index, so kTilePictures must keep the order of the enum, and a
// new kind needs its path at the matching place.
std::string G2GameLevelUIResourcesManager::getLevelUITileResources(GameTileType kind) {
    const int value = static_cast<int>(kind);
    constexpr int kPictureCount = static_cast<int>(sizeof(kTilePictures) / sizeof(kTilePictures[0]));
    // The upper bound follows the array's size: with eleven entries, 0 to 10 pass and 11 gets the
    // empty string.
    if (value < 0 || value >= kPictureCount) return "";
    return kTilePictures[value];
}
