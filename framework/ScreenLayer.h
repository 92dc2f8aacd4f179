// One implementation behind both games' base layers (BaseLayer and G2BaseLayer): host-aware through
// GlobalBaseLayer, a touch listener that claims and swallows touches, a back-key listener, the
// touched-sprite slot of press-and-release buttons and the game's message bus. Each base names its
// sprite class and its bus's record; what differs between them (when a layer joins the bus, the
// backgrounds) is theirs.
#pragma once

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "framework/GlobalBaseLayer.h"
#include "framework/LayerInput.h"
#include "framework/MessageBus.h"

namespace engine {
class Event;
}  // namespace engine

template <class Sprite, class Event>
class ScreenLayer : public GlobalBaseLayer, public BusReceiver<Event> {
public:
    using Bus = MessageBus<Event>;

    virtual void registerTouchListener() {
        removeTouchListener();
        touchListener = LayerInput::addTouchListener(
            this, [this](engine::Touch* touch, engine::Event* event) { return onTouchBegin(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); });
    }
    virtual void removeTouchListener() { LayerInput::removeListener(touchListener); }
    virtual void registerKeyListener() {
        keyListener = LayerInput::addKeyListener(
            this, [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });
    }
    virtual void removeKeyListener() { LayerInput::removeListener(keyListener); }
    virtual bool onTouchBegin(engine::Touch*, engine::Event*) { return true; }
    void onMessageHandler(Event*) override {}
    // A finger that slides off the held button lets it go.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event*) {
        if (touchedSprite != nullptr && LayerInput::isOutside(touchedSprite, touch->getLocation())) {
            touchedSprite->setTouchStatus(false);
            touchedSprite = nullptr;
        }
    }
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
    // An overlay opened over the layer while its touch was held: the touch goes no further. By default a
    // held button takes its normal look back and is no longer held.
    virtual void onTouchCancelled(engine::Touch*, engine::Event*) {
        if (touchedSprite != nullptr) {
            touchedSprite->setTouchStatus(false);
            touchedSprite = nullptr;
        }
    }
    virtual void onKeyReleased(engine::KeyCode, engine::Event*) {}

    void removeMessage() { Bus::getInstance()->removeLayerMessage(this); }
    void sendMessage(Event event, bool toAll) {
        if (toAll) {
            Bus::getInstance()->sendAllMessage(event);
        } else {
            Bus::getInstance()->sendLayerMessage(event);
        }
    }

    Sprite* getTouchedSprite() const { return touchedSprite; }
    void setTouchedSprite(Sprite* sprite) { touchedSprite = sprite; }

protected:
    ScreenLayer() = default;
    // A layer destroyed while still listed would leave the bus pointing at freed memory.
    ~ScreenLayer() override { Bus::getInstance()->removeLayerMessage(this); }

    // Puts the layer on its bus's layer list.
    void joinBus() { Bus::getInstance()->registerLayerMessage(this); }

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    Sprite* touchedSprite = nullptr;
};
