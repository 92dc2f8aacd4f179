// Window set-up and the two loops: the interactive one with measured frame times, and the scripted one.
#include "app/DesktopRunner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/ArrowKeySwipe.h"
#include "app/CommandLine.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRecorder.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace {

const char* const kWindowTitle = "GlimmoSpecial";
// A frame that took longer (the window was dragged, the machine slept) counts as this long.
constexpr double kLongestFrameSeconds = 0.1;

}  // namespace

int DesktopRunner::run(engine::Application& app) {
    std::string error;
    std::unique_ptr<engine::SdlWindow> window =
        engine::SdlWindow::create(kWindowTitle, options_.width, options_.height, options_.zoom, error);
    if (!window) {
        std::cerr << "glimmospecial: no display to open a window on (" << error
                  << "); run with --headless to play from a script\n";
        return 1;
    }
    engine::SdlRenderer& renderer = window->renderer();
    engine::SdlTextRasterizer text;
    engine::Renderer::setCurrent(&renderer);
    engine::TextRasterizer::setCurrent(&text);
    engine::AudioEngine::getInstance()->setBackend(engine::SdlAudioBackend::create());
    const engine::Size winSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    engine::Director::getInstance()->setWinSize(winSize);

    const bool scripted = !options_.scriptFile.empty();
    engine::HeadlessClock* virtualClock = nullptr;
    if (scripted) {
        auto clock = std::make_unique<engine::HeadlessClock>(options_.epochSeconds);
        virtualClock = clock.get();
        engine::Clock::install(std::move(clock));
    } else {
        engine::Clock::install(std::make_unique<engine::SystemClock>());
    }
    AppSession session(app, virtualClock);
    std::unique_ptr<ScriptRecorder> recorder;
    if (!options_.recordFile.empty() && !scripted) {
        recorder = std::make_unique<ScriptRecorder>(options_.recordFile);
        session.setEventObserver(
            [&](const engine::InputEvent& event, unsigned long frame) { recorder->record(event, frame); });
    }

    bool closed = false;
    std::vector<engine::InputEvent> events;
    // Window events: touches and keys wait for the next frame, lifecycle changes apply at once.
    auto pump = [&] {
        events.clear();
        window->pollEvents(events);
        for (const engine::InputEvent& event : events) {
            using Kind = engine::InputEvent::Kind;
            engine::Point2D from, to;
            if (event.kind == Kind::Quit) {
                closed = true;
            } else if (event.kind == Kind::Background || event.kind == Kind::Foreground) {
                if (recorder) recorder->record(event, session.framesRun() + 1);
                if (event.kind == Kind::Background)
                    session.enterBackground();
                else
                    session.enterForeground();
            } else if (scripted) {
                // A scripted run takes its input from the script only.
            } else if (event.kind == Kind::Key && ArrowKeySwipe::ends(event.key, winSize, from, to)) {
                session.input().addSwipe(from, to, ArrowKeySwipe::kFrames);
            } else {
                session.input().add(event);
            }
        }
    };
    auto showTitle = [&] {
        if (engine::GLView* view = engine::Application::getOpenGLView()) window->setTitle(view->getTitle());
    };

    int code = 0;
    if (scripted) {
        std::ifstream script(options_.scriptFile);
        if (!script) {
            std::cerr << "glimmospecial: cannot read the script " << options_.scriptFile << "\n";
            code = 1;
        } else {
            renderer.setKeepLastFrame(true);
            ScriptDriver::Hooks hooks;
            hooks.runFrame = [&] {
                pump();
                session.runFrame(AppSession::kFrameSeconds, &renderer);
                showTitle();
                if (closed) engine::Director::getInstance()->end();
            };
            hooks.saveShot = [&](const std::string& path) { return renderer.savePng(path); };
            ScriptDriver driver(session, hooks, std::cout);
            code = driver.run(script);
        }
    } else {
        session.launch();
        showTitle();
        const double frameSeconds = engine::Director::getInstance()->getAnimationInterval();
        double last = engine::SdlWindow::now();
        while (!closed && !session.isEnded()) {
            pump();
            const double now = engine::SdlWindow::now();
            const double dt = std::min(now - last, kLongestFrameSeconds);
            last = now;
            session.runFrame(static_cast<float>(dt), &renderer);
            showTitle();
            engine::SdlWindow::sleep(frameSeconds - (engine::SdlWindow::now() - now));
        }
        if (recorder) recorder->finish(session.framesRun());
    }

    AppEnvironment::shutdown();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
    return code;
}
