// The pressed look and the on-screen size of picture sprites.
#include "framework/SpriteLook.h"

// Shows a picture sprite as pressed or released and measures its size with its own scale applied.
// The pressed scale is a step from the current one, not a fixed value, so each press needs exactly
// one release: 1.0 grows to 1.02 and returns, while two presses in a row reach 1.04.
void SpriteLook::setPressed(engine::Sprite* sprite, const std::string& normalPicture,
                            const std::string& pressedPicture, bool pressed) {
    if (pressedPicture.empty()) {
        const double step = pressed ? kPressedScaleStep : -kPressedScaleStep;
        const float scaleX = static_cast<float>(static_cast<double>(sprite->getScaleX()) + step);
        const float scaleY = static_cast<float>(static_cast<double>(sprite->getScaleY()) + step);
        sprite->setScale(scaleX, scaleY);
        return;
    }
    sprite->setTexture(pressed ? pressedPicture : normalPicture);
}

float SpriteLook::actualWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

float SpriteLook::actualHeight(const engine::Node* node) {
    return node->getContentSize().height * node->getScaleY();
}
