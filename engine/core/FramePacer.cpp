// Counting the frames that have come due on an irregular real clock.
#include "engine/core/FramePacer.h"

namespace engine {

namespace {

// The share of a frame a frame may come early and still count as due.
constexpr double kEarlyShare = 0.25;

}  // namespace

FramePacer::FramePacer(double frameSeconds, double mostBehindSeconds)
    : frameSeconds_(frameSeconds), mostBehindSeconds_(mostBehindSeconds) {}

int FramePacer::framesDue(double now) {
    if (!started_) {
        started_ = true;
        due_ = now;
    } else if (now - due_ > mostBehindSeconds_) {
        due_ = now - mostBehindSeconds_;
    }
    int count = 0;
    for (; now - due_ >= -kEarlyShare * frameSeconds_; due_ += frameSeconds_) ++count;
    return count;
}

void FramePacer::frameRunEarly() {
    if (started_) due_ += frameSeconds_;
}

}  // namespace engine
