// Scene changes inside the number-path game.
#include "shell/G2PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "shell/GameTable.h"
#include "shell/SceneChange.h"

// Changes page by building a screen from the game table and passing it to SceneChange; quitting
// builds no screen and ends the director itself.
void G2PageNavigationUtil::NavigateToMenuPage() {
    SceneChange::show(GameTable::createScreen(GameTable::kTalloGame, GameTable::kMenuScreen));
}

void G2PageNavigationUtil::NavigateToGamePage() {
    SceneChange::show(GameTable::createScreen(GameTable::kTalloGame, GameTable::kBoardScreen));
}

void G2PageNavigationUtil::NavigateToQuit() { engine::Director::getInstance()->end(); }
