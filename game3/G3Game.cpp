// The 2048 game's row in the table of games.
#include "game3/G3Game.h"

#include "game3/G3GameLayer.h"

GameDescriptor G3Game::descriptor() {
    GameDescriptor game;
    game.name = GameTable::k2048Game;
    game.screens[GameTable::kBoardScreen] = [](std::optional<int> entry) -> engine::Layer* {
        G3GameLayer* layer = G3GameLayer::create();
        // Without an entry the layer keeps its default index 0, so the back key takes the same
        // route as for other entries.
        if (layer != nullptr && entry) layer->setGameIndex(*entry);
        return layer;
    };
    return game;
}
