// The swipe an arrow key stands for on a device without a touch screen: a third of the window's width
// across its middle, in about 0.1 s.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"

class ArrowKeySwipe {
public:
    static constexpr int kFrames = 6;
    // The swipe's ends for an arrow key, or false for other keys.
    static bool ends(engine::KeyCode key, const engine::Size& window, engine::Point2D& from,
                     engine::Point2D& to);
};
