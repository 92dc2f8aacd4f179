// Additive moves by a displacement.
#include "engine/actions/MoveBy.h"

#include <new>

#include "engine/nodes/Node.h"

namespace engine {

MoveBy::MoveBy(float duration, const Point2D& displacement)
    : FiniteTimeAction(duration), displacement_(displacement) {}

MoveBy* MoveBy::create(float duration, const Point2D& displacement) {
    MoveBy* action = new (std::nothrow) MoveBy(duration, displacement);
    return finishCreate(action, action != nullptr);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + displacement_;
    foreign_ = Point2D();
    lastSet_ = start_;
}

void MoveBy::update(float t) {
    if (target_ == nullptr) return;
    foreign_ += target_->getPosition() - lastSet_;
    // Placed from the start rather than by increments, so nothing drifts; a move that nothing else
    // disturbed ends exactly on its end point.
    const bool alone = foreign_ == Point2D();
    const Point2D next = t == 1.0f && alone ? end_ : start_ + foreign_ + displacement_ * t;
    lastSet_ = next;
    target_->setPosition(next);
}

FiniteTimeAction* MoveBy::reverse() const { return MoveBy::create(getDuration(), Point2D() - displacement_); }

}  // namespace engine
