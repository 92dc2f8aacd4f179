// The press-and-release buttons of the star game's screens.
#include "glimmo/ButtonPress.h"

bool ButtonPress::press(BaseSprite*& slot, const engine::Point2D& location,
                        std::initializer_list<BaseSprite*> buttons) {
    // Cleared first, so a touch that misses every button also forgets an earlier mark.
    slot = nullptr;
    for (BaseSprite* button : buttons) {
        // The loop goes on after a hit, so where boxes overlap the later button in the list wins.
        if (button != nullptr && button->getBoundingBox().containsPoint(location)) slot = button;
    }
    if (slot == nullptr) return false;
    slot->setTouchStatus(true);
    return true;
}

void ButtonPress::release(BaseSprite*& slot, engine::Node* timerOwner,
                          std::initializer_list<Binding> bindings) {
    if (slot == nullptr) return;
    for (const Binding& binding : bindings) {
        if (binding.button == slot)
            timerOwner->scheduleOnce(binding.handler, kClickDelaySeconds, binding.timerKey);
    }
    slot->setTouchStatus(false);
    // With the slot empty, a second release does nothing until another press marks a button.
    slot = nullptr;
}
