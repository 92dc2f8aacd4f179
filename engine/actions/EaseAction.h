// The base of easing actions: runs an inner action with its progress reshaped by a curve.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class EaseAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit EaseAction(FiniteTimeAction* action);
    ~EaseAction() override;

    // The curve: progress t in [0, 1] to the inner action's progress (which may overshoot).
    virtual float ease(float t) const = 0;

private:
    FiniteTimeAction* inner_;
};

}  // namespace engine
