// The number-path game's row in the table of games.
#include "game2/G2Game.h"

#include "game2/G2GameLayer.h"
#include "game2/G2MenuLayer.h"
#include "shell/GlobalUserData.h"

GameDescriptor G2Game::descriptor() {
    GameDescriptor game;
    game.name = kName;
    game.storedIndex = kStoredIndex;
    game.routedWhenNoneStored = [] { return !GlobalUserData::isCanShowGlimmoGame(); };
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return G2MenuLayer::create(); };
    game.screens[kBoardScreen] = [](std::optional<int>) { return G2GameLayer::create(); };
    game.screenPictures[GameTable::kMenuScreen] = G2MenuLayer::pictures();
    // Every screen of the game needs its own asset files (the browser's pack of that name).
    game.screenFiles[GameTable::kMenuScreen] = "game2";
    game.screenFiles[kBoardScreen] = "game2";
    // The win and the fail overlay are one class told apart by their title.
    game.layers = {
        {"game-2 menu", "G2MenuLayer", "", false},
        {"game-2 board", "G2GameLayer", "", false},
        {"game-2 keypad", "G2NValueSelectorLayer", "", true},
        {"game-2 win", "G2GameWinLayer", "game2/result/win.png", true},
        {"game-2 fail", "G2GameWinLayer", "game2/result/gameover.png", true},
        {"game-2 pause", "G2GamePauseLayer", "", true},
        {"game-2 out of chances", "G2GameChanceUseUpLayer", "", true},
        {"game-2 finished", "G2GameFinishedLayer", "", true},
    };
    return game;
}
