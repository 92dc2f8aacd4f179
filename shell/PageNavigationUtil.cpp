// Scene changes inside the star game.
#include "shell/PageNavigationUtil.h"

#include "engine/core/Director.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "shell/SceneChange.h"

namespace {
void showGameLayer(bool newGame) {
    SceneChange::showWhenAvailable(SceneChange::kStarGameFiles, [newGame]() -> engine::Layer* {
        GameMainLayer* layer = GameMainLayer::create();
        if (layer != nullptr) {
            layer->setNewGame(newGame);
        }
        return layer;
    });
}
}  // namespace

void PageNavigationUtil::NavigateToMenuLayer() { SceneChange::show(GameMenuLayer::create()); }

void PageNavigationUtil::NavigateToGameLayer() { showGameLayer(true); }

void PageNavigationUtil::NavigateToRestoreGameLayer() { showGameLayer(false); }

void PageNavigationUtil::Quit() { engine::Director::getInstance()->end(); }
