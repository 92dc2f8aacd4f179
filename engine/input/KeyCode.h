// Key codes delivered to keyboard listeners. Escape (the device's back key) is 6, backspace 7; Tab is 8,
// and Tab with Shift held 9.
#pragma once

namespace engine {

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_ESCAPE = 6,
    KEY_BACK = 6,
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_SHIFT_TAB = 9,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
};

inline bool isBackKey(KeyCode code) { return code == KeyCode::KEY_ESCAPE || code == KeyCode::KEY_BACKSPACE; }

}  // namespace engine
