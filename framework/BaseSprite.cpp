// The picture sprite of the star game, the shell and the 2048 screen.
#include "framework/BaseSprite.h"

#include "framework/SpriteLook.h"

BaseSprite::BaseSprite(std::string normal, std::string pressed)
    : normalPicture(std::move(normal)), pressedPicture(std::move(pressed)) {}

BaseSprite* BaseSprite::create(std::string picture) {
    return engine::createObject<BaseSprite>(std::move(picture), std::string());
}

bool BaseSprite::init() {
    if (!Sprite::init()) return false;
    // A picture that does not load leaves a sprite of size 0, which is still usable.
    setTexture(normalPicture);
    return true;
}

void BaseSprite::setPictures(std::string normal, std::string pressed) {
    normalPicture = std::move(normal);
    pressedPicture = std::move(pressed);
    setTexture(normalPicture);
}

void BaseSprite::setTouchStatus(bool pressed) {
    SpriteLook::setPressed(this, normalPicture, pressedPicture, pressed);
}

float BaseSprite::getActualWidth() const { return SpriteLook::actualWidth(this); }

float BaseSprite::getActualHeight() const { return SpriteLook::actualHeight(this); }

void BaseSprite::setOriginScale(float scaleX, float scaleY) {
    originScaleX = scaleX;
    originScaleY = scaleY;
}

void BaseSprite::onMessageHandler(MessageEvent*) {}
