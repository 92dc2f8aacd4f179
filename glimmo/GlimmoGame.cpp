// The star game's row in the table of games.
#include "glimmo/GlimmoGame.h"

#include "framework/AudioUtil.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/GlimmoUserData.h"

namespace {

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
    game.screens[GameTable::kNewGameScreen] = [](std::optional<int>) { return gameScreen(true); };
    game.screens[GameTable::kRestoredGameScreen] = [](std::optional<int>) { return gameScreen(false); };
    game.install = [] {
        AudioUtil::getInstance()->setSoundSwitch([] { return GlimmoUserData::getInstance()->getMusic(); });
    };
    return game;
}
