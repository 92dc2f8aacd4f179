// The wall clock of a desktop session: real time since the epoch.
#pragma once

#include "engine/core/Clock.h"

namespace engine {

class SystemClock : public Clock {
public:
    int64_t nowMicroseconds() const override;
    int64_t nowMilliseconds() const override { return nowMicroseconds() / 1000; }
};

}  // namespace engine
