// Ease-out: progress t becomes t to the power 1/rate.
#include "engine/actions/EaseOut.h"

#include <cmath>
#include <new>

namespace engine {

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
    if (action == nullptr) return nullptr;
    EaseOut* ease = new (std::nothrow) EaseOut(action, rate);
    return finishCreate(ease, ease != nullptr);
}

float EaseOut::ease(float t) const { return rate_ == 0.0f ? t : std::pow(t, 1.0f / rate_); }

}  // namespace engine
