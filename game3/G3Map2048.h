// The 2048 board on screen: the rules' grid of tile values with a sprite for every tile, the four moves
// with the sprite animations of their slides and merges, and the spawning of new tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "game3/G3BoardRules.h"

namespace engine {
class Node;
}  // namespace engine

class G3TileSprite;

class G3Map2048 {
public:
    static constexpr int kSide = G3BoardRules::kSide;
    static constexpr int kCells = G3BoardRules::kCells;

    struct G3Tile {
        G3TileSprite* sprite = nullptr;  // a child of the board container, which owns it; none when empty
        engine::Point2D position;        // the cell's centre in the board container's coordinates
    };

    // Where the board is drawn: the side of a cell, the gap between cells (and between the cells and the
    // board's edge) and the container of every tile sprite. Each board has its own, so building a new
    // screen never moves the tiles of one still on the stage.
    struct Layout {
        float tileSize = 0.0f;
        float gap = 0.0f;
        engine::Node* container = nullptr;  // not owned; the screen that shows the board owns it
    };

    // Also reseeds srand48 from the wall clock, for the other games' draws.
    G3Map2048();

    // Set by the screen before the first tile is placed.
    void setLayout(const Layout& boardLayout) { layout = boardLayout; }
    const Layout& getLayout() const { return layout; }

    void setTilePos(int row, int column, engine::Point2D position);
    void initStart2();
    // One move of the player; false only when the board was already finished.
    bool doControl(CONTROL direction);
    bool isGameOver() const;
    int getBlankNum() const;
    int getScore() const { return rules.getScore(); }
    // The largest tile the last move made by a merge; 0 when it merged none.
    unsigned int getLargestMerge() const { return largestMerge; }
    // The value of a cell, 0 when empty.
    unsigned int valueAt(int row, int column) const { return rules.valueAt(row, column); }
    void genRandom_2_4();
    void setBoard();
    uint64_t getBoard();

    // Puts a new tile of the given value in a cell, with the spawn or the merge animation.
    void placeTile(int row, int column, unsigned int value, bool spawn);

    void remove_up_blank();
    void remove_down_blank();
    void remove_left_blank();
    void remove_right_blank();
    void up();
    void down();
    void left();
    void right();

    // [row][column]; row 0 is the top row on screen, column 0 the left column.
    G3Tile tiles[kSide][kSide];
    unsigned int largestMerge = 0;

private:
    // Moves and replaces the sprites as the rules' changes say, in their order.
    void follow(const std::vector<G3BoardRules::Change>& changes);
    void drawEmptyCell(int& row, int& column) const;

    Layout layout;
    G3BoardRules rules;
    uint64_t boardSnapshot = 0;
};
