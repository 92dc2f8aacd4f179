// Scales that fit pictures to the screen.
#include "framework/ScaleUtil.h"

#include <algorithm>

float ScaleUtil::coverScale(const engine::Size& screen, const engine::Size& content) {
    if (content.width <= 0.0f || content.height <= 0.0f) {
        return 1.0f;
    }
    return std::max(screen.width / content.width, screen.height / content.height);
}
