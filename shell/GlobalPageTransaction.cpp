// Scene changes between the games, and the game index they store.
#include "shell/GlobalPageTransaction.h"

#include "shell/GameTable.h"
#include "shell/GlobalUserData.h"
#include "shell/SceneChange.h"

namespace {
// The names the star game's, the number-path game's and the 2048 game's rows give themselves.
const char* const kGlimmoName = "glimmo";
const char* const kTalloName = "tallo";
const char* const k2048Name = "2048";
}  // namespace

const GameDescriptor* GlobalPageTransaction::routedGame() {
    const GameDescriptor* game = GameTable::routedFrom(GlobalUserData::getPlayingGameIndex());
    // A damaged or newer store: route as if no index were stored; the route stores a known one.
    return game != nullptr ? game : GameTable::routedWhenNoneStored();
}

void GlobalPageTransaction::gotoGame() {
    const GameDescriptor* game = routedGame();
    if (game != nullptr) gotoMenuOf(game->name);
}

void GlobalPageTransaction::gotoMenuOf(const std::string& name, std::optional<int> entry) {
    const GameDescriptor* game = GameTable::find(name);
    if (game == nullptr) return;
    if (game->storedIndex) GlobalUserData::setPlayingGameIndex(*game->storedIndex);
    SceneChange::showScreen(name, GameTable::kMenuScreen, entry);
}

void GlobalPageTransaction::gotoGlimmo() { gotoMenuOf(kGlimmoName); }

void GlobalPageTransaction::gotoTallo() { gotoMenuOf(kTalloName); }

void GlobalPageTransaction::goto2048() { gotoMenuOf(k2048Name); }

void GlobalPageTransaction::goto2048(int entry) { gotoMenuOf(k2048Name, entry); }
