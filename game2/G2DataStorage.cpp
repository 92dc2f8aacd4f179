// The number-path game's progress, read and written in the store at every call, but for a game under way,
// which this copy keeps as its own while it lasts.
#include "game2/G2DataStorage.h"

#include "engine/store/UserDefault.h"

namespace {
// Reads and writes the level and the chance count through the key-value store, holding no copy, so
// a getter sees what the store has at that moment. Changing a key string would orphan the saved
// progress and bring back the defaults.
constexpr const char* kLevelKey = "level";
constexpr const char* kChanceCountKey = "chance_count";
constexpr int kFirstLevel = 1;
// This is only the fallback for a missing key; a stored 0 stays 0 and does not refill the chances.
constexpr int kInitialChanceCount = 2000;
}  // namespace

G2DataStorage* G2DataStorage::getInstance() {
    static G2DataStorage* instance = new G2DataStorage();
    return instance;
}

int G2DataStorage::beginRunningGame() {
    running.clear();
    runningGame = ++lastToken;
    return runningGame;
}

void G2DataStorage::endRunningGame(int token) {
    if (token != runningGame) return;
    runningGame = 0;
    running.clear();
}

int G2DataStorage::read(const char* key, int defaultValue) {
    if (runningGame != 0) {
        auto found = running.find(key);
        if (found != running.end()) return found->second;
    }
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
    if (runningGame != 0) running[key] = stored;
    return stored;
}

void G2DataStorage::write(const char* key, int value) {
    if (runningGame != 0) running[key] = value;
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
}

int G2DataStorage::getCurrentLevel() { return read(kLevelKey, kFirstLevel); }

void G2DataStorage::setCurrentLevel(int level) { write(kLevelKey, level); }

int G2DataStorage::getChanceCount() { return read(kChanceCountKey, kInitialChanceCount); }

void G2DataStorage::setChanceCount(int count) { write(kChanceCountKey, count); }
