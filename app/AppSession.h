// One run of the game, the same under both runners: the launch through the application entry, and
// frames made of host answers, the input due, and the director's main loop.
#pragma once

#include <functional>

#include "app/InputQueue.h"
#include "app/KeyboardFocus.h"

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
    // A key of the player's or of a script, for the next frames, through the keyboard focus: Tab moves
    // the focus, Enter a tap at the focused box's centre, an arrow a swipe or a move on a board, other
    // keys go to the screens' listeners as they are.
    void pressKey(engine::KeyCode key);
    // The page's own focus moved to id; false when id is not listed now.
    bool focusOn(int id);
    // Focus on id and a tap at its centre in the next frames; false (nothing happens) when id is not
    // listed now.
    bool activate(int id);
    // The focused item's id in items (the semantics list now), 0 when none.
    int focusedId(const KeyboardFocus::Items& items) { return focus_.focused(items); }
    KeyboardFocus& focus() { return focus_; }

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
    KeyboardFocus focus_;
    EventObserver observer_;
    bool launched_ = false;
    bool inBackground_ = false;
    unsigned long frames_ = 0;
};
