// Whole game frames of a fixed length on a real clock that ticks irregularly (a display's refresh, a
// browser's animation frames): how many frames have come due at each tick.
#pragma once

namespace engine {

class FramePacer {
public:
    // Further behind the real clock than mostBehindSeconds, the time beyond slips instead of being
    // caught up.
    FramePacer(double frameSeconds, double mostBehindSeconds);

    // The frames due at now seconds of real time and not yet counted. The first tick starts the clock
    // with one frame; a frame counts as due a quarter of a frame early, as ticks jitter around the
    // display's rate.
    int framesDue(double now);
    // A frame run out of turn: it counts as the next one due.
    void frameRunEarly();
    // The real time the next frame is due at (once the clock has started).
    double nextDue() const { return due_; }

private:
    double frameSeconds_;
    double mostBehindSeconds_;
    bool started_ = false;
    // The real time the next frame is due at.
    double due_ = 0;
};

}  // namespace engine
