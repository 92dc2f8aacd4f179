// The star game's row in the shell's table of games: stored index 1 (2 honoured too), the menu, a new
// game and the restored saved game, and the music switch handed to the shared sound effects.
#pragma once

#include "shell/GameTable.h"

class GlimmoGame {
public:
    static GameDescriptor descriptor();
};
