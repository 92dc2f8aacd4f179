// Elastic ease-out: overshoots and settles with the given period.
#include "engine/EaseElasticOut.h"

#include <cmath>
#include <new>

namespace engine {

namespace {

// Wraps an inner action and feeds it reshaped progress: update() bends t along a decaying sine and
// passes the result on. The inner action is retained for the wrapper's lifetime and lends it its
// duration.
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDecayPerUnit = -10.0f;

}  // namespace

EaseElasticOut::EaseElasticOut(FiniteTimeAction* action, float period)
    : FiniteTimeAction(action->getDuration()), inner_(action), period_(period) {
    inner_->retain();
}

EaseElasticOut::~EaseElasticOut() { inner_->release(); }

EaseElasticOut* EaseElasticOut::create(FiniteTimeAction* action, float period) {
    if (action == nullptr) return nullptr;
    EaseElasticOut* ease = new (std::nothrow) EaseElasticOut(action, period);
    return finishCreate(ease, ease != nullptr);
}

void EaseElasticOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseElasticOut::stop() {
    // Tested before the base stop(), which forgets the target.
    if (target_ != nullptr) inner_->stop();
    FiniteTimeAction::stop();
}

void EaseElasticOut::update(float t) {
    float eased = t;
    if (t != 0.0f && t != 1.0f && period_ != 0.0f) {
        // With period 0.3, t = 0.15 puts the sine at its peak, giving 2^-1.5 + 1, about 1.35, well
        // past the end.
        eased = std::pow(2.0f, kDecayPerUnit * t) * std::sin((t - period_ / 4.0f) * kTwoPi / period_) + 1.0f;
    }
    inner_->update(eased);
}

}  // namespace engine
