// Scene changes between the games, and the game index they store.
#include "shell/GlobalPageTransaction.h"

#include "shell/G3PageTransaction.h"
#include "shell/GameTable.h"
#include "shell/GlobalUserData.h"
#include "shell/SceneChange.h"

const GameDescriptor* GlobalPageTransaction::routedGame() {
    const GameDescriptor* game = GameTable::routedFrom(GlobalUserData::getPlayingGameIndex());
    if (game == nullptr) {
        // A damaged or newer store: route as if no index were stored; the route stores a known one.
        game = GameTable::find(GlobalUserData::isCanShowGlimmoGame() ? GameTable::kGlimmoGame
                                                                     : GameTable::kTalloGame);
    }
    return game;
}

void GlobalPageTransaction::gotoGame() {
    const GameDescriptor* game = routedGame();
    if (game != nullptr) gotoMenuOf(game->name);
}

void GlobalPageTransaction::gotoMenuOf(const std::string& name) {
    const GameDescriptor* game = GameTable::find(name);
    if (game == nullptr) return;
    if (game->storedIndex) GlobalUserData::setPlayingGameIndex(*game->storedIndex);
    SceneChange::showScreen(name, GameTable::kMenuScreen);
}

void GlobalPageTransaction::gotoGlimmo() { gotoMenuOf(GameTable::kGlimmoGame); }

void GlobalPageTransaction::gotoTallo() { gotoMenuOf(GameTable::kTalloGame); }

void GlobalPageTransaction::goto2048() { G3PageTransaction::NavigateTo2048(); }

void GlobalPageTransaction::goto2048(int entry) { G3PageTransaction::NavigateTo2048(entry); }
