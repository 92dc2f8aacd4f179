// Elastic ease-out: overshoots and settles with the given period.
#include "engine/actions/EaseElasticOut.h"

#include <cmath>
#include <new>

namespace engine {

namespace {

// Supplies the elastic curve that the base class applies to progress before the inner action sees
// it.
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDecayPerUnit = -10.0f;

}  // namespace

EaseElasticOut* EaseElasticOut::create(FiniteTimeAction* action, float period) {
    if (action == nullptr) return nullptr;
    EaseElasticOut* ease = new (std::nothrow) EaseElasticOut(action, period);
    return finishCreate(ease, ease != nullptr);
}

float EaseElasticOut::ease(float t) const {
    // The formula misses 1 at the end: with period 0.3, t = 1 would give about 1.0005. Period 0
    // would divide by zero.
    if (t == 0.0f || t == 1.0f || period_ == 0.0f) return t;
    return std::pow(2.0f, kDecayPerUnit * t) * std::sin((t - period_ / 4.0f) * kTwoPi / period_) + 1.0f;
}

}  // namespace engine
