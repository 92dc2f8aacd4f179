// The number-path game's row in the shell's table of games: its name and stored index 0, the launch's
// game while the star game may not be shown, its menu and its board.
#pragma once

#include "shell/GameTable.h"

class G2Game {
public:
    static GameDescriptor descriptor();

    static constexpr const char* kName = "tallo";
    static constexpr int kStoredIndex = 0;
    static constexpr const char* kBoardScreen = "board";
};
