// The sound device opens on a thread of its own: sounds asked for before it is open, or on a machine
// where it cannot open, are dropped, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlAudioBackend.h"

namespace {

const std::string kSound = std::string(GS_SOURCE_DIR) + "/assets/glimmo/audio/select.mp3";

TEST(SdlAudioBackendTest, SoundsBeforeTheDeviceIsOpenOrWithoutOneAreDropped) {
    struct Case {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"a-driver-no-machine-has", false}};
    for (const Case& c : cases) {
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        {
            std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::create();
            ASSERT_NE(audio, nullptr) << c.driver;
            for (int i = 0; i < 20; ++i) audio->play(kSound, false, 0.5f);  // most while it still opens
            EXPECT_EQ(audio->waitUntilOpen(), c.opens) << c.driver;
            audio->play(kSound, false, 1.0f);
            audio->play(kSound, true, 2.0f);
            audio->play("/no/such/sound.mp3", false, 1.0f);
        }
        // The device closed as it opened: the next one opens again.
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioBackendTest, ABackendClosedWhileItStillOpensWaitsForItsThread) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::create();
        ASSERT_NE(audio, nullptr);
    }
    std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::create();
    EXPECT_TRUE(audio->waitUntilOpen());
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
