// The game in a browser tab: the web platform under the same run as the desktop's, the store on the
// tab's persistent file system, the page's host, and runner commands from the page.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"

class AppEnvironment;
struct CommandLine;

namespace engine {
class Application;
struct InputEvent;
class WebPlatform;
}  // namespace engine

class WebRunner {
public:
    // What moves the game on: the page's animation frames (played by hand), or only the runner commands
    // (a test plays a script frame by frame as the headless runner does, and the game launches with the
    // first command that lets time pass; animation frames just draw where it is).
    enum class Clock { AnimationFrames, Script };

    // Sets the platform up and, on animation frames, launches the game; none when the page has no WebGL.
    // environment is prepared; the run shuts it down.
    static std::unique_ptr<WebRunner> start(engine::Application& app, const CommandLine& options,
                                            AppEnvironment& environment,
                                            Clock clock = Clock::AnimationFrames);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Hands the frames to the page's animation loop and control to the browser; it does not return, so
    // the runner must not live on the caller's stack.
    void run();
    // The page's animation frame at nowSeconds of real time, a tick of the run's real-time loop: the
    // frames that have come due since the last one, the last of them drawn; false once the game has
    // ended (or before run()).
    bool animationFrame(double nowSeconds);
    // What the page saw the player do. The page stops its animation frames once hidden, so going to the
    // background runs an undrawn frame at once to hand the change over.
    void push(const engine::InputEvent& event);
    // One runner command line, run at once (frames undrawn, as headless); what the runner prints for it.
    std::string command(const std::string& line);
    std::string dump();
    // The game's session: its input and keyboard focus.
    AppSession& session() { return run_.session(); }
    // Draws the scene as it stands, without running a frame: the page shows the paused game again after
    // its canvas was resized (which clears it) or before the first frame of a game that starts paused.
    void redraw();

private:
    WebRunner(engine::Application& app, std::unique_ptr<engine::WebPlatform> platform,
              const CommandLine& options, AppEnvironment& environment, Clock clock);

    std::unique_ptr<engine::WebPlatform> platform_;
    PlatformRun run_;
    std::ostringstream output_;
    ScriptDriver driver_;
    Clock clock_;
};
