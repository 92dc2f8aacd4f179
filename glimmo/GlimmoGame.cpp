// The star game's row in the table of games.
#include "glimmo/GlimmoGame.h"

#include "framework/AudioUtil.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/GameMenuLayerPresenter.h"
#include "glimmo/GlimmoUserData.h"
#include "shell/GlobalUserData.h"

namespace {

// The star game's asset files beyond the first menu's (the browser's pack of that name).
constexpr const char* kFiles = "glimmo";

engine::Layer* gameScreen(bool newGame) {
    GameMainLayer* layer = GameMainLayer::create();
    if (layer != nullptr) layer->setNewGame(newGame);
    return layer;
}

}  // namespace

GameDescriptor GlimmoGame::descriptor() {
    GameDescriptor game;
    game.name = kName;
    game.storedIndex = kStoredIndex;
    game.alsoRoutedIndices = {kOtherStoredIndex};
    game.routedWhenNoneStored = [] { return GlobalUserData::isCanShowGlimmoGame(); };
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return GameMenuLayer::create(); };
    game.screenPictures[GameTable::kMenuScreen] = GameMenuLayerPresenter::pictures();
    game.screens[kNewGameScreen] = [](std::optional<int>) { return gameScreen(true); };
    game.screens[kRestoredGameScreen] = [](std::optional<int>) { return gameScreen(false); };
    // The menu comes with the first menu's files; the board needs the game's own.
    game.screenFiles[kNewGameScreen] = kFiles;
    game.screenFiles[kRestoredGameScreen] = kFiles;
    game.layers = {
        {"star menu", "GameMenuLayer", "", false},
        {"star game", "GameMainLayer", "", false},
        {"star pause", "GamePauseLayer", "", true},
        {"star game over", "GameOverLayer", "", true},
    };
    game.install = [] {
        AudioUtil::getInstance()->setSoundSwitch([] { return GlimmoUserData::getInstance()->getMusic(); });
    };
    return game;
}
