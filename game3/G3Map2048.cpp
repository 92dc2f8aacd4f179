// The 2048 board on screen: the sprite animations that follow every change the rules make.
#include "game3/G3Map2048.h"

#include <cstdlib>

#include "engine/actions/MoveTo.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Node.h"
#include "game3/G3TileSprite.h"

namespace {

// Plays the moves of 2048 on the rules' grid and keeps one sprite per tile in step with it.
// doControl takes a snapshot of the board, slides, merges, and spawns a tile if the board has
// changed. In each pass the rules change their values first and return a list of changes, which
// follow then replays on the sprites. The layout and the cell positions must be set before the
// first tile is placed, because placeTile reads both.
constexpr float kSlideSeconds = 0.08f;
// One spawn in this many is a 4.
constexpr int kFourOneIn = 10;

}  // namespace

G3Map2048::G3Map2048() { srand48(static_cast<long>(engine::Clock::seconds())); }

// Stores the position for tiles placed later; a sprite already in the cell stays where it is.
void G3Map2048::setTilePos(int row, int column, engine::Point2D position) {
    tiles[row][column].position = position;
}

// The cell must hold no sprite: its pointer is overwritten, not removed. Number, size and position
// are set before addToLayer because entering the board builds the picture from them.
void G3Map2048::placeTile(int row, int column, unsigned int value, bool spawn) {
    G3Tile& tile = tiles[row][column];
    G3TileSprite* sprite = G3TileSprite::create();
    sprite->setNumber(value);
    sprite->setSize(engine::Point2D(layout.tileSize, layout.tileSize));
    sprite->setPosition(tile.position);
    sprite->addToLayer(layout.container, spawn);
    tile.sprite = sprite;
    rules.setValue(row, column, value);
}

// Draws cells until one is empty, so each empty cell is equally likely. On a full board the loop
// would never end; callers must make sure there is a blank.
void G3Map2048::drawEmptyCell(int& row, int& column) const {
    do {
        row = engine::random(0, kSide - 1);
        column = engine::random(0, kSide - 1);
    } while (rules.valueAt(row, column) != 0);
}

void G3Map2048::initStart2() {
    // placeTile writes the value into the rules at once, so the second draw cannot pick the first
    // tile's cell.
    for (int placed = 0; placed < 2; ++placed) {
        int row = 0;
        int column = 0;
        drawEmptyCell(row, column);
        placeTile(row, column, 2, true);
    }
}

void G3Map2048::genRandom_2_4() {
    if (getBlankNum() == 0) {
        return;
    }
    int row = 0;
    int column = 0;
    drawEmptyCell(row, column);
    placeTile(row, column, engine::random(1, kFourOneIn) == 1 ? 4 : 2, true);
}

// Returns true even for a swipe that moves nothing; false means the move was refused.
bool G3Map2048::doControl(CONTROL direction) {
    // Cleared before the game-over check, so a refused move also reports no merge.
    largestMerge = 0;
    setBoard();
    if (isGameOver()) {
        return false;
    }
    switch (direction) {
        case CONTROL::Left:
            // Sliding first makes equal tiles with gaps between them neighbours: 2 _ 2 _ becomes 2
            // 2 _ _, which the merge can then join.
            remove_left_blank();
            left();
            break;
        case CONTROL::Right:
            remove_right_blank();
            right();
            break;
        case CONTROL::Up:
            remove_up_blank();
            up();
            break;
        default:
            remove_down_blank();
            down();
            break;
    }
    // A swipe that neither slid nor merged anything earns no new tile.
    if (getBoard() != boardSnapshot) {
        genRandom_2_4();
    }
    return true;
}

bool G3Map2048::isGameOver() const { return rules.isGameOver(); }

int G3Map2048::getBlankNum() const { return rules.getBlankNum(); }

void G3Map2048::setBoard() { boardSnapshot = getBoard(); }

uint64_t G3Map2048::getBoard() { return rules.packed(); }

// The order matters: each change looks for its sprites where the earlier ones left them.
void G3Map2048::follow(const std::vector<G3BoardRules::Change>& changes) {
    // The distance between neighbouring centres: a tile of 100 and a gap of 10 give 110.
    const float step = layout.tileSize + layout.gap;
    for (const G3BoardRules::Change& change : changes) {
        G3Tile& from = tiles[change.fromRow][change.fromColumn];
        G3Tile& to = tiles[change.toRow][change.toColumn];
        if (change.kind == G3BoardRules::Change::Kind::Merge) {
            if (change.value > largestMerge) largestMerge = change.value;
            // Both old sprites go and their pointers are cleared before placeTile puts one new
            // sprite in the target cell.
            from.sprite->removeFromLayer();
            from.sprite = nullptr;
            to.sprite->removeFromLayer();
            to.sprite = nullptr;
            placeTile(change.toRow, change.toColumn, change.value, false);
            continue;
        }
        to.sprite = from.sprite;
        from.sprite = nullptr;
        // Moves add up, so a tile that slides several cells in one pass gets one move per cell and still
        // arrives with the others. Row 0 is the top row, so a step to a lower row is a step up.
        const engine::Point2D from2D = to.sprite->getPosition();
        // With a step of 110, column 3 to column 2 gives (-110, 0), and row 2 to row 1 gives (0,
        // 110).
        const engine::Point2D offset(static_cast<float>(change.toColumn - change.fromColumn) * step,
                                     static_cast<float>(change.fromRow - change.toRow) * step);
        to.sprite->runAction(engine::MoveTo::create(kSlideSeconds, from2D + offset));
    }
}

void G3Map2048::remove_up_blank() { follow(rules.slide(CONTROL::Up)); }
void G3Map2048::remove_down_blank() { follow(rules.slide(CONTROL::Down)); }
void G3Map2048::remove_left_blank() { follow(rules.slide(CONTROL::Left)); }
void G3Map2048::remove_right_blank() { follow(rules.slide(CONTROL::Right)); }
void G3Map2048::up() { follow(rules.merge(CONTROL::Up)); }
void G3Map2048::down() { follow(rules.merge(CONTROL::Down)); }
void G3Map2048::left() { follow(rules.merge(CONTROL::Left)); }
void G3Map2048::right() { follow(rules.merge(CONTROL::Right)); }
