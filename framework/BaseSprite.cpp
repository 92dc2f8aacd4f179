// The picture sprite of the star game, the shell and the 2048 screen.
#include "framework/BaseSprite.h"

#include <new>

#include "framework/SpriteLook.h"

BaseSprite* BaseSprite::create(std::string picture) {
    BaseSprite* sprite = new (std::nothrow) BaseSprite();
    if (sprite != nullptr && sprite->initSprite(std::move(picture), std::string())) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool BaseSprite::initSprite(std::string normal, std::string pressed) {
    normalPicture = std::move(normal);
    pressedPicture = std::move(pressed);
    // A picture that does not load leaves a sprite of size 0, which is still usable.
    initWithFile(normalPicture);
    return true;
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
