// An action with a duration. Time is advanced exactly: an action of duration d ends at d with its end
// value, and the time past its end is handed back so that a sequence carries it into the next step.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    // Advances the action by dt seconds and returns the time left over once it has finished
    // (0 while it still runs). A zero or negative duration ends at once with the end value.
    virtual double advance(double dt);
    // Applies the action at progress t in [0, 1].
    virtual void update(float t);
    // A new action that undoes this one, where that is defined (move-by); none otherwise.
    virtual FiniteTimeAction* reverse() const;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}

    // The value at progress t; exactly `to` at the end, whatever the rounding of the way there.
    static float interpolate(float from, float to, float t) {
        return t == 1.0f ? to : from + (to - from) * t;
    }

    double elapsed_ = 0.0;
    bool done_ = false;

private:
    float duration_;
};

}  // namespace engine
