// Moves a node by a displacement. Moves add up: each applies its own displacement on top of whatever
// else moves the node, so several moves started together carry it by their sum.
#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, const Point2D& displacement);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    MoveBy(float duration, const Point2D& displacement);

    Point2D displacement_;
    // Where the move ends when nothing else moves the node.
    Point2D end_;

private:
    Point2D start_;
    // What other code (other moves among it) has moved the node by since this move started.
    Point2D foreign_;
    // The position this move last gave the node, to tell the others' share from its own.
    Point2D lastSet_;
};

}  // namespace engine
