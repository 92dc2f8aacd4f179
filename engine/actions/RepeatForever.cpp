// An action run again and again.
#include "engine/actions/RepeatForever.h"

#include <new>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (action == nullptr) return nullptr;
    RepeatForever* repeat = new (std::nothrow) RepeatForever(action);
    return finishCreate(repeat, repeat != nullptr);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_ != nullptr && !inner_->isDone()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    double left = inner_->advance(dt);
    while (target_ != nullptr && inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
        // An inner action that takes no time would come round again without end; it runs once a frame.
        if (inner_->getDuration() <= 0.0f) return;
        left = inner_->advance(left);
    }
}

}  // namespace engine
