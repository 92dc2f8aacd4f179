// Scaling from the scale at the start.
#include "engine/actions/ScaleTo.h"

#include <new>

#include "engine/nodes/Node.h"

namespace engine {

// Scales a node on both axes independently, from the scale it has at each start to fixed end
// values.
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}

// One factor serves both axes.
ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new (std::nothrow) ScaleTo(duration, scaleX, scaleY);
    return finishCreate(action, action != nullptr);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ == nullptr) return;
    // From 1 to 3 at t = 0.25 an axis is at 1.5; at t = 1 interpolate() returns the end value
    // itself, free of rounding.
    target_->setScale(interpolate(startX_, endX_, t), interpolate(startY_, endY_, t));
}

}  // namespace engine
