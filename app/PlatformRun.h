// One run of the game on a platform, the same for every runner: the platform's renderer, text and sound
// put under the engine (and taken away again) with the virtual clock from --epoch, the platform's events
// turned into the session's input, frames drawn when the platform shows them, and the scripted loop.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "engine/platform/InputEvent.h"

struct CommandLine;

namespace engine {
class Application;
class Platform;
}  // namespace engine

class PlatformRun {
public:
    PlatformRun(engine::Application& app, engine::Platform& platform, const CommandLine& options);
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

    // Plays the script (firstCommand, then its lines) frame by frame; the exit code. A shown surface
    // keeps the last frame on show until it is closed, unless --exit-at-end or the script's `quit`.
    int playScript(std::istream& script, const std::string& firstCommand, std::ostream& out);

private:
    void pump();
    void showTitle();

    engine::Platform& platform_;
    const CommandLine& options_;
    AppSession session_;
    EventHandler handler_;
    std::vector<engine::InputEvent> events_;
    bool closed_ = false;
};
