// Sound requests: recorded with their volume when the file exists, and handed to the backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TempDir.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    std::string path;
    bool loop;
    float volume;
};

class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::vector<Played>& log) : log_(log) {}
    void play(const std::string& fullPath, bool loop, float volume) override {
        log_.push_back({fullPath, loop, volume});
    }

private:
    std::vector<Played>& log_;
};

TEST(AudioEngineTest, RecordsAndPlaysExistingFilesOnly) {
    const std::string root = testsupport::makeTempDir("gs-audio");
    fs::create_directories(root + "/glimmo/audio");
    std::ofstream(root + "/glimmo/audio/pop.mp3") << "mp3";
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const auto savedRoots = files.getSearchPaths();
    files.setSearchPaths({root});

    std::vector<Played> played;
    engine::AudioEngine& audio = *engine::AudioEngine::getInstance();
    audio.clearPlayRequests();
    audio.setBackend(std::make_unique<RecordingBackend>(played));
    const int first = audio.play2d("glimmo/audio/pop.mp3", false, 0.5f);
    EXPECT_EQ(audio.play2d("glimmo/audio/missing.mp3"), -1);
    const int second = audio.play2d("glimmo/audio/pop.mp3", true, 1.0f);

    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    ASSERT_EQ(audio.getPlayRequests().size(), 2u);
    EXPECT_EQ(audio.getPlayRequests()[0].file, "glimmo/audio/pop.mp3");
    EXPECT_EQ(audio.getPlayRequests()[0].volume, 0.5f);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(fs::path(played[0].path), fs::path(root) / "glimmo/audio/pop.mp3");
    EXPECT_FALSE(played[0].loop);
    EXPECT_TRUE(played[1].loop);

    audio.setBackend(nullptr);
    audio.play2d("glimmo/audio/pop.mp3");
    EXPECT_EQ(audio.getPlayRequests().size(), 3u);
    EXPECT_EQ(played.size(), 2u);
    audio.clearPlayRequests();
    files.setSearchPaths(savedRoots);
    fs::remove_all(root);
}

}  // namespace
