// Installing a platform under the engine, and the frame and script loop every runner shares.
#include "app/PlatformRun.h"

#include <iostream>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/ScriptDriver.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/platform/headless/HeadlessClock.h"

namespace {

// Installs the engine's clock: the virtual one from --epoch, which is returned for the session to
// advance, or the platform's real-time clock.
engine::HeadlessClock* installClock(engine::Platform& platform, const CommandLine& options,
                                    bool virtualTime) {
    if (!virtualTime) {
        engine::Clock::install(platform.createClock());
        return nullptr;
    }
    auto clock = std::make_unique<engine::HeadlessClock>(options.epochSeconds);
    engine::HeadlessClock* installed = clock.get();
    engine::Clock::install(std::move(clock));
    return installed;
}

}  // namespace

PlatformRun::PlatformRun(engine::Application& app, engine::Platform& platform, const CommandLine& options,
                         bool virtualTime)
    : platform_(platform), session_(app, installClock(platform, options, virtualTime)) {
    engine::Renderer::setCurrent(&platform_.renderer());
    engine::TextRasterizer::setCurrent(&platform_.textRasterizer());
    engine::AudioEngine::getInstance()->setBackend(platform_.createAudioBackend());
    engine::Director::getInstance()->setWinSize(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
}

PlatformRun::~PlatformRun() {
    AppEnvironment::shutdown();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
}

void PlatformRun::launch() {
    session_.launch();
    showTitle();
}

void PlatformRun::runFrame(float dt) {
    pump();
    session_.runFrame(dt, platform_.showsEveryFrame() ? &platform_.renderer() : nullptr);
    showTitle();
}

int PlatformRun::playScript(std::istream& script, std::ostream& out) {
    platform_.keepShownFrames();
    engine::Director* director = engine::Director::getInstance();
    ScriptDriver::Hooks hooks;
    hooks.runFrame = [&] {
        runFrame(AppSession::kFrameSeconds);
        if (closed_) director->end();
    };
    hooks.saveShot = [&](const std::string& path) {
        // A surface that is not shown is drawn only now, for the picture.
        if (!platform_.showsEveryFrame()) director->drawScene(platform_.renderer());
        return platform_.renderer().savePng(path);
    };
    ScriptDriver driver(session_, hooks, out);
    return driver.run(script);
}

void PlatformRun::pump() {
    using Kind = engine::InputEvent::Kind;
    events_.clear();
    platform_.pollEvents(events_);
    for (const engine::InputEvent& event : events_) {
        if (event.kind == Kind::Quit) {
            closed_ = true;
            continue;
        }
        if (handler_) handler_(event);
        // Lifecycle changes do not wait for a frame.
        if (event.kind == Kind::Background) session_.enterBackground();
        if (event.kind == Kind::Foreground) session_.enterForeground();
    }
}

void PlatformRun::showTitle() {
    if (engine::GLView* view = engine::Application::getOpenGLView()) platform_.setTitle(view->getTitle());
}
