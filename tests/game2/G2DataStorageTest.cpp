// The number-path game's stored progress: defaults of a fresh install and values that survive a relaunch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TempDir.h"
#include "engine/store/UserDefault.h"
#include "game2/G2DataStorage.h"

namespace {

class G2DataStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("gs-game2-storage");
        ASSERT_FALSE(dir.empty());
        path = dir + "/store.sqlite";
        engine::UserDefault::setStorePath(path);
    }
    void TearDown() override {
        engine::UserDefault::closeStore();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::string path;
};

}  // namespace

TEST_F(G2DataStorageTest, FreshInstallStartsAtLevelOneWith2000Chances) {
    EXPECT_EQ(G2DataStorage::getInstance()->getCurrentLevel(), 1);
    EXPECT_EQ(G2DataStorage::getInstance()->getChanceCount(), 2000);
}

TEST_F(G2DataStorageTest, ProgressSurvivesReopeningTheStoreUnderItsKeys) {
    G2DataStorage::getInstance()->setCurrentLevel(7);
    G2DataStorage::getInstance()->setChanceCount(3);
    engine::UserDefault::closeStore();
    // The fallback -100 differs from both written values, so an absent key cannot pass for a
    // stored one.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level", -100), 7);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("chance_count", -100), 3);
    EXPECT_EQ(G2DataStorage::getInstance()->getCurrentLevel(), 7);
}
