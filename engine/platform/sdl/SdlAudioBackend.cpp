// SDL_mixer sound effects: open the device once, cache decoded chunks, play each on a free channel.
#include "engine/platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kSampleRateHz = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;
constexpr int kMixingChannels = 16;

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRateHz, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) {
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
    if (it == chunks_.end()) it = chunks_.emplace(fullPath, Mix_LoadWAV(fullPath.c_str())).first;
    Mix_Chunk* chunk = it->second;
    if (chunk == nullptr) return;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeChunk(chunk, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

}  // namespace engine
