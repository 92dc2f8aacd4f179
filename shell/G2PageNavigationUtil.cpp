// Scene changes inside the number-path game.
#include "shell/G2PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "shell/GameTable.h"
#include "shell/SceneChange.h"

void G2PageNavigationUtil::NavigateToMenuPage() {
    SceneChange::showScreen(GameTable::kTalloGame, GameTable::kMenuScreen);
}

void G2PageNavigationUtil::NavigateToGamePage() {
    SceneChange::showScreen(GameTable::kTalloGame, GameTable::kBoardScreen);
}

void G2PageNavigationUtil::NavigateToQuit() { engine::Director::getInstance()->end(); }
