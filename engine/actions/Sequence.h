// Runs actions one after another; the time past the end of a step carries into the next.
#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/RetainingVector.h"

namespace engine {

class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

private:
    RetainingVector<FiniteTimeAction> actions_;
    size_t current_ = 0;
};

}  // namespace engine
