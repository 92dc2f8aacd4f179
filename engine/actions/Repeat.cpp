// An action run a number of times in a row.
#include "engine/actions/Repeat.h"

#include <new>

namespace engine {

// Runs a retained inner action back to back, carrying the time left by one run into the next
// within the same frame.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) return nullptr;
    Repeat* repeat = new (std::nothrow) Repeat(action, times);
    return finishCreate(repeat, repeat != nullptr);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (target_ != nullptr && !inner_->isDone()) inner_->stop();
    FiniteTimeAction::stop();
}

double Repeat::advance(double dt) {
    if (done_) return dt;
    // With times_ 0 the loop is skipped and dt is handed back whole.
    while (completed_ < times_) {
        const double left = inner_->advance(dt);
        // A callback run by the inner action may have stopped this one, leaving no target to
        // restart on.
        if (target_ == nullptr) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        dt = left;
        // For three runs of 1 second, a dt of 2.5 finishes two and gives the third 0.5.
        if (++completed_ < times_) inner_->startWithTarget(target_);
    }
    done_ = true;
    return dt;
}

}  // namespace engine
