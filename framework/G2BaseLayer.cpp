// The base of the number-path game's layers.
#include "framework/G2BaseLayer.h"

#include "engine/input/Touch.h"
#include "framework/G2MessagePool.h"
#include "framework/LayerInput.h"

// Gives the number-path game's layers their listener wiring, held-button handling and access to
// G2MessagePool. Listeners call the virtual handlers through lambdas that capture this, so a
// subclass changes behaviour by overriding a handler, without registering anew. A subclass puts
// the pressed sprite into touchedSprite; the default move and cancel handlers restore its look and
// empty the slot.
G2BaseLayer::~G2BaseLayer() {
    // A layer destroyed while still listed would leave the bus pointing at freed memory.
    G2MessagePool::getInstance()->removeLayerMessage(this);
}

void G2BaseLayer::registerTouchListener() {
    // Without this, registering twice would leave the first listener in place while the field
    // knows only the second.
    removeTouchListener();
    touchListener = LayerInput::addTouchListener(
        this, [this](engine::Touch* touch, engine::Event* event) { return onTouchBegin(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); });
}

void G2BaseLayer::removeTouchListener() { LayerInput::removeListener(touchListener); }

void G2BaseLayer::registerKeyListener() {
    keyListener = LayerInput::addKeyListener(
        this, [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });
}

void G2BaseLayer::removeKeyListener() { LayerInput::removeListener(keyListener); }

bool G2BaseLayer::onTouchBegin(engine::Touch*, engine::Event*) { return true; }

void G2BaseLayer::onMessageHandler(G2MessageEvent*) {}

void G2BaseLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // A held sprite is let go as soon as the touch leaves its box; with nothing held the move is
    // ignored.
    if (touchedSprite != nullptr && LayerInput::isOutside(touchedSprite, touch->getLocation())) {
        touchedSprite->setTouchStatus(false);
        touchedSprite = nullptr;
    }
}

void G2BaseLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void G2BaseLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (touchedSprite != nullptr) {
        touchedSprite->setTouchStatus(false);
        touchedSprite = nullptr;
    }
}

void G2BaseLayer::onKeyReleased(engine::KeyCode, engine::Event*) {}

// Takes effect at once, unlike the delayed BaseLayer::registerMessage, so the next message sent
// already finds this layer.
void G2BaseLayer::registerMessage() { G2MessagePool::getInstance()->registerLayerMessage(this); }

void G2BaseLayer::removeMessage() { G2MessagePool::getInstance()->removeLayerMessage(this); }

// The event arrives by value, so fields changed by receivers do not alter the caller's own record.
void G2BaseLayer::sendMessage(G2MessageEvent event, bool toAll) {
    if (toAll) {
        G2MessagePool::getInstance()->sendAllMessage(event);
    } else {
        G2MessagePool::getInstance()->sendLayerMessage(event);
    }
}

void G2BaseLayer::showAds(AdsType) {}
