// The 2048 game's row in the table of games.
#include "game3/G3Game.h"

#include "game3/G3GameLayer.h"

GameDescriptor G3Game::descriptor() {
    GameDescriptor game;
    game.name = kName;
    game.screens[GameTable::kMenuScreen] = [](std::optional<int> entry) -> engine::Layer* {
        G3GameLayer* layer = G3GameLayer::create();
        if (layer != nullptr && entry) layer->setGameIndex(*entry);
        return layer;
    };
    // The board needs the game's own asset files (the browser's pack of that name).
    game.screenFiles[GameTable::kMenuScreen] = "game3";
    game.layers = {
        {"2048", "G3GameLayer", "", false},
        {"2048 game over", "G3GameOverLayer", "", true},
    };
    return game;
}
