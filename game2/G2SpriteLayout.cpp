// Layout steps the number-path game's screens share.
#include "game2/G2SpriteLayout.h"

#include "framework/G2VisibleRect.h"
#include "framework/ScaleUtil.h"

// Creates sprites on first use and sizes them by width, so a screen can run its layout repeatedly
// without adding duplicates. The caller's pointer is filled in by reference and stays null if
// creation fails, in which case a later call tries again.
G2BaseSprite* G2SpriteLayout::ensureSprite(engine::Node* parent, G2BaseSprite*& field,
                                           const std::string& picture, int z,
                                           const std::string& pressedPicture) {
    if (field == nullptr) {
        field = pressedPicture.empty() ? G2BaseSprite::create(picture)
                                       : G2BaseSprite::create(picture, pressedPicture);
        if (field != nullptr) parent->addChild(field, z);
    }
    return field;
}

float G2SpriteLayout::scaleForWidth(const engine::Node* sprite, float width) {
    return ScaleUtil::toWidth(sprite, width);
}

// One scale is set for both directions, so the height follows the width in proportion.
void G2SpriteLayout::fitWidth(engine::Node* sprite, float width) {
    sprite->setScale(scaleForWidth(sprite, width));
}

void G2SpriteLayout::placeScreenBands(engine::Node* parent, G2BaseSprite*& top, G2BaseSprite*& bottom,
                                      int z) {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    if (ensureSprite(parent, top, "game2/background_top.png", z) != nullptr) {
        // Scaling comes first because the position depends on the scaled height: on a screen 1000
        // high, a band 200 high is centred at y = 900 and touches the top edge.
        fitWidth(top, screen.width);
        top->setPosition(screen.width / 2, screen.height - top->getActualHeight() / 2);
    }
    if (ensureSprite(parent, bottom, "game2/background_bottom.png", z) != nullptr) {
        fitWidth(bottom, screen.width);
        bottom->setPosition(screen.width / 2, bottom->getActualHeight() / 2);
    }
}
