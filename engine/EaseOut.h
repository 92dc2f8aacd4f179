// Eases an action out: progress t becomes t to the power 1/rate.
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class EaseOut : public FiniteTimeAction {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    EaseOut(FiniteTimeAction* action, float rate);
    ~EaseOut() override;

private:
    FiniteTimeAction* inner_;
    float rate_;
};

}  // namespace engine
