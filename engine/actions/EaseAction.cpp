// Running an inner action along an easing curve.
#include "engine/actions/EaseAction.h"

namespace engine {

// Keeps the time itself and drives the retained inner action by progress alone, through ease().
EaseAction::EaseAction(FiniteTimeAction* action) : FiniteTimeAction(action->getDuration()), inner_(action) {
    inner_->retain();
}

EaseAction::~EaseAction() { inner_->release(); }

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // Comes before the base stop(), which forgets the target that this test relies on.
    if (target_ != nullptr) inner_->stop();
    FiniteTimeAction::stop();
}

void EaseAction::update(float t) { inner_->update(ease(t)); }

}  // namespace engine
