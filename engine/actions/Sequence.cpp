// Actions one after another, with the excess time of each step carried into the next.
#include "engine/actions/Sequence.h"

#include <new>

namespace engine {

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (const FiniteTimeAction* action : actions) {
        // Null entries and durations of zero or less add nothing, so 0.5, null and 0.25 give 0.75.
        if (action != nullptr && action->getDuration() > 0.0f) total += action->getDuration();
    }
    return total;
}

}  // namespace

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : FiniteTimeAction(totalDuration(actions)) {
    for (FiniteTimeAction* action : actions) actions_.pushBack(action);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* action = new (std::nothrow) Sequence(actions);
    return finishCreate(action, action != nullptr);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    // Later steps start in advance(), when the step before ends, so each sees the node as that
    // step left it.
    if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

void Sequence::stop() {
    // Earlier steps were stopped as they ended and later ones never started; after the last step
    // the index equals the size and none is stopped.
    if (current_ < actions_.size() && target_ != nullptr) actions_.at(current_)->stop();
    FiniteTimeAction::stop();
}

double Sequence::advance(double dt) {
    if (done_) return dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* step = actions_.at(current_);
        const double left = step->advance(dt);
        // A step's callback may have stopped this sequence.
        if (target_ == nullptr) return 0.0;
        if (!step->isDone()) return 0.0;
        step->stop();
        // With 0.1 s left in this step, a dt of 0.25 hands 0.15 to the next within the same call.
        dt = left;
        if (++current_ < actions_.size()) actions_.at(current_)->startWithTarget(target_);
    }
    // An empty sequence gets here at once and returns the whole dt.
    done_ = true;
    return dt;
}

}  // namespace engine
