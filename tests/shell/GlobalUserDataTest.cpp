// The shell's stored settings: the game index defaults by the switch at the time of reading, and
// every value reads back from the store under its key.
#include <gtest/gtest.h>

#include "app/InstalledGames.h"
#include "engine/store/UserDefault.h"
#include "shell/GameTable.h"
#include "shell/GlobalUserData.h"

namespace {

class GlobalUserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::closeStore();
        engine::UserDefault::setStorePath("");
        // The unstored index is the one of the game the rows route a launch to.
        InstalledGames::install();
    }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
};

TEST_F(GlobalUserDataTest, AFreshStoreHidesTheStarGameRoutesToGameTwoAndHasNoPoints) {
    EXPECT_FALSE(GlobalUserData::isCanShowGlimmoGame());
    EXPECT_EQ(GlobalUserData::getPlayingGameIndex(), 0);
    EXPECT_EQ(GlobalUserData::getWallScore(), 0);
}

TEST_F(GlobalUserDataTest, TheIndexDefaultFollowsTheSwitchWhenItIsRead) {
    store()->setBoolForKey("can_show_glimmo_game", true);
    EXPECT_EQ(GlobalUserData::getPlayingGameIndex(), 1);
    store()->setBoolForKey("can_show_glimmo_game", false);
    // Had the first read stored its default of 1, this one would return 1 too; reading must leave
    // the key absent.
    EXPECT_EQ(GlobalUserData::getPlayingGameIndex(), 0);
}

TEST_F(GlobalUserDataTest, AStoredIndexWinsOverTheDefault) {
    // Each stored index differs from the default its switch would give: 0 against 1, then 1 and 2
    // against 0. The 7 belongs to no known game and still comes back unchanged, so the getter does
    // no range check.
    struct Case {
        bool canShow;
        int stored;
    } cases[] = {{true, 0}, {false, 1}, {false, 2}, {true, 7}};
    for (const Case& c : cases) {
        store()->setBoolForKey("can_show_glimmo_game", c.canShow);
        store()->setIntegerForKey("playing_game_index", c.stored);
        EXPECT_EQ(GlobalUserData::getPlayingGameIndex(), c.stored) << "switch " << c.canShow;
    }
}

TEST_F(GlobalUserDataTest, SettersWriteTheirKeys) {
    GlobalUserData::setCanShowGlimmoGame(true);
    GlobalUserData::setPlayingGameIndex(0);
    GlobalUserData::setWallScore(-12);
    // The fallbacks (false, 5, 5) differ from the values written, so a missing key fails.
    EXPECT_TRUE(store()->getBoolForKey("can_show_glimmo_game", false));
    EXPECT_EQ(store()->getIntegerForKey("playing_game_index", 5), 0);
    EXPECT_EQ(store()->getIntegerForKey("global_wall_score", 5), -12);
}

}  // namespace
