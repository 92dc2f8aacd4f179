// Changes a node's opacity from its opacity at the start to a given one.
#pragma once

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);

private:
    uint8_t from_ = 255, to_;
};

}  // namespace engine
