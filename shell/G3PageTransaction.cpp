// Scene changes into and inside the 2048 game.
#include "shell/G3PageTransaction.h"

#include "game3/G3GameLayer.h"
#include "shell/SceneChange.h"

void G3PageTransaction::NavigateTo2048() {
    SceneChange::showWhenAvailable(SceneChange::k2048Files, [] { return G3GameLayer::create(); });
}

void G3PageTransaction::NavigateTo2048(int entry) {
    SceneChange::showWhenAvailable(SceneChange::k2048Files, [entry]() -> engine::Layer* {
        G3GameLayer* layer = G3GameLayer::create();
        if (layer != nullptr) {
            layer->setGameIndex(entry);
        }
        return layer;
    });
}

void G3PageTransaction::ReplayGame() { NavigateTo2048(); }
