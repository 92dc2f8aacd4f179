// Scene changes inside the number-path game.
#include "shell/G2PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "game2/G2GameLayer.h"
#include "game2/G2MenuLayer.h"
#include "shell/SceneChange.h"

void G2PageNavigationUtil::NavigateToMenuPage() {
    SceneChange::showWhenAvailable(SceneChange::kNumberPathFiles, [] { return G2MenuLayer::create(); });
}

void G2PageNavigationUtil::NavigateToGamePage() {
    SceneChange::showWhenAvailable(SceneChange::kNumberPathFiles, [] { return G2GameLayer::create(); });
}

void G2PageNavigationUtil::NavigateToQuit() { engine::Director::getInstance()->end(); }
