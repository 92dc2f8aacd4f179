// Layout steps the number-path game's screens share: making a picture child once, sizing a sprite by
// width, and the decorative bands at the top and bottom of a screen.
#pragma once

#include <string>

#include "framework/G2BaseSprite.h"

namespace engine {
class Node;
}

class G2SpriteLayout {
public:
    // Creates the sprite and adds it to parent at z when field is still empty; returns field.
    static G2BaseSprite* ensureSprite(engine::Node* parent, G2BaseSprite*& field, const std::string& picture,
                                      int z, const std::string& pressedPicture = "");
    // The uniform scale that makes the sprite `width` wide; 1 for a sprite without a picture.
    static float scaleForWidth(const engine::Node* sprite, float width);
    // Sets that scale on the sprite.
    static void fitWidth(engine::Node* sprite, float width);
    // "game2/background_top.png" flush with the top edge and "game2/background_bottom.png" flush with the
    // bottom edge, both as wide as the screen.
    static void placeScreenBands(engine::Node* parent, G2BaseSprite*& top, G2BaseSprite*& bottom, int z);
};
