// The test platform's clock and loop.
#include "engine/platform/null/NullPlatform.h"

#include "engine/SystemClock.h"

namespace engine {

std::unique_ptr<Clock> NullPlatform::createClock() { return std::make_unique<SystemClock>(); }

void NullPlatform::runLoop(double frameSeconds, const std::function<bool(double seconds)>& frame) {
    while (frame(frameSeconds)) {
    }
}

}  // namespace engine
