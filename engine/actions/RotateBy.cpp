// Clockwise rotation by an angle.
#include "engine/actions/RotateBy.h"

#include <new>

#include "engine/nodes/Node.h"

namespace engine {

// Turns a node from the rotation it has at each start, so repeated runs add up.
RotateBy::RotateBy(float duration, float deltaDegrees) : FiniteTimeAction(duration), delta_(deltaDegrees) {}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    RotateBy* action = new (std::nothrow) RotateBy(duration, deltaDegrees);
    return finishCreate(action, action != nullptr);
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Angles are not wrapped here: 350 turned by 20 passes 360 halfway and ends at 370.
    if (target_ != nullptr) target_->setRotation(interpolate(start_, start_ + delta_, t));
}

}  // namespace engine
