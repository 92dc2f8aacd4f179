// The 2048 board's rules, and the sprite animations that follow every change of a cell.
#include "game3/G3Map2048.h"

#include <cstdlib>
#include <utility>

#include "engine/Clock.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "game3/G3TileSprite.h"

namespace {

constexpr float kSlideSeconds = 0.08f;
// 2048 tiles never merge, so no exponent exceeds 11 and each fits in four bits.
constexpr unsigned int kLargestValue = 2048;
constexpr int kBitsPerCell = 4;
// One spawn in this many is a 4.
constexpr int kFourOneIn = 10;

int64_t exponentOf(unsigned int value) {
    int64_t exponent = 0;
    while (value > 1) {
        value >>= 1;
        ++exponent;
    }
    return exponent;
}

}  // namespace

const G3Map2048::Axis G3Map2048::kUpAxis{true, false, 0.0f, 1.0f};
const G3Map2048::Axis G3Map2048::kDownAxis{true, true, 0.0f, -1.0f};
const G3Map2048::Axis G3Map2048::kLeftAxis{false, false, -1.0f, 0.0f};
const G3Map2048::Axis G3Map2048::kRightAxis{false, true, 1.0f, 0.0f};

G3Map2048::G3Map2048() { srand48(static_cast<long>(engine::Clock::seconds())); }

void G3Map2048::setTilePos(int row, int column, engine::Point2D position) {
    tiles[row][column].position = position;
}

void G3Map2048::placeTile(int row, int column, unsigned int value, bool spawn) {
    G3Tile& tile = tiles[row][column];
    G3TileSprite* sprite = G3TileSprite::create();
    sprite->setNumber(value);
    sprite->setSize(engine::Point2D(layout.tileSize, layout.tileSize));
    sprite->setPosition(tile.position);
    sprite->addToLayer(layout.container, spawn);
    tile.sprite = sprite;
    tile.value = value;
}

void G3Map2048::drawEmptyCell(int& row, int& column) const {
    do {
        row = engine::random(0, kSide - 1);
        column = engine::random(0, kSide - 1);
    } while (tiles[row][column].value != 0);
}

void G3Map2048::initStart2() {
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

bool G3Map2048::doControl(CONTROL direction) {
    setBoard();
    if (isGameOver()) {
        return false;
    }
    switch (direction) {
        case CONTROL::Left:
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
    if (getBoard() != boardSnapshot) {
        genRandom_2_4();
    }
    return true;
}

bool G3Map2048::isGameOver() const {
    if (getBlankNum() > 0) {
        return false;
    }
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const unsigned int value = tiles[row][column].value;
            if ((row + 1 < kSide && tiles[row + 1][column].value == value) ||
                (column + 1 < kSide && tiles[row][column + 1].value == value)) {
                return false;
            }
        }
    }
    return true;
}

int G3Map2048::getBlankNum() const {
    int blanks = 0;
    for (const auto& row : tiles) {
        for (const G3Tile& tile : row) {
            blanks += tile.value == 0 ? 1 : 0;
        }
    }
    return blanks;
}

void G3Map2048::setBoard() { boardSnapshot = getBoard(); }

uint64_t G3Map2048::getBoard() {
    for (int64_t& exponent : exponents) {
        exponent = 0;
    }
    for (int k = 0; k < kCells; ++k) {
        const unsigned int value = tiles[k / kSide][k % kSide].value;
        if (value != 0) {
            exponents[k] = exponentOf(value);
        }
    }
    uint64_t board = 0;
    for (int k = 0; k < kCells; ++k) {
        board |= static_cast<uint64_t>(exponents[k]) << (kBitsPerCell * k);
    }
    return board;
}

void G3Map2048::locate(const Axis& axis, int line, int index, int& row, int& column) {
    const int along = axis.fromFar ? kSide - 1 - index : index;
    row = axis.alongColumns ? along : line;
    column = axis.alongColumns ? line : along;
}

G3Map2048::G3Tile& G3Map2048::cell(const Axis& axis, int line, int index) {
    int row = 0;
    int column = 0;
    locate(axis, line, index, row, column);
    return tiles[row][column];
}

void G3Map2048::removeBlank(const Axis& axis) {
    const float step = layout.tileSize + layout.gap;
    for (int line = 0; line < kSide; ++line) {
        for (int j = 1; j < kSide; ++j) {
            for (int k = j; k >= 1; --k) {
                G3Tile& nearer = cell(axis, line, k - 1);
                if (nearer.value != 0) {
                    break;
                }
                G3Tile& farther = cell(axis, line, k);
                if (farther.value == 0) {
                    continue;
                }
                std::swap(nearer.value, farther.value);
                nearer.sprite = farther.sprite;
                farther.sprite = nullptr;
                // Moves add up, so a tile that slides several cells in one pass gets one move per cell
                // and still arrives with the others.
                const engine::Point2D from = nearer.sprite->getPosition();
                nearer.sprite->runAction(engine::MoveTo::create(
                    kSlideSeconds, from + engine::Point2D(axis.stepX * step, axis.stepY * step)));
            }
        }
    }
}

void G3Map2048::merge(const Axis& axis) {
    for (int line = 0; line < kSide; ++line) {
        for (int j = 0; j + 1 < kSide; ++j) {
            G3Tile& kept = cell(axis, line, j);
            G3Tile& absorbed = cell(axis, line, j + 1);
            if (kept.value == 0 || kept.value != absorbed.value || kept.value == kLargestValue) {
                continue;
            }
            kept.value += absorbed.value;
            absorbed.value = 0;
            absorbed.sprite->removeFromLayer();
            absorbed.sprite = nullptr;
            kept.sprite->removeFromLayer();
            kept.sprite = nullptr;
            int row = 0;
            int column = 0;
            locate(axis, line, j, row, column);
            placeTile(row, column, kept.value, false);
            removeBlank(axis);
            score += static_cast<int>(kept.value);
        }
    }
}

void G3Map2048::remove_up_blank() { removeBlank(kUpAxis); }
void G3Map2048::remove_down_blank() { removeBlank(kDownAxis); }
void G3Map2048::remove_left_blank() { removeBlank(kLeftAxis); }
void G3Map2048::remove_right_blank() { removeBlank(kRightAxis); }
void G3Map2048::up() { merge(kUpAxis); }
void G3Map2048::down() { merge(kDownAxis); }
void G3Map2048::left() { merge(kLeftAxis); }
void G3Map2048::right() { merge(kRightAxis); }
