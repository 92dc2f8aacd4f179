// Runs actions together; it lasts as long as the longest of them.
#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/RetainingVector.h"

namespace engine {

class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

private:
    RetainingVector<FiniteTimeAction> actions_;
};

}  // namespace engine
