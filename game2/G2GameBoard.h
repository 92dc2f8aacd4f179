// The number-path grid on screen: the tiles of a level flying in to their cells, the value tile that
// carries the number from the start tile, and the pulsing start and end markers.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RetainingVector.h"
#include "engine/nodes/Semantics.h"
#include "game2/G2TileSprite.h"

namespace engine {
class Node;
}  // namespace engine

class G2BaseSprite;
struct G2GameLevelUILayoutModel;

class G2GameBoard {
public:
    // The z-orders of the board's children among the other children of its parent.
    struct Layers {
        int tiles;
        int valueTile;
        int markers;
    };

    // Builds the grid of the level under parent and flies it in; the value tile lands on the start tile,
    // and the markers show once it has. A level whose tiles do not fill its grid builds nothing.
    void build(engine::Node* parent, const Layers& layers, const G2GameLevelUILayoutModel& level);
    bool isBuilt() const { return !tileSprites.empty() || mainTileSprite != nullptr; }
    // Removes the grid and the value tile and fades the markers out.
    void clear();

    // Touches inside the square of the grid, from the screen's left edge to its right and from the top
    // of the grid down by the screen's width.
    bool isInTileArea(const engine::Point2D& point) const;
    G2TileSprite* tileAt(int row, int column) const;
    G2TileSprite* valueTile() const { return mainTileSprite; }
    G2TileSprite* endTile() const { return endTileSprite; }
    // Puts the value tile at the centre of that tile's cell at once, even while the grid still flies in.
    void placeValueTileOn(const G2TileSprite* target);

    void showMarkers();
    void hideMarkers();
    // The grid's tiles as a player who does not see them hears them: each tile's operation (the start,
    // the goal and its number), the current value on the value tile's cell and the cells of path (the
    // cells the value has stood on) marked visited; boxes where the tiles come to rest, in the parent's
    // space. And the box of the tile area.
    std::vector<engine::SemanticCell> semanticCells(int currentValue,
                                                    const std::vector<std::pair<int, int>>& path) const;
    engine::Rect tileArea() const;

private:
    engine::Node* parentNode = nullptr;
    int markerZ = 0;
    G2TileSprite* startTileSprite = nullptr;
    G2TileSprite* endTileSprite = nullptr;
    engine::RetainingVector<G2TileSprite> tileSprites;
    G2TileSprite* mainTileSprite = nullptr;
    G2BaseSprite* startTipSprite = nullptr;
    G2BaseSprite* endTipSprite = nullptr;
    float tileAreaTop = 0.0f;
    int levelEndValue = 0;
};
