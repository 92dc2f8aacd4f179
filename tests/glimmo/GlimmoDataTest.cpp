// The star game's rules tables and stored state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/GlimmoUserData.h"

namespace {

// Checks the scoring, bonus, target and colour-code rules of GlimmoData and the values that
// GlimmoUserData keeps in the engine's UserDefault. Both are singletons, so the running bonus
// amount carries over from test to test and each bonus test resets it first. The tests that touch
// stored values run on StoreFixture, while the pure rules use plain tests. Several stored values
// are written through one class and read back directly from UserDefault, which pins the key names
// as well as the values.
GlimmoData* data() { return GlimmoData::getInstance(); }
GlimmoUserData* stored() { return GlimmoUserData::getInstance(); }

TEST(StarScore, GroupsScoreFiveTimesTheSquare) {
    struct Case {
        int stars;
        int points;
    } cases[] = {{-3, 0}, {0, 0},   {1, 5},    {2, 20},    {3, 45},
                 {4, 80}, {5, 125}, {10, 500}, {20, 2000}, {100, 50000}};
    for (const Case& c : cases) EXPECT_EQ(data()->getStarScore(c.stars), c.points) << c.stars << " stars";
}

// Star i, counted from 0, adds 5 + 10 * i, so the tenth star gives 95. Three stars give 5 + 15 +
// 25 = 45, which is 5 * 3 * 3.
TEST(StarScore, PerStarAmountsAddUpToTheGroupScore) {
    EXPECT_EQ(data()->getStarPerScore(0), 5);
    EXPECT_EQ(data()->getStarPerScore(9), 95);
    for (int n = 1; n <= 100; ++n) {
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += data()->getStarPerScore(i);
        EXPECT_EQ(sum, data()->getStarScore(n)) << n << " stars";
    }
}

// Each call lowers a running amount by 20 * (2k - 1): 20, then 60, then 100, so 2000 becomes 1980,
// 1920 and 1820. The total only equals 2000 - 20 * k * k when k runs upwards from 1 after a reset.
TEST(BonusAccumulator, FallsByTwentyKSquaredAndStopsAtZero) {
    const int expected[] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0};
    data()->resetStarBounds();
    EXPECT_EQ(data()->getBoundsByStarCount(0), expected[0]);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(data()->getBoundsByStarCount(k), expected[k]) << k << " cleared";
    EXPECT_EQ(data()->getBoundsByStarCount(11), 0);
}

// A count of 0 or less reads the amount without changing it. Asking twice for 3 takes 100 off both
// times, and a single step of 60 would take 2380, more than there is, so the result stops at 0.
TEST(BonusAccumulator, QueriesLeaveItAndRepeatedStepsLowerItEachTime) {
    data()->resetStarBounds();
    EXPECT_EQ(data()->getBoundsByStarCount(0), 2000);
    EXPECT_EQ(data()->getBoundsByStarCount(-1), 2000);
    EXPECT_EQ(data()->getBoundsByStarCount(3), 1900);
    EXPECT_EQ(data()->getBoundsByStarCount(3), 1800);
    data()->resetStarBounds();
    EXPECT_EQ(data()->getBoundsByStarCount(60), 0);
}

// getStarType is overloaded in both directions: a string gives the colour, a colour gives the
// code. Building a std::string picks the first one explicitly.
TEST(ColourCodes, ReadAndWriteTheSavedBoardCodes) {
    struct Case {
        StarType type;
        const char* code;
    } cases[] = {{StarType::None, "0"},   {StarType::Blue, "1"}, {StarType::Green, "2"},
                 {StarType::Purple, "3"}, {StarType::Red, "4"},  {StarType::Yellow, "5"}};
    for (const Case& c : cases) {
        EXPECT_EQ(data()->getStarType(std::string(c.code)), c.type) << c.code;
        EXPECT_EQ(data()->getStarType(c.type), c.code) << c.code;
    }
    // Codes are matched as whole strings, not parsed as numbers: " 1" and "10" both contain a
    // valid digit and still read as None.
    for (const char* other : {"", "6", " 1", "10", "a", "-1"}) {
        EXPECT_EQ(data()->getStarType(std::string(other)), StarType::None) << "'" << other << "'";
    }
    // Enum values outside the table are written as the code of an empty cell.
    EXPECT_EQ(data()->getStarType(static_cast<StarType>(9)), "0");
    EXPECT_EQ(data()->getStarType(static_cast<StarType>(-1)), "0");
}

using StoredState = StoreFixture;

TEST_F(StoredState, TablesTheFirstTenTargets) {
    const int targets[] = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000, 20000, 22000};
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(data()->getStarTarget(level), targets[level - 1]);
}

// From level 11 on the target is drawn at random on top of the stored target. Forty fixed seeds
// make the draw repeatable and are enough to see both 24000 and 25000. The second part stores
// 40000 for level 19 to show that the sum starts from the stored value.
TEST_F(StoredState, LaterTargetsAddTwoOrThreeThousandToTheStoredOne) {
    stored()->setLevelTarget(22000);
    bool sawLow = false;
    bool sawHigh = false;
    for (long seed = 0; seed < 40; ++seed) {
        srand48(seed);
        int target = data()->getStarTarget(11);
        EXPECT_TRUE(target == 24000 || target == 25000) << "seed " << seed << " gave " << target;
        sawLow = sawLow || target == 24000;
        sawHigh = sawHigh || target == 25000;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    stored()->setLevelTarget(40000);
    srand48(7);
    int drawn = data()->getStarTarget(19);
    EXPECT_TRUE(drawn == 42000 || drawn == 43000) << drawn;
}

TEST_F(StoredState, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(stored()->getLastLevel(), 1);
    EXPECT_EQ(stored()->getLevelTarget(), 0);
    EXPECT_EQ(stored()->getMaxScore(), 0);
    EXPECT_EQ(stored()->getGameScore(), 0);
    EXPECT_EQ(stored()->getPreGameScore(), 0);
    EXPECT_EQ(stored()->getLastStars(), "");
    EXPECT_TRUE(stored()->getMusic());
    EXPECT_TRUE(stored()->getShow2048());
}

// The counter is read straight from the store and the hint through the getter. The fourth use
// leaves 3 in place.
TEST_F(StoredState, TheLinkCounterStopsAtThreeAndHidesTheHintFromTwo) {
    struct Step {
        int stored;
        bool hint;
    } steps[] = {{1, true}, {2, false}, {3, false}, {3, false}};
    for (const Step& step : steps) {
        stored()->setShow2048();
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("is_show_2048"), step.stored);
        EXPECT_EQ(stored()->getShow2048(), step.hint);
    }
}

TEST_F(StoredState, TheSavedBoardGoesThroughTheDataFacade) {
    data()->setLastStars("4;1");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("last_stars"), "4;1");
    EXPECT_EQ(data()->getLastStars(), "4;1");
}

}  // namespace

namespace {

std::vector<std::string> heardSets;
void hearSet(const std::string& key, const std::string& value) { heardSets.push_back(key + "=" + value); }

}  // namespace

// What a level's writes promise together: inside the outermost transaction the getters see the last
// value written and the store hears nothing; when it ends, everything reaches the store at once, each
// key with its last value.
TEST_F(StoredState, TransactionsWriteTheirLastValuesOnceTheOutermostEnds) {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    heardSets.clear();
    store->setObserver(hearSet);
    {
        GlimmoUserData::Transaction outer;
        data->setGameScore(100);
        {
            GlimmoUserData::Transaction inner;
            data->setGameScore(250);
            data->setLastLevel(2);
        }
        EXPECT_TRUE(heardSets.empty()) << "an inner transaction wrote before the outer one ended";
        EXPECT_EQ(store->getIntegerForKey("game_score", -1), -1);
        EXPECT_EQ(data->getGameScore(), 250) << "the getter does not see the last value written";
        data->setLastLevel(3);
    }
    // The observer hears of the batch once the store's writer has made it durable.
    ASSERT_TRUE(engine::UserDefault::flush());
    store->setObserver(nullptr);
    EXPECT_EQ(heardSets, (std::vector<std::string>{"game_score=250", "level_index=3"}));
    EXPECT_EQ(store->getIntegerForKey("game_score", -1), 250);
    EXPECT_EQ(store->getIntegerForKey("level_index", -1), 3);
}
