// The change from one scene to the next.
#include "engine/nodes/TransitionScene.h"

#include "engine/core/Director.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (inScene_ != nullptr) inScene_->release();
    if (outScene_ != nullptr) outScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // Refusing a null incoming scene here lets onEnter() use inScene_ unchecked.
    if (inScene == nullptr || !Scene::init()) return false;
    duration_ = duration;
    inScene_ = inScene;
    inScene_->retain();
    return true;
}

void TransitionScene::start(Scene* outScene) {
    // Retained before the old one is released, so passing the same scene again cannot destroy it.
    if (outScene != nullptr) outScene->retain();
    if (outScene_ != nullptr) outScene_->release();
    outScene_ = outScene;
    elapsed_ = 0;
    finished_ = false;
}

void TransitionScene::advance(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // finished_ is set by finish(), not here; until then each further call past the duration
    // notifies the director again.
    if (elapsed_ >= static_cast<double>(duration_)) Director::getInstance()->onTransitionFinished(this);
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    if (outScene_ == nullptr) return;
    Scene* out = outScene_;
    // Cleared before the callbacks run; the local pointer carries the reference to the release
    // below, and the destructor then finds nothing to release twice.
    outScene_ = nullptr;
    if (out->isRunning()) out->onExit();
    out->cleanup();
    out->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // After finish() the incoming scene is left running.
    if (finished_) return;
    // Taken off the stage before its end (the director is reset): neither scene may stay on it.
    for (Scene* scene : {inScene_, outScene_}) {
        if (scene == nullptr || !scene->isRunning()) continue;
        scene->onExit();
        scene->cleanup();
    }
}

}  // namespace engine
