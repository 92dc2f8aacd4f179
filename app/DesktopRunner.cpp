// The window platform under the run: played by hand on the run's real-time loop with arrow keys and
// recording, or from a script.
#include "app/DesktopRunner.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/JsonDump.h"
#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRecorder.h"
#include "engine/core/ErrorLines.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/store/UserDefault.h"

namespace {

const char* const kWindowTitle = "GlimmoSpecial";
#if defined(__GLIBC__)
constexpr int kLargeBlockBytes = 128 * 1024;  // glibc's own starting threshold
#endif

}  // namespace

int DesktopRunner::run(engine::Application& app, std::istream* script, const std::string& firstCommand) {
#if defined(__GLIBC__)
    // A window decodes pictures of megabytes and lets them go screen after screen. glibc would raise its
    // mmap threshold past the first one freed and keep the later ones in heaps it seldom gives back; a
    // fixed threshold maps each large block on its own, so that letting go of it gives it back.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
    const bool scripted = script != nullptr;
    // The recording starts before the window opens, so that a path it cannot write stops the run at once.
    std::unique_ptr<ScriptRecorder> recorder;
    if (!options_.recordFile.empty() && !scripted) {
        recorder = std::make_unique<ScriptRecorder>(options_.recordFile);
        recorder->start(options_.recordedArgs(), engine::UserDefault::getInstance()->getAll());
        if (!recorder->isWriting()) {
            engine::writeErrorLine("glimmospecial: cannot write the recording to " + options_.recordFile);
            return AppEnvironment::kFailedExitCode;
        }
    }

    // The store opens (its file read and checked, or a fresh one made, with the syncs either takes) on
    // a thread of its own while the window opens; nothing else uses the store until both are done.
    std::thread storeOpening;
    try {
        storeOpening = std::thread([] { engine::UserDefault::openNow(); });
    } catch (const std::system_error&) {
        // No thread to spare: the store opens when first read.
    }
    engine::SdlWindow::Opening opening;
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::createWindow(
        kWindowTitle, options_.width, options_.height, options_.zoom, opening);
    if (storeOpening.joinable()) storeOpening.join();
    if (!platform) {
        if (opening.noDisplay)
            engine::writeErrorLine("glimmospecial: no display to open a window on (" + opening.error +
                                   "); run with --headless to play from a script");
        else
            engine::writeErrorLine("glimmospecial: " + opening.error);
        return AppEnvironment::kFailedExitCode;
    }
    if (!opening.notice.empty()) engine::writeErrorLine("glimmospecial: " + opening.notice);
    PlatformRun run(app, *platform, options_, environment_);
    if (scripted) return run.playScript(*script, firstCommand, std::cout);

    AppSession& session = run.session();
    if (recorder) {
        session.setEventObserver(
            [&](const engine::InputEvent& event, unsigned long frame) { recorder->record(event, frame); });
    }
    // Touches and keys wait for the next frame; a change of lifecycle is recorded as it happens.
    run.setEventHandler([&](const engine::InputEvent& event) {
        using Kind = engine::InputEvent::Kind;
        if (recorder && (event.kind == Kind::Background || event.kind == Kind::Foreground))
            recorder->record(event, session.framesRun() + 1);
        run.addPlayerInput(event);
    });
    run.launch();
    // Every frame is 1/60 s of game time, so that a recording replays frame for frame; the frames that
    // fell behind the window's clock run undrawn.
    run.runPaced(PlatformRun::frameInterval(), [&](bool shown) {
        if (run.isClosed() || session.isEnded()) return false;
        run.runFrame(shown);
        return !shown || !frameObserver_ || frameObserver_();
    });
    int code = 0;
    if (recorder) {
        recorder->finish(session.framesRun());
        // What the replay of the recording ends on: the final dump, and the end of the main loop when the
        // game itself quit.
        std::cout << JsonDump::line(session.elapsedSeconds()) << std::endl;
        if (session.isEnded()) std::cout << ScriptDriver::kLoopEndedLine << std::endl;
        if (!recorder->isWriting()) {
            engine::writeErrorLine("glimmospecial: the recording " + options_.recordFile +
                                   " could not be written to its end");
            code = AppEnvironment::kFailedExitCode;
        }
    }
    return code;
}
