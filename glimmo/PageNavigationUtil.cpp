// Scene changes inside the star game.
#include "glimmo/PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "glimmo/GlimmoGame.h"
#include "shell/SceneChange.h"

// Asks the shell for a screen by the game's name and a screen key, which must be one that the
// game's descriptor registers. A new and a restored game differ only in that key.
void PageNavigationUtil::NavigateToMenuLayer() {
    SceneChange::showScreen(GlimmoGame::kName, GameTable::kMenuScreen);
}

void PageNavigationUtil::NavigateToGameLayer() {
    SceneChange::showScreen(GlimmoGame::kName, GlimmoGame::kNewGameScreen);
}

void PageNavigationUtil::NavigateToRestoreGameLayer() {
    SceneChange::showScreen(GlimmoGame::kName, GlimmoGame::kRestoredGameScreen);
}

void PageNavigationUtil::Quit() { engine::Director::getInstance()->end(); }
