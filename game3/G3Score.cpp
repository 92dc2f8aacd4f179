// The 2048 top score, kept under "topscore" in the engine's key-value store.
#include "game3/G3Score.h"

#include <algorithm>

#include "engine/store/UserDefault.h"

namespace {
const char* const kTopScoreKey = "topscore";
}  // namespace

G3Score* G3Score::getInstance() {
    static G3Score* instance = new G3Score();
    return instance;
}

int G3Score::getTopScore() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // No score is below 0: a negative top score is damaged and reads as none (and is stored as 0).
    const int topScore = std::max(store->getIntegerForKey(kTopScoreKey, 0), 0);
    if (topScore == 0) {
        store->raiseIntegerForKey(kTopScoreKey, 0);
    }
    return topScore;
}

void G3Score::setTopScore(int score) {
    // A best never goes down in the store, whatever another copy of the game stored meanwhile.
    engine::UserDefault::getInstance()->raiseIntegerForKey(kTopScoreKey, score);
}
