// The template game's row in the shell's table of games: its name and stored index 3, its menu and its
// board.
#pragma once

#include "shell/GameTable.h"

class TemplateGame {
public:
    static GameDescriptor descriptor();

    static constexpr const char* kName = "template";
    static constexpr int kStoredIndex = 3;
    static constexpr const char* kBoardScreen = "board";
};
