// Lookups on a level record that guard against a grid the tiles do not fill.
#include "game2/G2GameLevelUILayoutModel.h"

#include <cstddef>

GameTileType G2GameLevelUILayoutModel::tileAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount) return GameTileType::None;
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                              static_cast<std::size_t>(column);
    return index < tiles.size() ? tiles[index] : GameTileType::None;
}

bool G2GameLevelUILayoutModel::isComplete() const {
    return rowCount > 0 && columnCount > 0 &&
           tiles.size() == static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount);
}
