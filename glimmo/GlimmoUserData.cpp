// The star game's stored keys, each read or written in the key-value store when it is asked for, but for
// those of a game under way, which this copy keeps as its own while the game lasts.
#include "glimmo/GlimmoUserData.h"

#include <algorithm>

#include "engine/store/UserDefault.h"
#include "shell/GlobalUserData.h"

namespace {

const char* const kLevelTargetKey = "level_target";
const char* const kLevelIndexKey = "level_index";
const char* const kMaxScoreKey = "max_score";
const char* const kGameScoreKey = "game_score";
const char* const kPreGameScoreKey = "pre_game_score";
const char* const kLastStarsKey = "last_stars";
const char* const kMusicSwitchKey = "music_switch";

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// The keys of a game under way.
bool isRunningKey(const std::string& key) {
    for (const char* running :
         {kLevelTargetKey, kLevelIndexKey, kGameScoreKey, kPreGameScoreKey, kLastStarsKey}) {
        if (key == running) return true;
    }
    return false;
}

int nextRunningGameToken = 0;

}  // namespace

GlimmoUserData* GlimmoUserData::getInstance() {
    static GlimmoUserData* instance = new GlimmoUserData();
    return instance;
}

GlimmoUserData::Transaction::Transaction() { ++GlimmoUserData::getInstance()->openTransactions; }

GlimmoUserData::Transaction::~Transaction() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    if (--data->openTransactions > 0 || data->pending.empty()) return;
    std::vector<std::pair<std::string, engine::UserDefault::Value>> writes;
    writes.swap(data->pending);
    store()->setValues(writes);
}

int GlimmoUserData::beginRunningGame() {
    running.clear();
    runningGame = ++nextRunningGameToken;
    return runningGame;
}

void GlimmoUserData::endRunningGame(int token) {
    if (token != runningGame) return;
    runningGame = 0;
    running.clear();
}

const engine::UserDefault::Value* GlimmoUserData::held(const std::string& key) const {
    if (runningGame == 0) return nullptr;
    auto found = running.find(key);
    return found == running.end() ? nullptr : &found->second;
}

void GlimmoUserData::hold(const std::string& key, const engine::UserDefault::Value& value) {
    if (runningGame != 0 && isRunningKey(key)) running[key] = value;
}

const engine::UserDefault::Value* GlimmoUserData::waiting(const std::string& key) const {
    for (const auto& [name, value] : pending) {
        if (name == key) return &value;
    }
    return nullptr;
}

void GlimmoUserData::write(const std::string& key, engine::UserDefault::Value value) {
    hold(key, value);
    if (openTransactions == 0) {
        store()->setValues({{key, std::move(value)}});
        return;
    }
    for (auto& [name, held] : pending) {
        if (name == key) {
            held = std::move(value);
            return;
        }
    }
    pending.emplace_back(key, std::move(value));
}

int GlimmoUserData::readInteger(const char* key, int defaultValue) {
    if (const engine::UserDefault::Value* mine = held(key)) return std::stoi(mine->text);
    const int stored = store()->getIntegerForKey(key, defaultValue);
    const engine::UserDefault::Value* value = waiting(key);
    int read = stored;
    if (value != nullptr) {
        const int waitingValue = std::stoi(value->text);
        // A waiting best is written as the larger of it and the store's.
        read = value->keepLarger ? std::max(waitingValue, stored) : waitingValue;
    }
    hold(key, {engine::UserDefault::Value::Type::INTEGER, std::to_string(read)});
    return read;
}

void GlimmoUserData::writeInteger(const char* key, int value) {
    write(key, {engine::UserDefault::Value::Type::INTEGER, std::to_string(value)});
}

int GlimmoUserData::getLevelTarget() { return readInteger(kLevelTargetKey, 0); }
void GlimmoUserData::setLevelTarget(int target) { writeInteger(kLevelTargetKey, target); }

// Levels count from 1: a stored level below it is damaged and reads as none.
int GlimmoUserData::getLastLevel() { return std::max(readInteger(kLevelIndexKey, 1), 1); }
void GlimmoUserData::setLastLevel(int level) { writeInteger(kLevelIndexKey, level); }

// No score is below 0, so no best is either: a negative one is damaged and reads as none.
int GlimmoUserData::getMaxScore() { return std::max(readInteger(kMaxScoreKey, 0), 0); }
void GlimmoUserData::setMaxScore(int score) {
    // A best never goes down in the store, whatever another copy of the game stored meanwhile.
    write(kMaxScoreKey, {engine::UserDefault::Value::Type::INTEGER, std::to_string(score), true});
}

int GlimmoUserData::getGameScore() { return readInteger(kGameScoreKey, 0); }
void GlimmoUserData::setGameScore(int score) { writeInteger(kGameScoreKey, score); }

int GlimmoUserData::getPreGameScore() { return readInteger(kPreGameScoreKey, 0); }
void GlimmoUserData::setPreGameScore(int score) { writeInteger(kPreGameScoreKey, score); }

std::string GlimmoUserData::getLastStars() {
    if (const engine::UserDefault::Value* mine = held(kLastStarsKey)) return mine->text;
    const engine::UserDefault::Value* value = waiting(kLastStarsKey);
    const std::string stars = value != nullptr ? value->text : store()->getStringForKey(kLastStarsKey, "");
    hold(kLastStarsKey, {engine::UserDefault::Value::Type::STRING, stars});
    return stars;
}
void GlimmoUserData::setLastStars(std::string stars) {
    write(kLastStarsKey, {engine::UserDefault::Value::Type::STRING, std::move(stars)});
}

bool GlimmoUserData::getMusic() { return store()->getBoolForKey(kMusicSwitchKey, true); }
void GlimmoUserData::setMusic(bool on) { store()->setBoolForKey(kMusicSwitchKey, on); }

// The counter is the shell's, since the number-path game reads and counts it too.
bool GlimmoUserData::getShow2048() { return GlobalUserData::getShow2048(); }

void GlimmoUserData::setShow2048() { GlobalUserData::setShow2048(); }
