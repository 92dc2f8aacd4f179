// The number-path game's picture sprite.
#include "framework/G2BaseSprite.h"

#include <new>

#include "framework/SpriteLook.h"

G2BaseSprite* G2BaseSprite::create(std::string picture) { return create(std::move(picture), std::string()); }

G2BaseSprite* G2BaseSprite::create(std::string picture, std::string pressedPicture) {
    G2BaseSprite* sprite = new (std::nothrow) G2BaseSprite();
    if (sprite != nullptr && sprite->initSprite(std::move(picture), std::move(pressedPicture))) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool G2BaseSprite::initSprite(std::string normal, std::string pressed) {
    normalPicture = std::move(normal);
    pressedPicture = std::move(pressed);
    // A picture that does not load leaves a sprite of size 0, which is still usable.
    initWithFile(normalPicture);
    return true;
}

void G2BaseSprite::setTouchStatus(bool pressed) {
    SpriteLook::setPressed(this, normalPicture, pressedPicture, pressed);
}

float G2BaseSprite::getActualWidth() const { return SpriteLook::actualWidth(this); }

float G2BaseSprite::getActualHeight() const { return SpriteLook::actualHeight(this); }

void G2BaseSprite::onMessageHandler(G2MessageEvent*) {}
