// The installed wall clock; real system time until a runner installs its own.
#include "engine/core/Clock.h"

#include "engine/core/SystemClock.h"

namespace engine {

namespace {

std::unique_ptr<Clock>& installedClock() {
    static std::unique_ptr<Clock> clock;
    return clock;
}

}  // namespace

void Clock::install(std::unique_ptr<Clock> clock) { installedClock() = std::move(clock); }

Clock& Clock::get() {
    static SystemClock systemClock;
    Clock* clock = installedClock().get();
    return clock != nullptr ? *clock : systemClock;
}

}  // namespace engine
