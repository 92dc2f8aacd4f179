// Exact timing of actions with a duration.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Keeps an action's clock: step() feeds advance(), which turns elapsed time into progress for the
// virtual update(). Starting again resets the clock.
void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double FiniteTimeAction::advance(double dt) {
    if (done_) return dt;
    const double duration = duration_;
    if (duration <= 0.0) {
        done_ = true;
        update(1.0f);
        return dt;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration) {
        // Set first, so code called from update() already sees the action as done.
        done_ = true;
        update(1.0f);
        // Duration 1 with 1.25 elapsed hands back 0.25.
        return elapsed_ - duration;
    }
    update(static_cast<float>(elapsed_ / duration));
    return 0.0;
}

void FiniteTimeAction::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

void FiniteTimeAction::step(float dt) { advance(dt); }

}  // namespace engine
