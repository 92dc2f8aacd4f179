// The press-and-release buttons of the star game's screens: the last button under the finger is marked
// and pressed when a touch begins, and its handler runs 0.1 s after the touch ends on a still-marked button.
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/Geometry.h"
#include "framework/BaseSprite.h"

class ButtonPress {
public:
    struct Binding {
        BaseSprite* button;
        std::function<void(float)> handler;
        const char* timerKey;
    };

    static constexpr float kClickDelaySeconds = 0.1f;

    // Marks in slot the last of the buttons whose box contains location (absent buttons are skipped) and
    // gives it the pressed look. True when one was marked.
    static bool press(BaseSprite*& slot, const engine::Point2D& location,
                      std::initializer_list<BaseSprite*> buttons);
    // If a button is still marked: schedules its handler on timerOwner, releases its look, clears slot.
    static void release(BaseSprite*& slot, engine::Node* timerOwner, std::initializer_list<Binding> bindings);
};
