// SDL_mixer sound effects: open the device once, cache decoded chunks, play each on a free channel.
#include "engine/platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/files/DamagedFiles.h"

namespace engine {

namespace {

constexpr int kSampleRateHz = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;
constexpr int kMixingChannels = 16;

// Points standard error at /dev/null while it lives: the audio drivers print lines of their own for
// every device they probe and do not find.
class StandardErrorSilenced {
public:
    StandardErrorSilenced() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~StandardErrorSilenced() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(std::string& why) {
    StandardErrorSilenced quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRateHz, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) {
        why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixingChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& entry : chunks_) {
        if (entry.second != nullptr) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::play(const std::string& fullPath, bool loop, float volume) {
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) {
        Mix_Chunk* loaded = Mix_LoadWAV(fullPath.c_str());
        if (loaded == nullptr)
            DamagedFiles::report(fullPath,
                                 std::string("not a sound that can be played (") + Mix_GetError() + ")");
        it = chunks_.emplace(fullPath, loaded).first;
    }
    Mix_Chunk* chunk = it->second;
    if (chunk == nullptr) return;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeChunk(chunk, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

}  // namespace engine
