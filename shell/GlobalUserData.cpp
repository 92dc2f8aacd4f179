// The shell's stored settings in the engine's key-value store.
#include "shell/GlobalUserData.h"

#include <algorithm>

#include "engine/store/UserDefault.h"
#include "shell/GameTable.h"

namespace {
const char* const kCanShowGlimmoKey = "can_show_glimmo_game";
const char* const kPlayingGameIndexKey = "playing_game_index";
const char* const kWallScoreKey = "global_wall_score";
const char* const kShow2048Key = "is_show_2048";
// The link counter stops here; the hint shows while it is below kShow2048HintUses.
constexpr int kShow2048CounterCap = 3;
constexpr int kShow2048HintUses = 2;
// No row claims it.
constexpr int kNoGameIndex = -1;
}  // namespace

bool GlobalUserData::isCanShowGlimmoGame() {
    return engine::UserDefault::getInstance()->getBoolForKey(kCanShowGlimmoKey, false);
}

void GlobalUserData::setCanShowGlimmoGame(bool canShow) {
    engine::UserDefault::getInstance()->setBoolForKey(kCanShowGlimmoKey, canShow);
}

int GlobalUserData::getPlayingGameIndex() {
    // Unstored, it is the index of the game the launch opens then.
    const GameDescriptor* routed = GameTable::routedWhenNoneStored();
    const int fallback = routed != nullptr && routed->storedIndex ? *routed->storedIndex : kNoGameIndex;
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
    // Counted without overflow: a count at the top of the range stays at the cap, and a negative count
    // is damaged and counts from none.
    const int stored = store->getIntegerForKey(kShow2048Key, 0);
    const int uses = std::min(std::max(stored, 0), kShow2048CounterCap - 1) + 1;
    store->setIntegerForKey(kShow2048Key, std::min(uses, kShow2048CounterCap));
}
