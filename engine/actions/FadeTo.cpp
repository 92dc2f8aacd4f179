// Opacity changes from the opacity at the start.
#include "engine/actions/FadeTo.h"

#include <cmath>
#include <new>

#include "engine/nodes/Node.h"

namespace engine {

// Blends opacity in float from the value read at each start towards a fixed goal.
FadeTo::FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), to_(opacity) {}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new (std::nothrow) FadeTo(duration, opacity);
    return finishCreate(action, action != nullptr);
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) return;
    // From 255 to 0 at t = 0.25 the blend is 191.25, set as 191.
    const float value = std::round(interpolate(from_, to_, t));
    // An overshooting ease can pass t = 1.35, making 0 to 255 reach 344, which uint8_t cannot
    // hold.
    target_->setOpacity(static_cast<uint8_t>(value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value)));
}

}  // namespace engine
