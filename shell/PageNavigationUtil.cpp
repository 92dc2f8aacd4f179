// Scene changes inside the star game.
#include "shell/PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "shell/GameTable.h"
#include "shell/SceneChange.h"

// Builds the star game's screens at once and hands them to SceneChange::show, without the wait for
// files that showScreen has. A screen that cannot be made comes as null and the running scene
// stays.
void PageNavigationUtil::NavigateToMenuLayer() {
    SceneChange::show(GameTable::createScreen(GameTable::kGlimmoGame, GameTable::kMenuScreen));
}

void PageNavigationUtil::NavigateToGameLayer() {
    SceneChange::show(GameTable::createScreen(GameTable::kGlimmoGame, GameTable::kNewGameScreen));
}

void PageNavigationUtil::NavigateToRestoreGameLayer() {
    SceneChange::show(GameTable::createScreen(GameTable::kGlimmoGame, GameTable::kRestoredGameScreen));
}

void PageNavigationUtil::Quit() { engine::Director::getInstance()->end(); }
