// The star game's row in the table of games.
#include "glimmo/GlimmoGame.h"

#include "framework/AudioUtil.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/GameMenuLayerPresenter.h"
#include "glimmo/GlimmoUserData.h"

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
    game.name = GameTable::kGlimmoGame;
    game.storedIndex = GameTable::kGlimmoIndex;
    game.alsoRoutedIndices = {GameTable::kOtherGlimmoIndex};
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return GameMenuLayer::create(); };
    game.screenPictures[GameTable::kMenuScreen] = GameMenuLayerPresenter::pictures();
    game.screens[GameTable::kNewGameScreen] = [](std::optional<int>) { return gameScreen(true); };
    game.screens[GameTable::kRestoredGameScreen] = [](std::optional<int>) { return gameScreen(false); };
    // The menu comes with the first menu's files; the board needs the game's own.
    game.screenFiles[GameTable::kNewGameScreen] = kFiles;
    game.screenFiles[GameTable::kRestoredGameScreen] = kFiles;
    game.install = [] {
        AudioUtil::getInstance()->setSoundSwitch([] { return GlimmoUserData::getInstance()->getMusic(); });
    };
    return game;
}
