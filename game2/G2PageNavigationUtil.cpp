// Scene changes inside the number-path game.
#include "game2/G2PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "game2/G2Game.h"
#include "shell/SceneChange.h"

// Switches between this game's screens by name through the shared scene change; quitting ends the
// director, and with it the program's main loop.
void G2PageNavigationUtil::NavigateToMenuPage() {
    SceneChange::showScreen(G2Game::kName, GameTable::kMenuScreen);
}

void G2PageNavigationUtil::NavigateToGamePage() {
    SceneChange::showScreen(G2Game::kName, G2Game::kBoardScreen);
}

void G2PageNavigationUtil::NavigateToQuit() { engine::Director::getInstance()->end(); }
