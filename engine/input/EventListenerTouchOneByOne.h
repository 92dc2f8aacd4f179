// A single-touch listener: onTouchBegan says whether it claims the touch; only a claiming listener gets
// the moves and the end, and a swallowing one that claims hides the touch from lower listeners.
#pragma once

#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Touch;
class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    bool swallowTouches_ = false;
};

}  // namespace engine
