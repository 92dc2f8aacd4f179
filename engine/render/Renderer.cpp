// The current renderer and the quad helper every drawing node uses.
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Renderer*& currentRenderer() {
    static Renderer* renderer = nullptr;
    return renderer;
}

}  // namespace

const Rect Renderer::kFullTexture{0.0f, 0.0f, 1.0f, 1.0f};

void Renderer::setCurrent(Renderer* renderer) { currentRenderer() = renderer; }

Renderer* Renderer::current() { return currentRenderer(); }

void Renderer::drawRect(void* texture, const AffineTransform& transform, const Rect& rect, const Rect& uv,
                        const Color4B& color) {
    const Point2D corners[4] = {{rect.getMinX(), rect.getMinY()},
                                {rect.getMaxX(), rect.getMinY()},
                                {rect.getMaxX(), rect.getMaxY()},
                                {rect.getMinX(), rect.getMaxY()}};
    // Bottom corners take the bottom of the picture, which is its larger v.
    const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMaxX(), uv.getMinX()};
    const float vs[4] = {uv.getMaxY(), uv.getMaxY(), uv.getMinY(), uv.getMinY()};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Point2D p = transform.apply(corners[i]);
        quad[i] = Vertex{p.x, p.y, color.r, color.g, color.b, color.a, us[i], vs[i]};
    }
    drawQuad(texture, quad);
}

}  // namespace engine
