// Scene changes into and inside the 2048 game.
#include "shell/G3PageTransaction.h"

#include "game3/G3GameLayer.h"
#include "shell/SceneChange.h"

void G3PageTransaction::NavigateTo2048() { SceneChange::show(G3GameLayer::create()); }

void G3PageTransaction::NavigateTo2048(int entry) {
    G3GameLayer* layer = G3GameLayer::create();
    if (layer != nullptr) {
        layer->setGameIndex(entry);
    }
    SceneChange::show(layer);
}

void G3PageTransaction::ReplayGame() { NavigateTo2048(); }
