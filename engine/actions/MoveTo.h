// Moves a node to a point. Its displacement is the target minus the node's position when the action
// starts, applied additively like a move-by.
#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point2D& target);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    MoveTo(float duration, const Point2D& target);

private:
    Point2D target_;
};

}  // namespace engine
