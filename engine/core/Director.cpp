// The director: scene changes, transitions and the frame.
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/files/FileGroups.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A renderer that hands every quad to another one's prepareQuad and draws nothing. Pictures and text are
// made in the other renderer, as drawing would make them; off-screen targets are not made.
class PreparingRenderer : public Renderer {
public:
    explicit PreparingRenderer(Renderer& target) : target_(target) {}
    Size getOutputSize() const override { return target_.getOutputSize(); }
    Size getPixelScale() const override { return target_.getPixelScale(); }
    void* loadTexture(const std::string& fullPath, int& width, int& height) override {
        return target_.loadTexture(fullPath, width, height);
    }
    void* createTexture(const uint8_t* rgba, int width, int height) override {
        return target_.createTexture(rgba, width, height);
    }
    void destroyTexture(void* texture) override { target_.destroyTexture(texture); }
    void beginFrame(const Color4B&) override {}
    void drawQuad(void* texture, const Vertex quad[4]) override { target_.prepareQuad(texture, quad); }
    void endFrame() override {}
    void* createRenderTarget(int, int) override { return nullptr; }
    void setRenderTarget(void*) override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    bool savePng(const std::string&) override { return false; }
    unsigned getLastFrameDrawCalls() const override { return 0; }

private:
    Renderer& target_;
};

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released at exit still reach the scheduler and the dispatcher.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::setWinSize(const Size& size) { winSize_ = size; }

void Director::assign(Scene*& slot, Scene* scene) {
    if (slot == scene) return;
    if (scene != nullptr) scene->retain();
    Scene* old = slot;
    slot = scene;
    if (old != nullptr) old->release();
}

void Director::retire(Scene* scene) {
    if (scene == nullptr) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    if (runningScene_ != nullptr || nextScene_ != nullptr) {
        replaceScene(scene);
        return;
    }
    assign(nextScene_, scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) return;
    // During a transition the request waits for its end; a later request replaces an earlier one.
    assign(transition_ != nullptr ? pendingScene_ : nextScene_, scene);
}

Scene* Director::getRunningScene() const {
    return transition_ != nullptr ? transition_->getInScene() : runningScene_;
}

bool Director::isTransitionRunning() const { return transition_ != nullptr; }

bool Director::isSceneChangePending() const {
    // A scene change waiting for its screen's files is asked for too.
    return transition_ != nullptr || nextScene_ != nullptr || pendingScene_ != nullptr ||
           FileGroups::getInstance()->isWaiting();
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    auto* transition = dynamic_cast<TransitionScene*>(next);
    if (transition != nullptr) {
        // The outgoing scene stays on the stage, held by the transition, until the transition ends.
        transition->start(runningScene_);
    } else {
        if (runningScene_ != nullptr) sceneLeaves();
        retire(runningScene_);
    }
    Scene* old = runningScene_;
    runningScene_ = next;  // takes over the reference nextScene_ held
    transition_ = transition;
    if (old != nullptr) old->release();
    next->onEnter();
}

void Director::onTransitionFinished(TransitionScene* transition) {
    if (transition == nullptr || transition != transition_) return;
    transition->finish();
    Scene* incoming = transition->getInScene();
    incoming->retain();
    runningScene_ = incoming;
    transition_ = nullptr;
    transition->onExit();
    transition->cleanup();
    sceneLeaves();
    // The transition may still be on the call stack (this runs from its advance()).
    transition->autorelease();
    if (pendingScene_ != nullptr) {
        assign(nextScene_, pendingScene_);
        assign(pendingScene_, nullptr);
    }
}

void Director::sceneLeaves() {
    sceneLeft_ = true;
    sceneLeftAsks_ = TextureCache::getInstance().asks();
}

void Director::mainLoop(float dt, Renderer* renderer) {
    if (nextScene_ != nullptr) setNextScene();
    // Screens whose files have just arrived are opened where a timer would open them.
    FileGroups::getInstance()->runArrived();
    scheduler_->update(dt);
    actionManager_->update(dt);
    // An overlay a timer or an action opened this frame takes the touch held under it at once.
    eventDispatcher_->cancelCoveredTouch();
    if (transition_ != nullptr) transition_->advance(dt);
    if (renderer != nullptr) drawScene(*renderer);
    AutoreleasePool::getInstance().drain();
    if (sceneLeft_) {
        sceneLeft_ = false;
        TextureCache::getInstance().removeUnusedTextures(sceneLeftAsks_);
    }
    ++totalFrames_;
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(Color4B::BLACK);
    if (runningScene_ != nullptr) runningScene_->visit(renderer, AffineTransform::identity());
    if (drawnOverScene_) drawnOverScene_(renderer);
    renderer.endFrame();
}

void Director::prepareToDraw(Node* node) {
    Renderer* renderer = Renderer::current();
    if (node == nullptr || renderer == nullptr || !renderer->preparesAhead()) return;
    PreparingRenderer preparing(*renderer);
    node->visit(preparing, AffineTransform::identity());
}

void Director::reset() {
    eventDispatcher_->dropTouches();
    Scene* running = runningScene_;
    runningScene_ = nullptr;
    transition_ = nullptr;
    retire(running);
    if (running != nullptr) running->release();
    assign(nextScene_, nullptr);
    assign(pendingScene_, nullptr);
    AutoreleasePool::getInstance().drain();
    sceneLeft_ = false;
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
}

}  // namespace engine
