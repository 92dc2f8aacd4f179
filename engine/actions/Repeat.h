// Runs an action a number of times in a row.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

private:
    FiniteTimeAction* inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

}  // namespace engine
