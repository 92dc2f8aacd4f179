// A key of the n-value keypad.
#include "game2/G2NValueTileSprite.h"

G2NValueTileSprite* G2NValueTileSprite::create(const std::string& picture) {
    return engine::createObject<G2NValueTileSprite>(picture);
}
