// The window platform and the two loops: the interactive one with measured frame times and arrow keys,
// and the scripted one.
#include "app/DesktopRunner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "app/ScriptRecorder.h"
#include "engine/Director.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

const char* const kWindowTitle = "GlimmoSpecial";
// A frame that took longer (the window was dragged, the machine slept) counts as this long.
constexpr double kLongestFrameSeconds = 0.1;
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

int DesktopRunner::run(engine::Application& app) {
    std::string error;
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::createWindow(
        kWindowTitle, options_.width, options_.height, options_.zoom, error);
    if (!platform) {
        std::cerr << "glimmospecial: no display to open a window on (" << error
                  << "); run with --headless to play from a script\n";
        return 1;
    }
    const bool scripted = !options_.scriptFile.empty();
    PlatformRun run(app, *platform, options_, scripted);
    if (scripted) {
        std::ifstream script(options_.scriptFile);
        if (!script) {
            std::cerr << "glimmospecial: cannot read the script " << options_.scriptFile << "\n";
            return 1;
        }
        return run.playScript(script, std::cout);
    }

    AppSession& session = run.session();
    std::unique_ptr<ScriptRecorder> recorder;
    if (!options_.recordFile.empty()) {
        recorder = std::make_unique<ScriptRecorder>(options_.recordFile);
        session.setEventObserver(
            [&](const engine::InputEvent& event, unsigned long frame) { recorder->record(event, frame); });
    }
    const engine::Size winSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    // Touches and keys wait for the next frame; a change of lifecycle is recorded as it happens.
    run.setEventHandler([&](const engine::InputEvent& event) {
        using Kind = engine::InputEvent::Kind;
        engine::Point2D from, to;
        if (event.kind == Kind::Background || event.kind == Kind::Foreground) {
            if (recorder) recorder->record(event, session.framesRun() + 1);
        } else if (event.kind == Kind::Key && arrowSwipe(event.key, winSize, from, to)) {
            session.input().addSwipe(from, to, kArrowSwipeFrames);
        } else {
            session.input().add(event);
        }
    });
    run.launch();
    platform->runLoop(engine::Director::getInstance()->getAnimationInterval(), [&](double seconds) {
        run.runFrame(static_cast<float>(std::min(seconds, kLongestFrameSeconds)));
        return !run.isClosed() && !session.isEnded();
    });
    if (recorder) recorder->finish(session.framesRun());
    return 0;
}
