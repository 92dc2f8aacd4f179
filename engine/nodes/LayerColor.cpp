// A layer filled with one colour.
#include "engine/nodes/LayerColor.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Fills the layer's rectangle with a single colour. Each create() overload ends in the
// three-argument initWithColor(), directly or by way of init() and the window size. The colour is
// split between the node's colour and opacity, and draw() reads both back with the current content
// size, so the layer keeps no fields of its own.
LayerColor* LayerColor::create() {
    LayerColor* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer != nullptr && layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer != nullptr && layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer != nullptr && layer->initWithColor(color, width, height));
}

// The default is fully transparent black.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first, because Layer::init() sets the window size, which would overwrite the
    // requested one. The base version is named because this class's init() leads back here.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& tint = getColor();
    const Size& size = getContentSize();
    renderer.drawRect(nullptr, nodeToWorld, Rect(0, 0, size.width, size.height), Renderer::kFullTexture,
                      Color4B(tint.r, tint.g, tint.b, getOpacity()));
}

}  // namespace engine
