// A window-sized node for screens and overlays.
#include "engine/nodes/Layer.h"

#include <new>

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new (std::nothrow) Layer();
    return finishCreate(layer, layer != nullptr && layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
