// The star game's stored keys, each read or written in the key-value store when it is asked for.
#include "glimmo/GlimmoUserData.h"

#include <algorithm>

#include "engine/UserDefault.h"

namespace {

const char* const kLevelTargetKey = "level_target";
const char* const kLevelIndexKey = "level_index";
const char* const kMaxScoreKey = "max_score";
const char* const kGameScoreKey = "game_score";
const char* const kPreGameScoreKey = "pre_game_score";
const char* const kLastStarsKey = "last_stars";
const char* const kMusicSwitchKey = "music_switch";
const char* const kShow2048Key = "is_show_2048";

// The link counter stops here; the hint shows while it is below kShow2048HintUses.
constexpr int kShow2048CounterCap = 3;
constexpr int kShow2048HintUses = 2;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

GlimmoUserData* GlimmoUserData::getInstance() {
    static GlimmoUserData* instance = new GlimmoUserData();
    return instance;
}

int GlimmoUserData::getLevelTarget() { return store()->getIntegerForKey(kLevelTargetKey, 0); }
void GlimmoUserData::setLevelTarget(int target) { store()->setIntegerForKey(kLevelTargetKey, target); }

int GlimmoUserData::getLastLevel() { return store()->getIntegerForKey(kLevelIndexKey, 1); }
void GlimmoUserData::setLastLevel(int level) { store()->setIntegerForKey(kLevelIndexKey, level); }

int GlimmoUserData::getMaxScore() { return store()->getIntegerForKey(kMaxScoreKey, 0); }
void GlimmoUserData::setMaxScore(int score) { store()->setIntegerForKey(kMaxScoreKey, score); }

int GlimmoUserData::getGameScore() { return store()->getIntegerForKey(kGameScoreKey, 0); }
void GlimmoUserData::setGameScore(int score) { store()->setIntegerForKey(kGameScoreKey, score); }

int GlimmoUserData::getPreGameScore() { return store()->getIntegerForKey(kPreGameScoreKey, 0); }
void GlimmoUserData::setPreGameScore(int score) { store()->setIntegerForKey(kPreGameScoreKey, score); }

std::string GlimmoUserData::getLastStars() { return store()->getStringForKey(kLastStarsKey, ""); }
void GlimmoUserData::setLastStars(std::string stars) { store()->setStringForKey(kLastStarsKey, stars); }

bool GlimmoUserData::getMusic() { return store()->getBoolForKey(kMusicSwitchKey, true); }
void GlimmoUserData::setMusic(bool on) { store()->setBoolForKey(kMusicSwitchKey, on); }

bool GlimmoUserData::getShow2048() { return store()->getIntegerForKey(kShow2048Key, 0) < kShow2048HintUses; }

void GlimmoUserData::setShow2048() {
    int uses = store()->getIntegerForKey(kShow2048Key, 0) + 1;
    store()->setIntegerForKey(kShow2048Key, std::min(uses, kShow2048CounterCap));
}
