// Eases an action out: progress t becomes t to the power 1/rate.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseOut : public EaseAction {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);

protected:
    EaseOut(FiniteTimeAction* action, float rate) : EaseAction(action), rate_(rate) {}
    float ease(float t) const override;

private:
    float rate_;
};

}  // namespace engine
