// Actions side by side; done when the longest is.
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (const FiniteTimeAction* action : actions) {
        // Starting from zero, an empty or all-null list lasts 0; 0.5, null and 2 give 2.
        if (action != nullptr) longest = std::max(longest, action->getDuration());
    }
    return longest;
}

}  // namespace

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : FiniteTimeAction(longestDuration(actions)) {
    for (FiniteTimeAction* action : actions) actions_.pushBack(action);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* action = new (std::nothrow) Spawn(actions);
    return finishCreate(action, action != nullptr);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    if (target_ != nullptr) {
        for (FiniteTimeAction* action : actions_) {
            // A child that finished was already stopped in advance(), so only those still running
            // are stopped here.
            if (!action->isDone()) action->stop();
        }
    }
    FiniteTimeAction::stop();
}

double Spawn::advance(double dt) {
    if (done_) return dt;
    double leftover = dt;
    bool allDone = true;
    for (FiniteTimeAction* action : actions_) {
        if (action->isDone()) continue;
        // Each running child gets the full dt, not what another left over, because they share the
        // same stretch of time.
        const double left = action->advance(dt);
        // A child's callback may have stopped this spawn, so neither the child nor the rest of the
        // list is touched further.
        if (target_ == nullptr) return 0.0;
        if (action->isDone()) {
            action->stop();
            // The smallest remainder belongs to the child that ended last: with dt 0.5 and
            // children 0.1 and 0.3 from their ends, 0.4 and 0.2 remain, and 0.2 is returned.
            leftover = std::min(leftover, left);
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0.0;
    done_ = true;
    return leftover;
}

}  // namespace engine
