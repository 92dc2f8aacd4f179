// The touch and back-key listeners of both base layers and the test that cancels a pressed button.
#pragma once

#include <functional>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Node.h"

class LayerInput {
public:
    using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchStep = std::function<void(engine::Touch*, engine::Event*)>;
    using KeyStep = std::function<void(engine::KeyCode, engine::Event*)>;

    // A swallowing single-touch listener in the owner's scene-graph place. The cancel step runs when an
    // overlay opened over the owner took the touch away from it.
    static engine::EventListenerTouchOneByOne* addTouchListener(engine::Node* owner, TouchBegan began,
                                                                TouchStep moved, TouchStep ended,
                                                                TouchStep cancelled);
    // A keyboard listener that hears key releases, in the owner's scene-graph place.
    static engine::EventListenerKeyboard* addKeyListener(engine::Node* owner, KeyStep released);

    // Takes a held listener out of the dispatcher and forgets it; nothing when none is held.
    template <class Listener>
    static void removeListener(Listener*& listener) {
        if (listener != nullptr) {
            engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener);
            listener = nullptr;
        }
    }

    // Whether a touch (world coordinates) lies outside the node's bounding box taken to world space.
    static bool isOutside(const engine::Node* node, const engine::Point2D& worldLocation);
};
