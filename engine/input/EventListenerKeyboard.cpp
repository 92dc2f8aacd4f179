// The keyboard listener.
#include "engine/input/EventListenerKeyboard.h"

#include <new>

namespace engine {

// Creates a keyboard listener with non-throwing new, so finishCreate receives a failed allocation
// as null and false.
EventListenerKeyboard* EventListenerKeyboard::create() {
    EventListenerKeyboard* listener = new (std::nothrow) EventListenerKeyboard();
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine
