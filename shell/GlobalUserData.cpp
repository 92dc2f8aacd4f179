// The shell's stored settings in the engine's key-value store.
#include "shell/GlobalUserData.h"

#include "engine/store/UserDefault.h"

namespace {
const char* const kCanShowGlimmoKey = "can_show_glimmo_game";
const char* const kPlayingGameIndexKey = "playing_game_index";
const char* const kWallScoreKey = "global_wall_score";
constexpr int kNumberPathGameIndex = 0;
constexpr int kStarGameIndex = 1;
}  // namespace

bool GlobalUserData::isCanShowGlimmoGame() {
    return engine::UserDefault::getInstance()->getBoolForKey(kCanShowGlimmoKey, false);
}

void GlobalUserData::setCanShowGlimmoGame(bool canShow) {
    engine::UserDefault::getInstance()->setBoolForKey(kCanShowGlimmoKey, canShow);
}

int GlobalUserData::getPlayingGameIndex() {
    const int fallback = isCanShowGlimmoGame() ? kStarGameIndex : kNumberPathGameIndex;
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
