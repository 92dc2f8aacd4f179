// The star game's scoring, level targets, bonus accumulator and colour codes.
#include "glimmo/GlimmoData.h"

#include <cstdlib>
#include <limits>

#include "glimmo/GlimmoUserData.h"
#include "glimmo/StarBoardRules.h"

namespace {

// Computes the star game's scores, level targets and end-of-level bonus, and passes the saved
// board between GlimmoUserData and the format rules in StarBoardRules. The bonus is the only state
// kept here: it is 0 until resetStarBounds sets it, and getBoundsByStarCount then lowers it step
// by step.
constexpr int kTabledLevels = 10;
constexpr int kBonusStartPoints = 2000;
constexpr int kTargetStepPoints = 2000;
constexpr int kTargetExtraStepPoints = 1000;

}  // namespace

const int GlimmoData::targetScore[10] = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000, 20000, 22000};

GlimmoData* GlimmoData::getInstance() {
    static GlimmoData* instance = new GlimmoData();
    return instance;
}

int GlimmoData::getStarPerScore(int i) { return 10 * i + 5; }

int GlimmoData::getStarScore(int n) {
    int total = 0;
    for (int i = 0; i < n; ++i) total += getStarPerScore(i);
    return total;
}

int GlimmoData::getStarTarget(int level) {
    if (level <= kTabledLevels) {
        // Levels below 1 are never asked for; they get the first level's target.
        return targetScore[level < 1 ? 0 : level - 1];
    }
    // The level itself no longer matters here: a stored target of 22000 gives 24000 or 25000. Each
    // call draws again, so a caller that needs one fixed target must keep the result.
    long draw = lrand48();
    return addSaturated(GlimmoUserData::getInstance()->getLevelTarget(),
                        kTargetStepPoints + kTargetExtraStepPoints * static_cast<int>(draw % 2));
}

int GlimmoData::addSaturated(int a, int b) {
    // The sum is formed in a wider type, because an int overflow would be undefined before it
    // could be tested.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int GlimmoData::getBoundsByStarCount(int n) {
    if (n > 0) {
        // The steps grow by 40: 20, 60, 100 and so on, 20n² in total, so counting from 1 uses up
        // the 2000 at the tenth star.
        starBounds += 20 - 40 * n;
        if (starBounds < 0) starBounds = 0;
    }
    return starBounds;
}

void GlimmoData::resetStarBounds() { starBounds = kBonusStartPoints; }

void GlimmoData::setLastStars(std::string stars) { GlimmoUserData::getInstance()->setLastStars(stars); }

std::string GlimmoData::getLastStars() { return GlimmoUserData::getInstance()->getLastStars(); }

bool GlimmoData::hasSavedBoard() { return StarBoardRules::isSavedString(getLastStars()); }

StarType GlimmoData::getStarType(std::string code) { return StarBoardRules::colourOfCode(code); }

std::string GlimmoData::getStarType(StarType type) { return StarBoardRules::codeOfColour(type); }
