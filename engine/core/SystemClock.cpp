// Real time from the system clock.
#include "engine/core/SystemClock.h"

#include <chrono>

namespace engine {

int64_t SystemClock::nowMicroseconds() const {
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    return duration_cast<microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
