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

// One call the backend received, copied so that the test can look at it after the engine has moved
// on.
struct Played {
    std::string path;
    bool loop;
    float volume;
};

// Stands in for the sound device. The log belongs to the test and is held by reference, so it has
// to outlive the backend, which the engine owns once setBackend has taken it.
class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::vector<Played>& log) : log_(log) {}
    void play(const std::string& fullPath, bool loop, float volume) override {
        log_.push_back({fullPath, loop, volume});
    }

private:
    std::vector<Played>& log_;
};

// Follows one existing file and one missing file through play2d. The missing one gets -1 and
// leaves no trace in either list, so three calls leave two requests and two plays.
TEST(AudioEngineTest, RecordsAndPlaysExistingFilesOnly) {
    const std::string root = testsupport::makeTempDir("gs-audio");
    fs::create_directories(root + "/glimmo/audio");
    std::ofstream(root + "/glimmo/audio/pop.mp3") << "mp3";
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const auto savedRoots = files.getSearchPaths();
    // With the temporary folder as the only root, a relative name can resolve to nothing but the
    // file written above.
    files.setSearchPaths({root});

    std::vector<Played> played;
    engine::AudioEngine& audio = *engine::AudioEngine::getInstance();
    // The engine is shared by the whole process, so requests left by an earlier test would upset
    // the counts below.
    audio.clearPlayRequests();
    audio.setBackend(std::make_unique<RecordingBackend>(played));
    const int first = audio.play2d("glimmo/audio/pop.mp3", false, 0.5f);
    EXPECT_EQ(audio.play2d("glimmo/audio/missing.mp3"), -1);
    const int second = audio.play2d("glimmo/audio/pop.mp3", true, 1.0f);

    EXPECT_GE(first, 0);
    // The same file played twice gives two different ids: an id names the playing, not the file.
    EXPECT_NE(first, second);
    ASSERT_EQ(audio.getPlayRequests().size(), 2u);
    EXPECT_EQ(audio.getPlayRequests()[0].file, "glimmo/audio/pop.mp3");
    EXPECT_EQ(audio.getPlayRequests()[0].volume, 0.5f);
    ASSERT_EQ(played.size(), 2u);
    // The backend gets the resolved full path, while the request keeps the name as asked for.
    // Comparing as paths ignores a doubled separator, which a string comparison would not.
    EXPECT_EQ(fs::path(played[0].path), fs::path(root) / "glimmo/audio/pop.mp3");
    EXPECT_FALSE(played[0].loop);
    EXPECT_TRUE(played[1].loop);

    // Takes the backend away while the log it writes to still exists. A request is still recorded
    // without one, so the requests grow to 3 and the plays stay at 2.
    audio.setBackend(nullptr);
    audio.play2d("glimmo/audio/pop.mp3");
    EXPECT_EQ(audio.getPlayRequests().size(), 3u);
    EXPECT_EQ(played.size(), 2u);
    audio.clearPlayRequests();
    files.setSearchPaths(savedRoots);
    fs::remove_all(root);
}

// Each kind of sound file the check knows, sound and damaged: a sound one plays without a word, a damaged
// one is said once in one line that names the file and what is wrong, and is still asked for (play goes
// on without it where it cannot be decoded).
TEST(AudioEngineTest, EveryKindOfSoundFileIsTakenWhenSoundAndSaidOnceWhenDamaged) {
    const std::string frame = std::string("\xff\xfb\x90\x64", 4) + std::string(400, '\0');
    // An ID3 header is 10 bytes, and its size field carries seven bits a byte, so 0x01 in the
    // third place means 128 and not 256. The lengths are given because the literals hold zero
    // bytes, where a plain conversion to a string would stop.
    const std::string id3Header = std::string("ID3\x04\x00\x00", 6) + std::string("\x00\x00\x01\x00", 4);
    const std::string id3 = id3Header + std::string(128, 'T');  // a 128-byte tag: 0x00 0x00 0x01 0x00
    const std::string wav = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + std::string(40, '\0');
    const std::string ogg = std::string("OggS\x00\x02", 6) + std::string(60, '\0');
    // Each case has its own file name, because a damaged file is spoken of once and a shared name
    // could hide a later case's message.
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* problem;  // empty: sound
    } cases[] = {
        {"an MP3 starting with its first frame", "a.mp3", frame, ""},
        {"an MP3 with an ID3 tag, its first frame right after", "b.mp3", id3 + frame, ""},
        {"a WAV file", "c.wav", wav, ""},
        {"an Ogg file", "d.ogg", ogg, ""},
        {"an empty MP3", "e.mp3", "", "empty, not a sound"},
        {"an MP3 of noise", "f.mp3", std::string(300, 'x'), "no MP3 frame where the sound should begin"},
        {"an MP3 whose tag is cut short in its header", "g.mp3", id3Header.substr(0, 7),
         "cut short inside its ID3 tag"},
        {"an MP3 whose tag is cut short", "h.mp3", id3.substr(0, 60), "cut short inside its ID3 tag"},
        {"an MP3 with noise after its tag", "i.mp3", id3 + std::string(40, 'x'),
         "no MP3 frame where the sound should begin"},
        {"a WAV file of noise", "j.wav", std::string(60, 'x'), "no WAV header"},
        {"a WAV file cut inside its header", "k.wav", wav.substr(0, 9), "no WAV header"},
        {"a RIFF file of another kind named WAV", "l.wav", std::string("RIFF\x24\x00\x00\x00AVI LIST", 16),
         "no WAV header"},
        {"an Ogg file of noise", "m.ogg", std::string(60, 'x'), "no Ogg page at its start"},
        {"an empty Ogg file", "n.ogg", "", "empty, not a sound"},
        {"an empty WAV file", "o.wav", "", "empty, not a sound"},
    };
    testsupport::TempDir root("gs-sounds");
    ASSERT_FALSE(root.path().empty());
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const auto savedRoots = files.getSearchPaths();
    files.setSearchPaths({root.path()});
    engine::AudioEngine& audio = *engine::AudioEngine::getInstance();
    audio.clearPlayRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // play2d reads them. Binary mode keeps them as written.
        std::ofstream(root.path() + "/" + c.name, std::ios::binary) << c.bytes;
        // One capture spans both plays, so a message repeated by the second would break the exact
        // comparison below.
        testing::internal::CaptureStderr();
        const int first = audio.play2d(c.name);
        const int second = audio.play2d(c.name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_GE(first, 0) << "a file that is there was not asked for";
        EXPECT_GE(second, 0);
        if (*c.problem == '\0') {
            EXPECT_EQ(said, "") << "a sound file was said to be damaged";
            continue;
        }
        EXPECT_EQ(said,
                  "glimmospecial: " + (fs::path(root.path()) / c.name).string() + ": " + c.problem + "\n");
    }
    audio.clearPlayRequests();
    files.setSearchPaths(savedRoots);
}

}  // namespace
