// What the player did, as a platform reports it to a runner: the single touch, a key, the app going to
// the background or coming back, or the request to close.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, Key, Background, Foreground, Quit };

    Kind kind = Kind::Quit;
    Point2D location;  // device pixels, y upwards (touches)
    KeyCode key = KeyCode::KEY_NONE;
};

}  // namespace engine
