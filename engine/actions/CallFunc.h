// Calls a function, once, when it is reached; the node form passes the target.
#pragma once

#include <functional>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(const std::function<void()>& fn);
    static CallFunc* create(const std::function<void(Node*)>& fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    CallFunc() : FiniteTimeAction(0.0f) {}

private:
    std::function<void()> fn_;
    std::function<void(Node*)> nodeFn_;
    bool called_ = false;
};

}  // namespace engine
