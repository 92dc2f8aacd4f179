// The number-path game's progress, read and written in the store at every call.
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

int G2DataStorage::getCurrentLevel() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kLevelKey, kFirstLevel);
}

void G2DataStorage::setCurrentLevel(int level) {
    engine::UserDefault::getInstance()->setIntegerForKey(kLevelKey, level);
}

int G2DataStorage::getChanceCount() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kChanceCountKey, kInitialChanceCount);
}

void G2DataStorage::setChanceCount(int count) {
    engine::UserDefault::getInstance()->setIntegerForKey(kChanceCountKey, count);
}
