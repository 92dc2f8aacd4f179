// The window runner: the game in an SDL window with sound, the mouse as the touch and the keyboard's
// back keys and arrows. With --script it plays the script in the window on the virtual clock (a replay
// that matches the headless one); otherwise it runs in real time and can record the session.
#pragma once

struct CommandLine;

namespace engine {
class Application;
}

class DesktopRunner {
public:
    explicit DesktopRunner(const CommandLine& options) : options_(options) {}
    // The exit code; non-zero with one line on standard error when there is no display.
    int run(engine::Application& app);

private:
    const CommandLine& options_;
};
