// The screen size and the scales against the 480 x 800 design size that every layout multiplies by.
#pragma once

#include "engine/core/Geometry.h"

class VisibleRect {
public:
    static engine::Size getScreenSize();
    // (W / 480 + H / 800) / 2
    static float getScale();
    // W / 480
    static float getScaleX();
};
