// The frame of a session: clock, host answers, input, main loop.
#include "app/AppSession.h"

#include "app/InProcessHost.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/render/GLView.h"
#include "engine/store/UserDefault.h"

namespace {

constexpr int kTouchId = 0;

}  // namespace

AppSession::AppSession(engine::Application& app, engine::HeadlessClock* clock) : app_(app), clock_(clock) {}

void AppSession::launch() {
    if (launched_) return;
    launched_ = true;
    app_.initGLContextAttrs();
    app_.applicationDidFinishLaunching();
    if (engine::GLView* view = engine::Application::getOpenGLView()) {
        view->setFrameSize(engine::Director::getInstance()->getWinSize());
    }
}

void AppSession::runFrame(float dt, engine::Renderer* renderer) {
    ++frames_;
    if (clock_ != nullptr) clock_->advanceFrame();
    std::vector<engine::InputEvent> due = input_.takeNextFrame();
    engine::Director* director = engine::Director::getInstance();
    if (inBackground_ || !director->isAnimating()) return;
    InProcessHost::getInstance().deliverPendingAnswers();
    for (const engine::InputEvent& event : due) dispatch(event);
    director->mainLoop(dt, renderer);
}

void AppSession::dispatch(const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher& dispatcher = director->getEventDispatcher();
    if (observer_) observer_(event, frames_);
    // While scenes change (or wait for their files) the dispatcher holds every touch and key back itself.
    switch (event.kind) {
        case Kind::TouchDown:
            dispatcher.dispatchTouchBegan(kTouchId, event.location);
            break;
        case Kind::TouchMove:
            dispatcher.dispatchTouchMoved(kTouchId, event.location);
            break;
        case Kind::TouchUp:
            dispatcher.dispatchTouchEnded(kTouchId, event.location);
            break;
        case Kind::Key:
            dispatcher.dispatchKeyPressed(event.key);
            dispatcher.dispatchKeyReleased(event.key);
            break;
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Quit:
            // Lifecycle changes do not wait for a frame: the runners call the session for them.
            break;
    }
}

void AppSession::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    if (launched_) app_.applicationDidEnterBackground();
    // A phone may end a program in the background without a word: what the store was handed is
    // written before the program waits there.
    engine::UserDefault::flush();
}

void AppSession::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (launched_) app_.applicationWillEnterForeground();
}

bool AppSession::isEnded() const { return engine::Director::getInstance()->isEnded(); }

double AppSession::elapsedSeconds() const { return static_cast<double>(frames_) / engine::kFramesPerSecond; }
