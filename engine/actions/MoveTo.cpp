// A move to a point, additive like a move-by.
#include "engine/actions/MoveTo.h"

#include <new>

#include "engine/nodes/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, const Point2D& target) : MoveBy(duration, Point2D()), target_(target) {}

MoveTo* MoveTo::create(float duration, const Point2D& target) {
    MoveTo* action = new (std::nothrow) MoveTo(duration, target);
    return finishCreate(action, action != nullptr);
}

void MoveTo::startWithTarget(Node* target) {
    displacement_ = target_ - target->getPosition();
    MoveBy::startWithTarget(target);
    end_ = target_;
}

}  // namespace engine
