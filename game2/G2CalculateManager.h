// Applies a tile's operator to the carried value, wrapping to 32 bits, and holds the pending operation
// of an n-tile while the player types n.
#pragma once

#include <cstdint>

#include "game2/GameTileType.h"

class G2CalculateManager {
public:
    static G2CalculateManager* getInstance();

    // n is used only by MultiplyN and PowerN; an unknown kind gives -1.
    int calculateValue(GameTileType kind, int value, int n);
    void storeNValue(GameTileType kind, int value);
    // The stored operation applied with n; the stored pair stays as it is.
    int reStoreNValue(int n);

private:
    G2CalculateManager() = default;

    GameTileType nTileType = GameTileType::None;
    int32_t nValue = 0;
};
