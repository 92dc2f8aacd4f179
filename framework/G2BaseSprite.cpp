// The number-path game's picture sprite.
#include "framework/G2BaseSprite.h"

#include "framework/SpriteLook.h"

G2BaseSprite* G2BaseSprite::create(std::string picture) { return create(std::move(picture), std::string()); }

G2BaseSprite::G2BaseSprite(std::string normal, std::string pressed)
    : normalPicture(std::move(normal)), pressedPicture(std::move(pressed)) {}

G2BaseSprite* G2BaseSprite::create(std::string picture, std::string pressedPicture) {
    return engine::createObject<G2BaseSprite>(std::move(picture), std::move(pressedPicture));
}

bool G2BaseSprite::init() {
    if (!Sprite::init()) return false;
    // A picture that does not load leaves a sprite of size 0, which is still usable.
    setTexture(normalPicture);
    return true;
}

void G2BaseSprite::setTouchStatus(bool pressed) {
    SpriteLook::setPressed(this, normalPicture, pressedPicture, pressed);
}

float G2BaseSprite::getActualWidth() const { return SpriteLook::actualWidth(this); }

float G2BaseSprite::getActualHeight() const { return SpriteLook::actualHeight(this); }

void G2BaseSprite::onMessageHandler(G2MessageEvent*) {}
