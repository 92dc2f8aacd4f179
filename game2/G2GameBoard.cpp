// The number-path grid: layout from the screen width and the level's column count, the fly-in, the value
// tile and the markers.
#include "game2/G2GameBoard.h"

#include <cstdlib>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "framework/G2VisibleRect.h"
#include "framework/TextFormat.h"
#include "game2/G2GameLevelUILayoutModel.h"
#include "game2/G2GameLevelUIResourcesManager.h"
#include "game2/G2SpokenNames.h"
#include "game2/G2SpriteLayout.h"

namespace {

constexpr const char* kValueTilePicture = "game2/game/normaltile.png";

// Grid layout, in design points.
constexpr float kGridMarginPoints = 20.0f;
constexpr float kGridGapPoints = 12.0f;
// Up to four columns, the side margins grow so that the few tiles do not swell to fill the width:
// at scale 1 the margin is 20 × 2.5 = 50 points instead of 20.
constexpr float kNarrowGridMarginFactor = 2.5f;
constexpr int kNarrowGridColumns = 4;
// Height of the grid square's lower edge above the bottom of the screen; build() adds the screen
// width to get the top.
constexpr float kTileAreaTopPoints = 82.0f;
constexpr float kFlyInBaseSeconds = 0.5f;
constexpr float kFlyInSpreadDivisor = 20.0f;
constexpr int kFlyInRandomSteps = 10;
// Long enough for the end tile to land too: the start tile needs at least 0.5 s and a tile in the
// eighth row at most 0.5 + 8 / 20 × 9 / 20 = 0.68 s, so the markers, shown after 0.7 s or later,
// find both at rest.
constexpr float kTipAfterLandingSeconds = 0.2f;
constexpr int kValueTileMoveTag = 5401;

// Start and end markers.
constexpr float kMarkerWidthOfTile = 1.05f;
constexpr float kMarkerRaiseOfHeight = 2.0f / 3.0f;
constexpr float kMarkerPulseScale = 0.08f;
constexpr float kMarkerPulseSeconds = 1.0f;
constexpr float kMarkerFadeSeconds = 0.3f;

// The spoken table's key for a tile's kind.
const char* tileKey(GameTileType kind) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a key. None and values outside the enum reach the return at the end.
    switch (kind) {
        case GameTileType::MultiplyTwo:
            return "tile_multiply_two";
        case GameTileType::MultiplyN:
            return "tile_multiply_n";
        case GameTileType::DivideTwo:
            return "tile_divide_two";
        case GameTileType::SquareRoot:
            return "tile_square_root";
        case GameTileType::AddTwo:
            return "tile_add_two";
        case GameTileType::SubtractTwo:
            return "tile_subtract_two";
        case GameTileType::PowerN:
            return "tile_power_n";
        case GameTileType::Square:
            return "tile_square";
        case GameTileType::Start:
            return "tile_start";
        case GameTileType::End:
            return "tile_end";
        case GameTileType::None:
            break;
    }
    return "tile_none";
}

}  // namespace

// Works in three passes: the tiles are made above the screen with their resting places stored as
// targets, the value tile copies the start tile, then everything moves to its target at once. It
// adds to whatever the board already holds, so a standing grid has to be cleared first.
void G2GameBoard::build(engine::Node* parent, const Layers& layers, const G2GameLevelUILayoutModel& level) {
    parentNode = parent;
    markerZ = layers.markers;
    if (!level.isComplete()) return;
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    const int columns = level.columnCount;
    int margin = static_cast<int>(kGridMarginPoints * scale);
    const int gap = static_cast<int>(kGridGapPoints * scale);
    if (columns <= kNarrowGridColumns) margin = static_cast<int>(kNarrowGridMarginFactor * margin);
    // For a width of 640 at scale 1, four columns give (640 - 3 × 12 - 2 × 50) / 4 = 126 points
    // and five give (640 - 4 × 12 - 2 × 20) / 5 = 110, rounded down so that the row never outgrows
    // the screen.
    const int tileSize = static_cast<int>((screen.width - (columns - 1) * gap - 2 * margin) / columns);
    tileAreaTop =
        static_cast<float>(static_cast<int>(kTileAreaTopPoints * G2VisibleRect::getScaleX() + screen.width));

    G2GameLevelUIResourcesManager* pictures = G2GameLevelUIResourcesManager::getInstance();
    for (int row = 0; row < level.rowCount; ++row) {
        for (int column = 0; column < columns; ++column) {
            const GameTileType kind = level.tileAt(row, column);
            G2TileSprite* tile = G2TileSprite::create(pictures->getLevelUITileResources(kind));
            // A tile that could not be made leaves a hole: tileAt() finds nothing there, so the
            // value cannot move onto that cell.
            if (tile == nullptr) continue;
            parent->addChild(tile, layers.tiles);
            G2SpriteLayout::fitWidth(tile, static_cast<float>(tileSize));
            // The tile is fitted to its cell first because its own width and height give the
            // centre. With 126-point tiles, a 50-point margin and a 12-point gap, column 1 is
            // centred at 126 + 50 + 12 + 63 = 251.
            const float x = column * tileSize + margin + column * gap + tile->getActualWidth() / 2;
            const float y = tileAreaTop - row * tileSize - (row + 1) * gap - tile->getActualHeight() / 2;
            // Each tile waits exactly one screen height above its cell, so it drops straight down.
            tile->setPosition(x, screen.height + y);
            tile->setTargetPosition(engine::Point2D(x, y));
            tile->setRowIndex(row);
            tile->setColumnIndex(column);
            tile->setGameTileType(kind);
            if (kind == GameTileType::Start) startTileSprite = tile;
            if (kind == GameTileType::End) {
                endTileSprite = tile;
                // Kept because the level is not held after build() and semanticCells() needs the
                // number for the goal's name.
                levelEndValue = level.endValue;
                tile->setLabelText(level.endValue);
            }
            tileSprites.pushBack(tile);
        }
    }

    if (mainTileSprite == nullptr) {
        mainTileSprite = G2TileSprite::create(kValueTilePicture);
        if (mainTileSprite != nullptr) parent->addChild(mainTileSprite, layers.valueTile);
    }
    // The value tile takes the start tile's place, target, size and cell, so it covers that tile
    // during the whole flight and the first move counts from the start cell.
    if (mainTileSprite != nullptr && startTileSprite != nullptr) {
        mainTileSprite->setPosition(startTileSprite->getPosition());
        mainTileSprite->setTargetPosition(startTileSprite->getTargetPosition());
        mainTileSprite->setScale(startTileSprite->getScaleX(), startTileSprite->getScaleY());
        mainTileSprite->setRowIndex(startTileSprite->getRowIndex());
        mainTileSprite->setColumnIndex(startTileSprite->getColumnIndex());
        mainTileSprite->setLabelText(level.currentValue);
    }

    for (G2TileSprite* tile : tileSprites) {
        const float spread = (tile->getRowIndex() + 1) / kFlyInSpreadDivisor;
        // The random part grows with the row: up to 1 / 20 × 9 / 20 = 0.0225 s more in the first
        // row and 0.09 s in the fourth.
        const float seconds = kFlyInBaseSeconds + spread * static_cast<float>(lrand48() % kFlyInRandomSteps) /
                                                      kFlyInSpreadDivisor;
        tile->runAction(engine::MoveTo::create(seconds, tile->getTargetPosition()));
        if (tile == startTileSprite && mainTileSprite != nullptr) {
            // The same duration as the start tile's keeps the two together. Showing the markers is
            // part of this tagged sequence, so stopping it by its tag also cancels the markers.
            engine::Action* landing = engine::Sequence::create(
                {engine::MoveTo::create(seconds, mainTileSprite->getTargetPosition()),
                 engine::DelayTime::create(kTipAfterLandingSeconds),
                 engine::CallFunc::create([this]() { showMarkers(); })});
            landing->setTag(kValueTileMoveTag);
            mainTileSprite->runAction(landing);
        }
    }
}

// The start and end pointers refer to tiles in the list and must be reset with it. The marker
// sprites stay in the parent, faded out, for the next level to use again.
void G2GameBoard::clear() {
    for (G2TileSprite* tile : tileSprites) tile->removeFromParentAndCleanup(true);
    tileSprites.clear();
    startTileSprite = nullptr;
    endTileSprite = nullptr;
    if (mainTileSprite != nullptr) {
        mainTileSprite->removeFromParentAndCleanup(true);
        mainTileSprite = nullptr;
    }
    hideMarkers();
}

bool G2GameBoard::isInTileArea(const engine::Point2D& point) const {
    // The area is a square as wide as the screen, whatever the number of rows: for a width of 640
    // and a top of 722 it reaches from y = 82 to y = 722, edges included.
    const float width = G2VisibleRect::getScreenSize().width;
    return point.x >= 0 && point.x <= width && point.y >= tileAreaTop - width && point.y <= tileAreaTop;
}

engine::Rect G2GameBoard::tileArea() const {
    const float width = G2VisibleRect::getScreenSize().width;
    return {0, tileAreaTop - width, width, width};
}

std::vector<engine::SemanticCell> G2GameBoard::semanticCells(
    int currentValue, const std::vector<std::pair<int, int>>& path) const {
    SpokenNames& names = G2SpokenNames::table();
    std::vector<engine::SemanticCell> cells;
    cells.reserve(tileSprites.size());
    for (const G2TileSprite* tile : tileSprites) {
        const int row = tile->getRowIndex();
        const int column = tile->getColumnIndex();
        std::string name = names.name(tileKey(tile->getGameTileType()));
        if (tile == endTileSprite) name = TextFormat::fill(name, {levelEndValue});
        name += TextFormat::fill(names.name("cell_place"), {row + 1, column + 1});
        // The cell under the value tile is told with its value and not as visited, although it is
        // in the path as well.
        const bool current = mainTileSprite != nullptr && mainTileSprite->getRowIndex() == row &&
                             mainTileSprite->getColumnIndex() == column;
        if (current) {
            name += TextFormat::fill(names.name("cell_value"), {currentValue});
        } else {
            for (const auto& [visitedRow, visitedColumn] : path) {
                if (visitedRow == row && visitedColumn == column) {
                    name += names.name("cell_visited");
                    // A cell the value has stood on several times is still marked once.
                    break;
                }
            }
        }
        // The resting place, not the current position, so the boxes are right while the tiles
        // still fly in.
        const engine::Point2D centre = tile->getTargetPosition();
        const float w = tile->getActualWidth();
        const float h = tile->getActualHeight();
        cells.push_back({name, row, column, {centre.x - w / 2, centre.y - h / 2, w, h}});
    }
    return cells;
}

// A row or column outside the grid matches no tile and gives nullptr; moves rely on this to stop
// at the edges.
G2TileSprite* G2GameBoard::tileAt(int row, int column) const {
    for (G2TileSprite* tile : tileSprites) {
        if (tile->getRowIndex() == row && tile->getColumnIndex() == column) return tile;
    }
    return nullptr;
}

void G2GameBoard::placeValueTileOn(const G2TileSprite* target) {
    // Without this, a move made during the fly-in would be undone by the landing, which would
    // carry the tile back to the start cell. Both the value tile and the target must exist.
    mainTileSprite->stopActionByTag(kValueTileMoveTag);
    mainTileSprite->setPosition(target->getTargetPosition());
    mainTileSprite->setRowIndex(target->getRowIndex());
    mainTileSprite->setColumnIndex(target->getColumnIndex());
}

void G2GameBoard::showMarkers() {
    if (startTileSprite == nullptr || endTileSprite == nullptr) return;
    G2SpriteLayout::ensureSprite(parentNode, startTipSprite, "game2/game/start_tip.png", markerZ);
    G2SpriteLayout::ensureSprite(parentNode, endTipSprite, "game2/game/end_tip.png", markerZ);
    // Filled only after both sprites have been asked for, since it copies the pointers as they are
    // at that moment.
    const struct {
        G2BaseSprite* marker;
        G2TileSprite* tile;
    } markers[] = {{startTipSprite, startTileSprite}, {endTipSprite, endTileSprite}};
    for (const auto& entry : markers) {
        if (entry.marker == nullptr) continue;
        const float scale =
            G2SpriteLayout::scaleForWidth(entry.marker, kMarkerWidthOfTile * entry.tile->getActualWidth());
        // A marker may still be pulsing or fading from before; that action would work against the
        // scale and opacity set here.
        entry.marker->stopAllActions();
        entry.marker->setScale(scale);
        // With a tile 126 points high, the marker's centre sits 84 points above the tile's centre.
        entry.marker->setPosition(
            entry.tile->getPositionX(),
            entry.tile->getPositionY() + kMarkerRaiseOfHeight * entry.tile->getActualHeight());
        entry.marker->setOpacity(255);
        // The pulse adds a fixed 0.08 to the scale, so 0.50 swells to 0.58 and returns, two
        // seconds a round.
        entry.marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kMarkerPulseSeconds, scale + kMarkerPulseScale),
                                      engine::ScaleTo::create(kMarkerPulseSeconds, scale)})));
    }
}

// The sprites are faded, not removed, and showMarkers() makes them opaque again. Before the first
// showing there is nothing to fade.
void G2GameBoard::hideMarkers() {
    for (G2BaseSprite* marker : {startTipSprite, endTipSprite}) {
        if (marker == nullptr) continue;
        marker->stopAllActions();
        marker->runAction(engine::FadeOut::create(kMarkerFadeSeconds));
    }
}
