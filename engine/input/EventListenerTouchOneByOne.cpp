// The single-touch listener.
#include "engine/input/EventListenerTouchOneByOne.h"

#include <new>

namespace engine {

// Creates a touch listener; a failed allocation yields null, not an exception, and finishCreate is
// told of it.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    EventListenerTouchOneByOne* listener = new (std::nothrow) EventListenerTouchOneByOne();
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine
