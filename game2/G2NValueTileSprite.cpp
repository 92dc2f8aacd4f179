// A key of the n-value keypad.
#include "game2/G2NValueTileSprite.h"

#include "game2/G2SpriteLayout.h"

G2NValueTileSprite* G2NValueTileSprite::create(const std::string& picture) {
    return G2SpriteLayout::createPictureSprite<G2NValueTileSprite>(picture);
}
