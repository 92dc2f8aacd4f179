// The rows of the shell's table of games. A new game adds its row here.
#include "app/InstalledGames.h"

#include "game2/G2Game.h"
#include "game3/G3Game.h"
#include "glimmo/GlimmoGame.h"
#include "shell/GameTable.h"

void InstalledGames::install() {
    GameTable::add(GlimmoGame::descriptor());
    GameTable::add(G2Game::descriptor());
    GameTable::add(G3Game::descriptor());
}
