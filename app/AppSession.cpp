// The frame of a session: clock, host answers, input, main loop.
#include "app/AppSession.h"

#include "app/ArrowKeySwipe.h"
#include "app/InProcessHost.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Semantics.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/render/GLView.h"
#include "engine/store/UserDefault.h"

namespace {

// Down, move and up share this one id, so the dispatcher sees them as a single finger.
constexpr int kTouchId = 0;

}  // namespace

AppSession::AppSession(engine::Application& app, engine::HeadlessClock* clock) : app_(app), clock_(clock) {}

void AppSession::launch() {
    if (launched_) return;
    // Set before the application is called, so a nested launch returns at once.
    launched_ = true;
    app_.initGLContextAttrs();
    app_.applicationDidFinishLaunching();
    if (engine::GLView* view = engine::Application::getOpenGLView()) {
        // Runs after the launch so that the window size the game chose during it is the one read.
        // Without a view there is nothing to size.
        view->setFrameSize(engine::Director::getInstance()->getWinSize());
    }
}

// The frame is counted and the clock advanced before anything can skip it, so time also passes in
// the background. Host answers come before input, and input before the main loop, so a frame's
// update sees both.
void AppSession::runFrame(float dt, engine::Renderer* renderer) {
    ++frames_;
    if (clock_ != nullptr) clock_->advanceFrame();
    // Taken even if the frame is then skipped: in the background, or while the director is not
    // animating, these events are dropped and do not pile up for later.
    std::vector<engine::InputEvent> due = input_.takeNextFrame();
    engine::Director* director = engine::Director::getInstance();
    if (inBackground_ || !director->isAnimating()) return;
    InProcessHost::getInstance().deliverPendingAnswers();
    for (const engine::InputEvent& event : due) dispatch(event);
    director->mainLoop(dt, renderer);
}

void AppSession::pressKey(engine::KeyCode key) {
    using Kind = KeyboardFocus::Press::Kind;
    // The list is made only once the focus is taken, or asked to be.
    const bool tab = key == engine::KeyCode::KEY_TAB || key == engine::KeyCode::KEY_SHIFT_TAB;
    const KeyboardFocus::Items items =
        focus_.isTaken() || tab ? engine::semanticsNow().items : KeyboardFocus::Items();
    const KeyboardFocus::Press press =
        focus_.press(key, items, engine::Director::getInstance()->getWinSize());
    // A key's touches follow what is queued already, so two keys in a row never mix theirs.
    switch (press.kind) {
        case Kind::None:
            break;
        case Kind::Key:
            input_.add({engine::InputEvent::Kind::Key, engine::Point2D(), key});
            break;
        case Kind::Tap:
            input_.addTap(press.from, input_.framesQueued());
            break;
        case Kind::Swipe:
            input_.addSwipe(press.from, press.to, ArrowKeySwipe::kFrames, input_.framesQueued());
            break;
    }
}

bool AppSession::focusOn(int id) { return focus_.focus(id, engine::semanticsNow().items); }

bool AppSession::activate(int id) {
    engine::Point2D at;
    if (!focus_.activate(id, engine::semanticsNow().items, at)) return false;
    input_.addTap(at, input_.framesQueued());
    return true;
}

void AppSession::dispatch(const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher& dispatcher = director->getEventDispatcher();
    // The observer hears of the event before the game reacts. frames_ was already raised by
    // runFrame, so the first frame reports 1.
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
            // A key is pressed and released within the same frame; there is no held state.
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

// The cast comes before the division to keep the fraction: 90 frames at 60 per second give 1.5.
double AppSession::elapsedSeconds() const { return static_cast<double>(frames_) / engine::kFramesPerSecond; }
