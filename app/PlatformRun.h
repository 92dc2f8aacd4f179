// One run of the game on a platform, the same for every runner and the benchmarks: the platform's
// renderer, text and sound put under the engine (and taken away again, after the environment is shut
// down) with the virtual clock from --epoch, the platform's events turned into the session's input, the
// one real-time loop that paces the frames by the platform's clock, and the script hooks.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/ScriptDriver.h"
#include "engine/platform/InputEvent.h"

class AppEnvironment;
struct CommandLine;

namespace engine {
class Application;
class FramePacer;
class Platform;
class Renderer;
}  // namespace engine

class PlatformRun {
public:
    // environment, prepared, is shut down when the run ends, while the platform's renderer is still there.
    PlatformRun(engine::Application& app, engine::Platform& platform, const CommandLine& options,
                AppEnvironment& environment);
    // Shuts the app's environment down and takes the platform away from the engine.
    ~PlatformRun();
    PlatformRun(const PlatformRun&) = delete;
    PlatformRun& operator=(const PlatformRun&) = delete;

    AppSession& session() { return session_; }

    // Sees every event of the platform but the request to close, before a change of lifecycle is
    // applied; touches and keys reach the game only through it. Without one (a scripted run) the
    // script is the only input.
    using EventHandler = std::function<void(const engine::InputEvent&)>;
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    // Played by hand: a touch or key of the player's for the next frame, an arrow key as a swipe across
    // the middle of the screen; other events are not the player's input and are left alone.
    void addPlayerInput(const engine::InputEvent& event);

    // Launches the game and shows its title.
    void launch();
    // One frame of 1/60 s: the platform's events, the session's frame (drawn when shown and the platform
    // shows every frame), the title.
    void runFrame(bool shown = true);
    // True once the platform asked to close.
    bool isClosed() const { return closed_; }

    // Real-time play. frame(shown) runs one frame and returns false to stop; the frames come due every
    // frameSeconds of the platform's real clock, and at each tick of it the frames due run with only the
    // last drawn. Far behind (the window was dragged, the tab throttled, the machine slept), time slips
    // instead of racing to catch up.
    using Frame = std::function<bool(bool shown)>;
    void startPacing(double frameSeconds, Frame frame);
    // A tick of the real clock at now seconds: the frames due. False once the frames have stopped.
    bool tick(double now);
    // An undrawn frame out of turn, counted as the next one due (the browser's, as the page hides).
    void runFrameEarly();
    // startPacing, then ticks on the platform's own clock, waiting in between, until frame stops; a
    // surface that is not shown runs the frames back to back.
    void runPaced(double frameSeconds, Frame frame);
    // The frame length the application entry set (1/60 s), by which play in real time is paced.
    static double frameInterval();

    // Whether the keyboard's focus is drawn as a ring over the frame once a key or the page took it (the
    // default); the page draws its own.
    void setShowsFocusRing(bool shows) { showsFocusRing_ = shows; }

    // What a script's commands need of the run: frames (drawn when drawFrames and the platform shows
    // them; a close ends the main loop) and shots (the scene drawn for the picture unless the frame on
    // show is it).
    ScriptDriver::Hooks scriptHooks(bool drawFrames);
    // Plays the script (firstCommand, then its lines) frame by frame; the exit code. A shown surface
    // keeps the last frame on show until it is closed, unless --exit-at-end or the script's `quit`.
    int playScript(std::istream& script, const std::string& firstCommand, std::ostream& out);

private:
    void pump();
    void showTitle();
    void drawFocusRing(engine::Renderer& renderer);

    engine::Platform& platform_;
    const CommandLine& options_;
    AppEnvironment& environment_;
    AppSession session_;
    EventHandler handler_;
    std::vector<engine::InputEvent> events_;
    bool closed_ = false;
    bool showsFocusRing_ = true;
    Frame frame_;
    std::unique_ptr<engine::FramePacer> pacer_;
};
