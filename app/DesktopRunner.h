// The window runner: the game in an SDL window with sound, the mouse as the touch and the keyboard's
// back keys and arrows, on a clock of whole 1/60 s frames paced by real time. With a script it plays
// the script in the window (a replay that matches the headless one) and keeps showing the last frame;
// otherwise it is played by hand and can record the session.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

class AppEnvironment;
struct CommandLine;

namespace engine {
class Application;
}

class DesktopRunner {
public:
    // environment is prepared; the run shuts it down.
    DesktopRunner(const CommandLine& options, AppEnvironment& environment)
        : options_(options), environment_(environment) {}
    // Plays script (none: by hand), starting with firstCommand already read from it. The exit code;
    // non-zero with one line on standard error when there is no window or the recording fails.
    int run(engine::Application& app, std::istream* script, const std::string& firstCommand);
    // Told after every real-time frame is shown; returning false closes the window (the start-up
    // benchmark stops at the first menu frame this way).
    void setFrameObserver(std::function<bool()> observer) { frameObserver_ = std::move(observer); }

private:
    const CommandLine& options_;
    AppEnvironment& environment_;
    std::function<bool()> frameObserver_;
};
