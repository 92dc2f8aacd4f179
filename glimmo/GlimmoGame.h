// The star game's row in the shell's table of games: its name and stored index 1 (2 honoured too), the
// launch's game once the star game may be shown, the menu, a new game and the restored saved game, and
// the music switch handed to the shared sound effects.
#pragma once

#include "shell/GameTable.h"

class GlimmoGame {
public:
    static GameDescriptor descriptor();

    static constexpr const char* kName = "glimmo";
    static constexpr int kStoredIndex = 1;
    static constexpr int kOtherStoredIndex = 2;
    static constexpr const char* kNewGameScreen = "new-game";
    static constexpr const char* kRestoredGameScreen = "restored-game";
    // The full-screen picture behind the star menu and the star board.
    static constexpr const char* kBackgroundPicture = "glimmo/background.png";
};
