// Eases an action out with an elastic overshoot of the given period.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(FiniteTimeAction* action, float period = 0.3f);

protected:
    EaseElasticOut(FiniteTimeAction* action, float period) : EaseAction(action), period_(period) {}
    float ease(float t) const override;

private:
    float period_;
};

}  // namespace engine
