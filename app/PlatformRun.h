// One run of the game on a platform, the same for every runner: the platform's renderer, text, sound
// and clock put under the engine (and taken away again), its events turned into the session's input,
// frames drawn when the platform shows them, and the scripted loop on the virtual clock.
#pragma once

#include <functional>
#include <iosfwd>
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
    // With virtualTime the engine's clock is the virtual one starting at --epoch (scripted runs);
    // otherwise the platform's real-time clock.
    PlatformRun(engine::Application& app, engine::Platform& platform, const CommandLine& options,
                bool virtualTime);
    ~PlatformRun();
    PlatformRun(const PlatformRun&) = delete;
    PlatformRun& operator=(const PlatformRun&) = delete;

    AppSession& session() { return session_; }

    // Sees every event of the platform but the request to close, before a change of lifecycle is
    // applied; touches and keys reach the game only through it. Without one (a scripted run) the
    // script is the only input.
    using EventHandler = std::function<void(const engine::InputEvent&)>;
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }

    // Launches the game and shows its title.
    void launch();
    // One frame of dt seconds: the platform's events, the session's frame (drawn when the platform
    // shows every frame), the title.
    void runFrame(float dt);
    // True once the platform asked to close.
    bool isClosed() const { return closed_; }

    // Plays the script frame by frame on the virtual clock; the exit code.
    int playScript(std::istream& script, std::ostream& out);

private:
    void pump();
    void showTitle();

    engine::Platform& platform_;
    AppSession session_;
    EventHandler handler_;
    std::vector<engine::InputEvent> events_;
    bool closed_ = false;
};
