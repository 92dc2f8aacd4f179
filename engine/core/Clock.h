// Wall-clock time through the engine: real time in a window; in a headless run a start set by the
// runner that advances with the virtual clock.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMilliseconds() const = 0;
    virtual int64_t nowMicroseconds() const = 0;

    static void install(std::unique_ptr<Clock> clock);
    static Clock& get();
    // Seconds since the epoch (what time(nullptr) gives), milliseconds and microseconds.
    static int64_t seconds() { return get().nowMicroseconds() / 1000000; }
    static int64_t milliseconds() { return get().nowMilliseconds(); }
};

}  // namespace engine
