// Ease-out: progress t becomes t to the power 1/rate.
#include "engine/EaseOut.h"

#include <cmath>
#include <new>

namespace engine {

// Runs a retained inner action on reshaped progress, forwarding start and stop to it and taking
// its duration as the wrapper's own.
EaseOut::EaseOut(FiniteTimeAction* action, float rate)
    : FiniteTimeAction(action->getDuration()), inner_(action), rate_(rate) {
    inner_->retain();
}

EaseOut::~EaseOut() { inner_->release(); }

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
    if (action == nullptr) return nullptr;
    EaseOut* ease = new (std::nothrow) EaseOut(action, rate);
    return finishCreate(ease, ease != nullptr);
}

void EaseOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseOut::stop() {
    if (target_ != nullptr) inner_->stop();
    FiniteTimeAction::stop();
}

void EaseOut::update(float t) {
    // Rate 2 turns t = 0.25 into 0.5, so the inner action runs ahead early and slows later. Rate 0
    // has no reciprocal, so progress passes unchanged.
    const float eased = rate_ == 0.0f ? t : std::pow(t, 1.0f / rate_);
    inner_->update(eased);
}

}  // namespace engine
