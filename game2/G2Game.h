// The number-path game's row in the shell's table of games: stored index 0, its menu and its board.
#pragma once

#include "shell/GameTable.h"

class G2Game {
public:
    static GameDescriptor descriptor();
};
