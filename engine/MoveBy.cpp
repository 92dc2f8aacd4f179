// Additive moves by a displacement.
#include "engine/MoveBy.h"

#include <new>

#include "engine/Node.h"

namespace engine {

// Moves a node by a displacement while tolerating other code that moves it too. Starting records
// the start and end points. Each update() then compares the node's position with the one it last
// set, to choose between placing the node from the start and adding only its own new share.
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
    applied_ = Point2D();
    lastSet_ = start_;
}

void MoveBy::update(float t) {
    if (target_ == nullptr) return;
    const Point2D wanted = displacement_ * t;
    const Point2D current = target_->getPosition();
    Point2D next;
    if (current == lastSet_) {
        next = t == 1.0f ? end_ : start_ + wanted;
    } else {
        // Something else moved the node too: add this move's share on top of it.
        next = current + (wanted - applied_);
    }
    // From 0 with displacement 10, if t goes from 0.25 to 0.5 after other code added 3, the node
    // goes from 5.5 to 8.
    applied_ = wanted;
    lastSet_ = next;
    target_->setPosition(next);
}

FiniteTimeAction* MoveBy::reverse() const {
    return MoveBy::create(getDuration(), Point2D() - displacement_);
}

}  // namespace engine
