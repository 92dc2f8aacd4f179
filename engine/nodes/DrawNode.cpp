// Solid rectangles in the node's own coordinates.
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Keeps a list of coloured rectangles and submits it again, in insertion order, at each draw.
// Corners and colours are stored as given. The node's tint and opacity are applied only while
// drawing, so changing them needs no change to the list.
constexpr float kMaxChannel = 255.0f;
}  // namespace

DrawNode* DrawNode::create() {
    DrawNode* node = new (std::nothrow) DrawNode();
    return finishCreate(node, node != nullptr && node->init());
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::drawSolidRect(const Point2D& origin, const Point2D& destination, const Color4F& color) {
    rects_.push_back(SolidRect{origin, destination, color});
}

void DrawNode::clear() { rects_.clear(); }

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& tint = getColor();
    for (const SolidRect& rect : rects_) {
        // The corners may come in any order: (10, 5) and (4, 8) give x 4, y 5, width 6, height 3.
        const Rect area(
            std::min(rect.origin.x, rect.destination.x), std::min(rect.origin.y, rect.destination.y),
            std::abs(rect.destination.x - rect.origin.x), std::abs(rect.destination.y - rect.origin.y));
        // Tint and opacity run from 0 to 255, so 255 leaves a channel as it is.
        const Color4F color(rect.color.r * tint.r / kMaxChannel, rect.color.g * tint.g / kMaxChannel,
                            rect.color.b * tint.b / kMaxChannel, rect.color.a * getOpacity() / kMaxChannel);
        renderer.drawRect(nullptr, nodeToWorld, area, Renderer::kFullTexture, color.toBytes());
    }
}

}  // namespace engine
