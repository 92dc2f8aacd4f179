// Eases an action out with an elastic overshoot of the given period.
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class EaseElasticOut : public FiniteTimeAction {
public:
    static EaseElasticOut* create(FiniteTimeAction* action, float period = 0.3f);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    EaseElasticOut(FiniteTimeAction* action, float period);
    ~EaseElasticOut() override;

private:
    FiniteTimeAction* inner_;
    float period_;
};

}  // namespace engine
