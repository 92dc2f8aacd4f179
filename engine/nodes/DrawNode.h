// A node that draws solid rectangles in its own coordinates.
#pragma once

#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

// Accumulates rectangles until clear() and draws them all each time. Adding one leaves the node's
// content size alone.
class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    void drawSolidRect(const Point2D& origin, const Point2D& destination, const Color4F& color);
    void clear();
    size_t getRectCount() const { return rects_.size(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    // Two opposite corners in either order, with the colour as it was before the node's tint.
    struct SolidRect {
        Point2D origin;
        Point2D destination;
        Color4F color;
    };
    std::vector<SolidRect> rects_;
};

}  // namespace engine
