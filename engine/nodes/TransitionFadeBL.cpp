// The tile dissolve from the bottom-left corner.
#include "engine/nodes/TransitionFadeBL.h"

#include <cmath>
#include <new>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// The farthest a point of the unit square lies from its corner; dividing by it keeps distances
// within 0..1.
const float kFarthestDistance = std::sqrt(2.0f);
}  // namespace

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* scene) {
    TransitionFadeBL* transition = new (std::nothrow) TransitionFadeBL();
    return finishCreate(transition, transition != nullptr && transition->initWithDuration(duration, scene));
}

TransitionFadeBL::~TransitionFadeBL() {
    Renderer* renderer = Renderer::current();
    if (renderTarget_ != nullptr && renderer != nullptr) renderer->destroyTexture(renderTarget_);
}

bool TransitionFadeBL::isTileShown(int column, int row, float progress) {
    // The distance of the tile's centre from the corner, in window widths and heights, scaled to 0..1.
    const float x = (static_cast<float>(column) + 0.5f) / kTilesX;
    const float y = (static_cast<float>(row) + 0.5f) / kTilesY;
    // Tile (0, 0) gives about 0.037 and tile (15, 11) about 0.964, so the dissolve spreads
    // diagonally and the last tile is gone shortly before progress 1.
    return std::sqrt(x * x + y * y) / kFarthestDistance > progress;
}

void TransitionFadeBL::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    const Size output = renderer.getOutputSize();
    const int width = static_cast<int>(output.width);
    const int height = static_cast<int>(output.height);
    // Made on the first visit with an outgoing scene and a non-empty output, then reused.
    if (outScene_ != nullptr && renderTarget_ == nullptr && width > 0 && height > 0) {
        renderTarget_ = renderer.createRenderTarget(width, height);
    }
    if (outScene_ != nullptr && renderTarget_ != nullptr) {
        renderer.setRenderTarget(renderTarget_);
        renderer.beginFrame(Color4B(0, 0, 0, 0));
        outScene_->visit(renderer, parentToWorld);
        // Back to the window before the incoming scene is drawn, or it would land in the outgoing
        // scene's picture.
        renderer.setRenderTarget(nullptr);
    }
    // The incoming scene is drawn first and whole; the tiles still shown then go over it.
    inScene_->visit(renderer, parentToWorld);
    if (outScene_ == nullptr || renderTarget_ == nullptr) return;
    // A duration of 0 counts as complete instead of dividing by zero; at 1 no tile is shown.
    const float progress = duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f;
    const float tileWidth = output.width / kTilesX;
    const float tileHeight = output.height / kTilesY;
    for (int row = 0; row < kTilesY; ++row) {
        for (int column = 0; column < kTilesX; ++column) {
            if (!isTileShown(column, row, progress)) continue;
            // Row 0 reads the picture from 1 - 1/12, about 0.917, its lowest twelfth; row 11 reads
            // from 0, its top.
            const Rect area(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
            // The picture's rows run from the top, the window's from the bottom.
            const Rect uv(static_cast<float>(column) / kTilesX, 1.0f - static_cast<float>(row + 1) / kTilesY,
                          1.0f / kTilesX, 1.0f / kTilesY);
            renderer.drawRect(renderTarget_, AffineTransform::identity(), area, uv, Color4B::WHITE);
        }
    }
}

}  // namespace engine
