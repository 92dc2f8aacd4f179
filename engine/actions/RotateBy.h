// Rotates a node by an angle in degrees, clockwise.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float deltaDegrees);

private:
    float start_ = 0, delta_;
};

}  // namespace engine
