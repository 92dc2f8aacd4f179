// One run of the game, the same under both runners: the launch through the application entry, and
// frames made of host answers, the input due, and the director's main loop.
#pragma once

#include <functional>

#include "app/InputQueue.h"

namespace engine {
class Application;
class HeadlessClock;
class Renderer;
}  // namespace engine

class AppSession {
public:
    // clock is the virtual clock to advance with each frame, or none when time is real.
    AppSession(engine::Application& app, engine::HeadlessClock* clock);

    // Asks for the context attributes, then launches the game; only the first call does anything.
    void launch();
    bool isLaunched() const { return launched_; }

    // One frame of dt seconds, drawing into renderer when one is given. While the app is in the
    // background only the clock moves: no host answer, input or main loop.
    void runFrame(float dt, engine::Renderer* renderer);
    InputQueue& input() { return input_; }

    void enterBackground();
    void enterForeground();
    bool isEnded() const;
    // Seconds of frames run so far (whole frames at 1/60 s).
    double elapsedSeconds() const;
    unsigned long framesRun() const { return frames_; }

    // Told of every event handed to the game with the number of the frame it starts (1 for the first
    // frame), e.g. to record the session.
    using EventObserver = std::function<void(const engine::InputEvent&, unsigned long frame)>;
    void setEventObserver(EventObserver observer) { observer_ = std::move(observer); }

private:
    void dispatch(const engine::InputEvent& event);

    engine::Application& app_;
    engine::HeadlessClock* clock_;
    InputQueue input_;
    EventObserver observer_;
    bool launched_ = false;
    bool inBackground_ = false;
    unsigned long frames_ = 0;
};
