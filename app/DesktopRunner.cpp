// Window set-up and the two loops: the interactive one with measured frame times, and the scripted one.
#include "app/DesktopRunner.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/JsonDump.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRecorder.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FrameLength.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/UserDefault.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace {

const char* const kWindowTitle = "GlimmoSpecial";
// Further behind the real clock than this (the window was dragged, the machine slept), game time slips
// instead of racing to catch up.
constexpr double kMostBehindSeconds = 0.25;
// How often the held last frame of a finished script is drawn again.
constexpr double kHeldFrameSeconds = 0.05;
// An arrow key swipes across the middle of the window: a third of its width in about 0.1 s.
constexpr float kArrowSwipeWidthFraction = 1.0f / 3.0f;
constexpr int kArrowSwipeFrames = 6;

// The swipe an arrow key stands for, or false for other keys.
bool arrowSwipe(engine::KeyCode key, const engine::Size& window, engine::Point2D& from, engine::Point2D& to) {
    const engine::Point2D centre(window.width / 2, window.height / 2);
    const float half = window.width * kArrowSwipeWidthFraction / 2;
    engine::Point2D direction;
    switch (key) {
        case engine::KeyCode::KEY_LEFT_ARROW:
            direction = engine::Point2D(-1, 0);
            break;
        case engine::KeyCode::KEY_RIGHT_ARROW:
            direction = engine::Point2D(1, 0);
            break;
        case engine::KeyCode::KEY_UP_ARROW:
            direction = engine::Point2D(0, 1);
            break;
        case engine::KeyCode::KEY_DOWN_ARROW:
            direction = engine::Point2D(0, -1);
            break;
        default:
            return false;
    }
    from = centre - direction * half;
    to = centre + direction * half;
    return true;
}

}  // namespace

int DesktopRunner::run(engine::Application& app, std::istream* script, const std::string& firstCommand) {
    const bool scripted = script != nullptr;
    // The recording starts before the window opens, so that a path it cannot write stops the run at once.
    std::unique_ptr<ScriptRecorder> recorder;
    if (!options_.recordFile.empty() && !scripted) {
        recorder = std::make_unique<ScriptRecorder>(options_.recordFile);
        recorder->start(options_.recordedArgs(), engine::UserDefault::getInstance()->getAll());
        if (!recorder->isWriting()) {
            std::cerr << "glimmospecial: cannot write the recording to " << options_.recordFile << "\n";
            AppEnvironment::shutdown();
            return AppEnvironment::kFailedExitCode;
        }
    }

    engine::SdlWindow::Opening opening;
    std::unique_ptr<engine::SdlWindow> window =
        engine::SdlWindow::create(kWindowTitle, options_.width, options_.height, options_.zoom, opening);
    if (!window) {
        if (opening.noDisplay)
            std::cerr << "glimmospecial: no display to open a window on (" << opening.error
                      << "); run with --headless to play from a script\n";
        else
            std::cerr << "glimmospecial: " << opening.error << "\n";
        AppEnvironment::shutdown();
        return AppEnvironment::kFailedExitCode;
    }
    if (!opening.notice.empty()) std::cerr << "glimmospecial: " << opening.notice << "\n";
    engine::SdlRenderer& renderer = window->renderer();
    engine::SdlTextRasterizer text;
    engine::Renderer::setCurrent(&renderer);
    engine::TextRasterizer::setCurrent(&text);
    std::string soundOff;
    std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::create(soundOff);
    if (!audio) std::cerr << "glimmospecial: sound is off (" << soundOff << ")\n";
    engine::AudioEngine::getInstance()->setBackend(std::move(audio));
    const engine::Size winSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(winSize);

    // Played by hand or from a script, time moves in whole frames from the epoch, as headless.
    auto clock = std::make_unique<engine::HeadlessClock>(options_.epochSeconds);
    engine::HeadlessClock* virtualClock = clock.get();
    engine::Clock::install(std::move(clock));
    AppSession session(app, virtualClock);
    if (recorder) {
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
            } else if (event.kind == Kind::Key && arrowSwipe(event.key, winSize, from, to)) {
                session.input().addSwipe(from, to, kArrowSwipeFrames);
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
        renderer.setKeepLastFrame(true);
        ScriptDriver::Hooks hooks;
        hooks.runFrame = [&] {
            pump();
            session.runFrame(engine::kFrameSeconds, &renderer);
            showTitle();
            if (closed) director->end();
        };
        hooks.saveShot = [&](const std::string& path) { return renderer.savePng(path); };
        ScriptDriver driver(session, hooks, std::cout);
        code = driver.run(*script, firstCommand);
        // The last frame stays on show until the window is closed.
        while (!options_.exitAtEnd && !driver.quitAsked() && !closed && !session.isEnded()) {
            pump();
            director->drawScene(renderer);
            engine::SdlWindow::sleep(kHeldFrameSeconds);
        }
    } else {
        session.launch();
        showTitle();
        double due = engine::SdlWindow::now();
        while (!closed && !session.isEnded()) {
            pump();
            session.runFrame(engine::kFrameSeconds, &renderer);
            showTitle();
            if (frameObserver_ && !frameObserver_()) closed = true;
            due += engine::kFrameSeconds;
            // Every frame is 1/60 s of game time, so that a recording replays frame for frame. When
            // drawing falls behind the real clock, frames run undrawn until it has caught up.
            const double now = engine::SdlWindow::now();
            if (now - due > kMostBehindSeconds) due = now - kMostBehindSeconds;
            while (now - due >= engine::kFrameSeconds && !closed && !session.isEnded()) {
                pump();
                session.runFrame(engine::kFrameSeconds, nullptr);
                due += engine::kFrameSeconds;
            }
            engine::SdlWindow::sleep(due - now);
        }
        if (recorder) {
            recorder->finish(session.framesRun());
            // What the replay of the recording ends on.
            if (session.isEnded())
                std::cout << ScriptDriver::kLoopEndedLine << std::endl;
            else
                std::cout << JsonDump::line(session.elapsedSeconds()) << std::endl;
            if (!recorder->isWriting()) {
                std::cerr << "glimmospecial: the recording " << options_.recordFile
                          << " could not be written to its end\n";
                code = AppEnvironment::kFailedExitCode;
            }
        }
    }

    AppEnvironment::shutdown();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
    return code;
}
