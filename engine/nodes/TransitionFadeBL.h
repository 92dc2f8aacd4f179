// The fade that dissolves the outgoing scene in tiles, starting from the bottom-left corner.
#pragma once

#include "engine/nodes/TransitionScene.h"

namespace engine {

class TransitionFadeBL : public TransitionScene {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    // Tiles across and up the window.
    static constexpr int kTilesX = 16;
    static constexpr int kTilesY = 12;
    // Whether the tile (column, row) of the outgoing scene is still shown at the given progress 0..1.
    static bool isTileShown(int column, int row, float progress);

protected:
    TransitionFadeBL() = default;
    ~TransitionFadeBL() override;

private:
    // The outgoing scene is drawn here each frame, then shown tile by tile.
    void* renderTarget_ = nullptr;
};

}  // namespace engine
