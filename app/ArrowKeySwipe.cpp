// Arrow keys as swipes across the middle of the window.
#include "app/ArrowKeySwipe.h"

namespace {

constexpr float kArrowSwipeWidthFraction = 1.0f / 3.0f;

}  // namespace

// The length comes from the width for all four arrows. In a 480 by 800 window the centre is (240,
// 400) and half is 80, so left runs from (320, 400) to (160, 400) and up from (240, 320) to (240,
// 480), y growing upwards.
bool ArrowKeySwipe::ends(engine::KeyCode key, const engine::Size& window, engine::Point2D& from,
                         engine::Point2D& to) {
    const engine::Point2D centre(window.width / 2, window.height / 2);
    const float half = window.width * kArrowSwipeWidthFraction / 2;
    engine::Point2D direction;
    switch (key) {
        case engine::KeyCode::KEY_LEFT_ARROW:
            direction = engine::Point2D(-1, 0);
            break;
        case engine::KeyCode::KEY_RIGHT_ARROW:
            direction = engine::Point2D(1, 0);
            break;
        case engine::KeyCode::KEY_UP_ARROW:
            direction = engine::Point2D(0, 1);
            break;
        case engine::KeyCode::KEY_DOWN_ARROW:
            direction = engine::Point2D(0, -1);
            break;
        default:
            // from and to are left untouched for other keys.
            return false;
    }
    from = centre - direction * half;
    to = centre + direction * half;
    return true;
}
