// The listeners of the base layers.
#include "framework/LayerInput.h"

// Builds the listeners behind both base layers and tests whether a touch has left a node. The
// callbacks are moved into a listener before the dispatcher gets it, so it is complete when events
// can arrive. A null result means that nothing was registered.
engine::EventListenerTouchOneByOne* LayerInput::addTouchListener(engine::Node* owner, TouchBegan began,
                                                                 TouchStep moved, TouchStep ended,
                                                                 TouchStep cancelled) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    if (listener == nullptr) {
        return nullptr;
    }
    // A touch claimed by began stops here, so layers behind an overlay do not react to it as well.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 owner);
    return listener;
}

engine::EventListenerKeyboard* LayerInput::addKeyListener(engine::Node* owner, KeyStep released) {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    if (listener == nullptr) {
        return nullptr;
    }
    listener->onKeyReleased = std::move(released);
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 owner);
    return listener;
}

bool LayerInput::isOutside(const engine::Node* node, const engine::Point2D& worldLocation) {
    engine::Rect box = node->getBoundingBox();
    // The box is in the parent's space, the touch in world space: under a parent shifted by 100, a
    // box from 10 to 60 spans 110 to 160.
    if (const engine::Node* parent = node->getParent()) {
        box = parent->getNodeToWorldTransform().apply(box);
    }
    return !box.containsPoint(worldLocation);
}
