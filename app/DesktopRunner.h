// The window runner: the game in an SDL window with sound, the mouse as the touch and the keyboard's
// back keys and arrows. With --script it plays the script in the window on the virtual clock (a replay
// that matches the headless one); otherwise it runs in real time and can record the session.
#pragma once

#include <functional>
#include <utility>

struct CommandLine;

namespace engine {
class Application;
}

class DesktopRunner {
public:
    explicit DesktopRunner(const CommandLine& options) : options_(options) {}
    // The exit code; non-zero with one line on standard error when there is no display.
    int run(engine::Application& app);
    // Told after every real-time frame is shown; returning false closes the window (the start-up
    // benchmark stops at the first menu frame this way).
    void setFrameObserver(std::function<bool()> observer) { frameObserver_ = std::move(observer); }

private:
    const CommandLine& options_;
    std::function<bool()> frameObserver_;
};
