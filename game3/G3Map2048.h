// The 2048 board: a 4 x 4 grid of tile values and their sprites, the four moves with their slides and
// merges, the spawning of new tiles, the end test and the packed 64-bit form of the board.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class G3TileSprite;

// The direction of a move.
enum class CONTROL { Up = 1, Down = 2, Left = 3, Right = 4 };

class G3Map2048 {
public:
    static constexpr int kSide = 4;
    static constexpr int kCells = kSide * kSide;

    struct G3Tile {
        G3TileSprite* sprite = nullptr;  // a child of the board container, which owns it; none when empty
        engine::Point2D position;        // the cell's centre in the board container's coordinates
        unsigned int value = 0;          // 0 when empty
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
    int getScore() const { return score; }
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

private:
    // A direction seen from the side the tiles move to: cell i of line n, counted from that side.
    struct Axis {
        bool alongColumns;  // up and down walk the columns, left and right the rows
        bool fromFar;       // down and right count from row or column 3
        float stepX;        // sprite displacement of one cell, in units of a cell step
        float stepY;
    };
    static const Axis kUpAxis;
    static const Axis kDownAxis;
    static const Axis kLeftAxis;
    static const Axis kRightAxis;

    static void locate(const Axis& axis, int line, int index, int& row, int& column);
    G3Tile& cell(const Axis& axis, int line, int index);
    void removeBlank(const Axis& axis);
    void merge(const Axis& axis);
    void drawEmptyCell(int& row, int& column) const;

    Layout layout;
    int score = 0;
    int64_t exponents[kCells] = {};
    uint64_t boardSnapshot = 0;
};
