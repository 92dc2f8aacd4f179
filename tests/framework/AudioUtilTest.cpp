// The star game's effects: each plays its file once at volume 0.5 while the music switch is on, and
// nothing plays while it is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "framework/AudioUtil.h"
#include "glimmo/GlimmoGame.h"
#include "glimmo/GlimmoUserData.h"
#include "shell/GameTable.h"

namespace {

class AudioUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_SOURCE_DIR) + "/assets"});
        engine::UserDefault::closeStore();
        engine::UserDefault::setStorePath("");
        engine::AudioEngine::getInstance()->clearPlayRequests();
        // The star game hands its music switch to the effects with its row of the table of games.
        GameTable::add(GlimmoGame::descriptor());
    }
    void playAll() {
        AudioUtil::getInstance()->playStarSelectAudio();
        AudioUtil::getInstance()->playStarBrokenAudio();
        AudioUtil::getInstance()->playGameOverAudio();
    }
    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const auto& request : engine::AudioEngine::getInstance()->getPlayRequests()) {
            EXPECT_EQ(request.volume, 0.5f) << request.file;
            files.push_back(request.file);
        }
        return files;
    }
};

TEST_F(AudioUtilTest, EffectsPlayWhileTheSwitchIsOnByDefault) {
    playAll();
    EXPECT_EQ(played(), (std::vector<std::string>{"glimmo/audio/select.mp3", "glimmo/audio/broken.mp3",
                                                  "glimmo/audio/gameover.mp3"}));
}

TEST_F(AudioUtilTest, TheStoredSwitchSilencesEveryEffect) {
    engine::UserDefault::getInstance()->setBoolForKey("music_switch", false);
    playAll();
    EXPECT_TRUE(played().empty());
    GlimmoUserData::getInstance()->setMusic(true);
    AudioUtil::getInstance()->playStarBrokenAudio();
    EXPECT_EQ(played(), std::vector<std::string>{"glimmo/audio/broken.mp3"});
}

}  // namespace
