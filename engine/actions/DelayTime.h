// Waits; used inside sequences.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);

protected:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

}  // namespace engine
