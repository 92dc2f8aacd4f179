// Runs an action again and again until it is stopped.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction;

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

protected:
    explicit RepeatForever(FiniteTimeAction* action);
    ~RepeatForever() override;

private:
    FiniteTimeAction* inner_;
};

}  // namespace engine
