// Scene changes into and inside the 2048 game.
#include "shell/G3PageTransaction.h"

#include "shell/GameTable.h"
#include "shell/SceneChange.h"

// Opens the 2048 board through SceneChange::showScreen, which waits for the files the screen
// needs; a replay is the same opening without an entry.
void G3PageTransaction::NavigateTo2048() {
    SceneChange::showScreen(GameTable::k2048Game, GameTable::kBoardScreen);
}

void G3PageTransaction::NavigateTo2048(int entry) {
    SceneChange::showScreen(GameTable::k2048Game, GameTable::kBoardScreen, entry);
}

void G3PageTransaction::ReplayGame() { NavigateTo2048(); }
