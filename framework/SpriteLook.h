// The pressed look and the on-screen size shared by both picture-sprite classes.
#pragma once

#include <string>

#include "engine/nodes/Sprite.h"

class SpriteLook {
public:
    // Without a pressed picture the sprite grows by 0.02 while pressed and shrinks back on release,
    // computed in double precision so that a press and a release return exactly to the old scale.
    // With one, the pictures are swapped; position and scale stay.
    static void setPressed(engine::Sprite* sprite, const std::string& normalPicture,
                           const std::string& pressedPicture, bool pressed);
    static float actualWidth(const engine::Node* node);
    static float actualHeight(const engine::Node* node);

    static constexpr double kPressedScaleStep = 0.02;
};
