// A wait inside sequences.
#include "engine/actions/DelayTime.h"

#include <new>

namespace engine {

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new (std::nothrow) DelayTime(duration);
    return finishCreate(action, action != nullptr);
}

}  // namespace engine
