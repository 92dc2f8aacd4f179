// Installing a platform under the engine, and the frame, real-time and script loops every runner shares.
#include "app/PlatformRun.h"

#include <iostream>
#include <memory>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/InstalledGames.h"
#include "app/ScriptDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/FrameLength.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Semantics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace {

// How often the held last frame of a finished script is drawn again.
constexpr double kHeldFrameSeconds = 0.05;
// Further behind the real clock than this, game time slips instead of racing to catch up.
constexpr double kMostBehindSeconds = 0.25;
// The focus ring: a band of a bright yellow between two dark lines, outside the focused box, so that it
// shows on light screens and dark ones alike.
constexpr float kRingBandPixels = 3;
constexpr float kRingEdgePixels = 1;
const engine::Color4B kRingBand(255, 210, 0, 255);
const engine::Color4B kRingEdge(0, 0, 0, 255);

// A frame `width` pixels wide just inside the border of rect.
void drawFrame(engine::Renderer& renderer, const engine::Rect& rect, float width,
               const engine::Color4B& colour) {
    const engine::AffineTransform& none = engine::AffineTransform::identity();
    const engine::Rect& uv = engine::Renderer::kFullTexture;
    const float x = rect.getMinX(), y = rect.getMinY(), w = rect.size.width, h = rect.size.height;
    renderer.drawRect(nullptr, none, engine::Rect(x, y, w, width), uv, colour);
    renderer.drawRect(nullptr, none, engine::Rect(x, y + h - width, w, width), uv, colour);
    renderer.drawRect(nullptr, none, engine::Rect(x, y + width, width, h - 2 * width), uv, colour);
    renderer.drawRect(nullptr, none, engine::Rect(x + w - width, y + width, width, h - 2 * width), uv,
                      colour);
}

engine::Rect grown(const engine::Rect& rect, float by) {
    return engine::Rect(rect.getMinX() - by, rect.getMinY() - by, rect.size.width + 2 * by,
                        rect.size.height + 2 * by);
}

// Played by hand or from a script, time moves in whole frames from the epoch on every platform; the
// clock is the engine's, the session advances it.
engine::HeadlessClock* installVirtualClock(const CommandLine& options) {
    auto clock = std::make_unique<engine::HeadlessClock>(options.epochSeconds);
    // The pointer is taken before the move hands ownership to engine::Clock; the session advances
    // the clock through it but does not own it.
    engine::HeadlessClock* installed = clock.get();
    engine::Clock::install(std::move(clock));
    return installed;
}

}  // namespace

PlatformRun::PlatformRun(engine::Application& app, engine::Platform& platform, const CommandLine& options,
                         AppEnvironment& environment)
    : platform_(platform),
      options_(options),
      environment_(environment),
      session_(app, installVirtualClock(options)) {
    InstalledGames::install();
    engine::Renderer::setCurrent(&platform_.renderer());
    engine::TextRasterizer::setCurrent(&platform_.textRasterizer());
    std::string soundOff;
    std::unique_ptr<engine::AudioBackend> audio = platform_.createAudioBackend(soundOff);
    if (!audio && !soundOff.empty()) engine::writeErrorLine("glimmospecial: sound is off (" + soundOff + ")");
    engine::AudioEngine::getInstance()->setBackend(std::move(audio));
    engine::Director::getInstance()->setWinSize(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    engine::Director::getInstance()->setDrawnOverScene(
        [this](engine::Renderer& renderer) { drawFocusRing(renderer); });
}

PlatformRun::~PlatformRun() {
    engine::Director::getInstance()->setDrawnOverScene(nullptr);
    environment_.shutdown();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
}

void PlatformRun::launch() {
    session_.launch();
    showTitle();
}

void PlatformRun::addPlayerInput(const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    if (event.kind == Kind::Background || event.kind == Kind::Foreground || event.kind == Kind::Quit) return;
    if (event.kind == Kind::Key)
        session_.pressKey(event.key);
    else
        session_.input().add(event);
}

void PlatformRun::runFrame(bool shown) {
    AppEnvironment::deliverReports();
    pump();
    session_.runFrame(engine::kFrameSeconds,
                      shown && platform_.showsEveryFrame() ? &platform_.renderer() : nullptr);
    showTitle();
}

// A set frame_ is the sign that pacing runs; tick() and runFrameEarly() test it before they touch
// pacer_, so the two are set together.
void PlatformRun::startPacing(double frameSeconds, Frame frame) {
    frame_ = std::move(frame);
    pacer_ = std::make_unique<engine::FramePacer>(frameSeconds, kMostBehindSeconds);
}

bool PlatformRun::tick(double now) {
    if (!frame_) return false;
    const int count = pacer_->framesDue(now);
    for (int i = 1; i <= count; ++i) {
        // With three frames due the calls are frame(false), frame(false), frame(true): the game
        // catches up but only the newest picture is drawn.
        if (!frame_(i == count)) {
            // Dropping the callback makes every later tick return false at once.
            frame_ = nullptr;
            return false;
        }
    }
    return true;
}

void PlatformRun::runFrameEarly() {
    if (!frame_) return;
    if (!frame_(false)) frame_ = nullptr;
    pacer_->frameRunEarly();
}

void PlatformRun::runPaced(double frameSeconds, Frame frame) {
    startPacing(frameSeconds, std::move(frame));
    // With nothing shown there is no real time to keep, so tick() and the pacer are bypassed.
    if (!platform_.showsEveryFrame()) {
        while (frame_ && frame_(true)) {
        }
        frame_ = nullptr;
        return;
    }
    while (tick(platform_.now())) {
        // The clock is read again because the frames themselves took time; a wait of zero or less
        // goes straight to the next tick.
        const double wait = pacer_->nextDue() - platform_.now();
        if (wait > 0) platform_.sleep(wait);
    }
}

double PlatformRun::frameInterval() { return engine::Director::getInstance()->getAnimationInterval(); }

// The hooks capture this, so the run must outlive whoever holds them.
ScriptDriver::Hooks PlatformRun::scriptHooks(bool drawFrames) {
    ScriptDriver::Hooks hooks;
    hooks.runFrame = [this, drawFrames] {
        runFrame(drawFrames);
        // pump() only records the request to close; ending the director here lets the script
        // driver stop in the middle of a long wait.
        if (closed_) engine::Director::getInstance()->end();
    };
    hooks.saveShot = [this, drawFrames](const std::string& path) {
        // The frame on show is kept only when frames are drawn on a shown surface; otherwise the scene is
        // drawn now, for the picture.
        if (!drawFrames || !platform_.showsEveryFrame())
            engine::Director::getInstance()->drawScene(platform_.renderer());
        return platform_.renderer().savePng(path);
    };
    return hooks;
}

int PlatformRun::playScript(std::istream& script, const std::string& firstCommand, std::ostream& out) {
    platform_.keepShownFrames();
    ScriptDriver driver(session_, scriptHooks(true), out);
    const int code = driver.run(script, firstCommand, !options_.scriptFile.empty());
    if (platform_.showsEveryFrame()) {
        runPaced(kHeldFrameSeconds, [&](bool shown) {
            if (options_.exitAtEnd || driver.quitAsked() || closed_ || session_.isEnded()) return false;
            if (shown) {
                pump();
                engine::Director::getInstance()->drawScene(platform_.renderer());
            }
            return true;
        });
    }
    return code;
}

// Events are handled in the order the platform gave them, the handler before any lifecycle change.
// The handler must not pump again, since that would clear events_ while this loop walks it.
void PlatformRun::pump() {
    using Kind = engine::InputEvent::Kind;
    events_.clear();
    platform_.pollEvents(events_);
    for (const engine::InputEvent& event : events_) {
        if (event.kind == Kind::Quit) {
            // Only a flag: the events after it are still handled, and the loops that check closed_
            // do the stopping.
            closed_ = true;
            continue;
        }
        if (handler_) handler_(event);
        // Lifecycle changes do not wait for a frame.
        if (event.kind == Kind::Background) session_.enterBackground();
        if (event.kind == Kind::Foreground) session_.enterForeground();
    }
}

void PlatformRun::drawFocusRing(engine::Renderer& renderer) {
    // Nothing is asked of the scene until a key or the page took the focus.
    if (!showsFocusRing_ || !session_.focus().isTaken()) return;
    const KeyboardFocus::Items items = engine::semanticsNow().items;
    const engine::SemanticItem* focused = session_.focus().focusedItem(items);
    if (focused == nullptr) return;
    drawFrame(renderer, grown(focused->box, kRingBandPixels + 2 * kRingEdgePixels),
              kRingBandPixels + 2 * kRingEdgePixels, kRingEdge);
    drawFrame(renderer, grown(focused->box, kRingBandPixels + kRingEdgePixels), kRingBandPixels, kRingBand);
}

void PlatformRun::showTitle() {
    if (engine::GLView* view = engine::Application::getOpenGLView()) platform_.setTitle(view->getTitle());
}
