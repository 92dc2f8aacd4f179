// The shell's stored settings in the engine's key-value store.
#include "shell/GlobalUserData.h"

#include <algorithm>

#include "engine/store/UserDefault.h"
#include "shell/GameTable.h"

namespace {
// Reads and writes the engine's UserDefault store on each call and caches nothing here. The key
// strings name the saved entries, so renaming one loses the value players already have and brings
// its default back.
const char* const kCanShowGlimmoKey = "can_show_glimmo_game";
const char* const kPlayingGameIndexKey = "playing_game_index";
const char* const kWallScoreKey = "global_wall_score";
const char* const kShow2048Key = "is_show_2048";
// The link counter stops here; the hint shows while it is below kShow2048HintUses.
constexpr int kShow2048CounterCap = 3;
// Below the cap on purpose: counts 0 and 1 show the hint, while 2 and the resting value 3 do not.
constexpr int kShow2048HintUses = 2;
}  // namespace

bool GlobalUserData::isCanShowGlimmoGame() {
    return engine::UserDefault::getInstance()->getBoolForKey(kCanShowGlimmoKey, false);
}

void GlobalUserData::setCanShowGlimmoGame(bool canShow) {
    engine::UserDefault::getInstance()->setBoolForKey(kCanShowGlimmoKey, canShow);
}

int GlobalUserData::getPlayingGameIndex() {
    // Worked out at each read, so an unlock moves the route from 0 to 1 as long as no index is
    // stored; a stored index wins over it.
    const int fallback = isCanShowGlimmoGame() ? GameTable::kGlimmoIndex : GameTable::kTalloIndex;
    return engine::UserDefault::getInstance()->getIntegerForKey(kPlayingGameIndexKey, fallback);
}

void GlobalUserData::setPlayingGameIndex(int index) {
    engine::UserDefault::getInstance()->setIntegerForKey(kPlayingGameIndexKey, index);
}

int GlobalUserData::getWallScore() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kWallScoreKey, 0);
}

void GlobalUserData::setWallScore(int points) {
    engine::UserDefault::getInstance()->setIntegerForKey(kWallScoreKey, points);
}

bool GlobalUserData::getShow2048() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kShow2048Key, 0) < kShow2048HintUses;
}

void GlobalUserData::setShow2048() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Successive calls from an empty store write 1, 2, 3, 3, so the counter cannot overflow.
    const int uses = store->getIntegerForKey(kShow2048Key, 0) + 1;
    store->setIntegerForKey(kShow2048Key, std::min(uses, kShow2048CounterCap));
}
