// Calls a function when reached.
#include "engine/actions/CallFunc.h"

#include <new>

namespace engine {

// Stores one of two callback forms and fires it on the first update() after a start, whatever the
// progress.
CallFunc* CallFunc::create(const std::function<void()>& fn) {
    CallFunc* action = new (std::nothrow) CallFunc();
    if (action != nullptr) action->fn_ = fn;
    return finishCreate(action, action != nullptr);
}

CallFunc* CallFunc::create(const std::function<void(Node*)>& fn) {
    CallFunc* action = new (std::nothrow) CallFunc();
    if (action != nullptr) action->nodeFn_ = fn;
    return finishCreate(action, action != nullptr);
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Rearms the call, so a repeated action fires once per run.
    called_ = false;
}

void CallFunc::update(float) {
    if (called_) return;
    // Set before the call, so an update() re-entered from the callback cannot fire it again.
    called_ = true;
    if (fn_) {
        fn_();
    } else if (nodeFn_) {
        nodeFn_(target_);
    }
}

}  // namespace engine
