// The 2048 game's row in the shell's table of games: its name, no stored index (entering it never
// changes the game the launch routes to), and its one screen, the board it is entered by, opened with
// or without an entry index.
#pragma once

#include "shell/GameTable.h"

class G3Game {
public:
    static GameDescriptor descriptor();

    static constexpr const char* kName = "2048";
};
