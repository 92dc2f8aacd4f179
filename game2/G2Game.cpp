// The number-path game's row in the table of games.
#include "game2/G2Game.h"

#include "game2/G2GameLayer.h"
#include "game2/G2MenuLayer.h"

GameDescriptor G2Game::descriptor() {
    GameDescriptor game;
    game.name = GameTable::kTalloGame;
    game.storedIndex = GameTable::kTalloIndex;
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return G2MenuLayer::create(); };
    game.screens[GameTable::kBoardScreen] = [](std::optional<int>) { return G2GameLayer::create(); };
    game.screenPictures[GameTable::kMenuScreen] = G2MenuLayer::pictures();
    // Every screen of the game needs its own asset files (the browser's pack of that name).
    game.screenFiles[GameTable::kMenuScreen] = "game2";
    game.screenFiles[GameTable::kBoardScreen] = "game2";
    return game;
}
