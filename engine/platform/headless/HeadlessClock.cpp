// The virtual clock: whole microseconds from the frame count, so every run with the same epoch agrees.
#include "engine/platform/headless/HeadlessClock.h"

namespace engine {

int64_t HeadlessClock::nowMicroseconds() const {
    // frames * 10^6 / 60 computed from the count, not summed, so no rounding error builds up.
    return epochMicroseconds_ + static_cast<int64_t>(frames_ * kMicrosPerSecond / kFramesPerSecond);
}

}  // namespace engine
