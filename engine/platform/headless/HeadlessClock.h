// The clock of a scripted run: starts at a given epoch and moves exactly 1/60 s with every frame.
#pragma once

#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/FrameLength.h"

namespace engine {

class HeadlessClock : public Clock {
public:
    explicit HeadlessClock(int64_t epochSeconds) : epochMicroseconds_(epochSeconds * kMicrosPerSecond) {}

    void advanceFrame() { ++frames_; }
    uint64_t frames() const { return frames_; }
    // Seconds run since the start, from whole frames.
    double elapsedSeconds() const { return static_cast<double>(frames_) / kFramesPerSecond; }

    int64_t nowMicroseconds() const override;
    int64_t nowMilliseconds() const override { return nowMicroseconds() / 1000; }

private:
    static constexpr int64_t kMicrosPerSecond = 1000000;
    int64_t epochMicroseconds_;
    uint64_t frames_ = 0;
};

}  // namespace engine
