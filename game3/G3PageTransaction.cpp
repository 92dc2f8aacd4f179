// Scene changes into and inside the 2048 game.
#include "game3/G3PageTransaction.h"

#include "game3/G3Game.h"
#include "shell/SceneChange.h"

// Opens the 2048 screen through SceneChange, with or without an entry number; a replay is simply
// another opening without one.
void G3PageTransaction::NavigateTo2048() { SceneChange::showScreen(G3Game::kName, GameTable::kMenuScreen); }

void G3PageTransaction::NavigateTo2048(int entry) {
    SceneChange::showScreen(G3Game::kName, GameTable::kMenuScreen, entry);
}

void G3PageTransaction::ReplayGame() { NavigateTo2048(); }
