// SDL_mixer sound effects: open the device once (off the main thread), cache decoded chunks, play each on
// a free channel.
#include "engine/platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorLines.h"
#include "engine/files/DamagedFiles.h"
#include "engine/platform/sdl/SdlLoadedLibraries.h"

namespace engine {

namespace {

// Opens the sound device on its own thread and plays cached chunks once it is ready. create starts
// open, which sets mixer_ and then publishes the outcome through state_; play reads state_ first
// and drops the sound unless it is kOpen. The destructor waits for the thread before it takes
// anything down. If the library or device fails, the backend stays usable but silent.
constexpr int kSampleRateHz = 44100;
constexpr int kChannels = 2;
// About 23 ms of sound at 44100 Hz.
constexpr int kChunkSamples = 1024;
constexpr int kMixingChannels = 16;

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::string why;
    if (sdlLibrary(why) == nullptr) {
        backend->state_.store(kSilent, std::memory_order_release);
        writeErrorLine("glimmospecial: sound is off (" + why + ")");
        return backend;
    }
    // The thread gets a bare pointer to the backend, which stays valid because the destructor
    // joins the thread first.
    backend->opening_ = sdl().SDL_CreateThread(
        [](void* self) {
            static_cast<SdlAudioBackend*>(self)->open();
            return 0;
        },
        "sound device", backend.get());
    if (backend->opening_ == nullptr) backend->open();  // no thread to spare: open it here
    return backend;
}

void SdlAudioBackend::open() {
    std::string why;
    {
        StandardErrorSilenced quiet;
        const MixerLibrary* mix = mixerLibrary(why);
        if (mix != nullptr && sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = sdl().SDL_GetError();
            mix = nullptr;
        } else if (mix != nullptr) {
            mix->init(MIX_INIT_MP3);
            if (mix->openAudio(kSampleRateHz, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) {
                // The message is read before the clean-up calls, which could replace it.
                why = sdl().SDL_GetError();
                mix->quit();
                sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
                mix = nullptr;
            } else {
                mix->allocateChannels(kMixingChannels);
            }
        }
        mixer_ = mix;
    }
    if (mixer_ == nullptr) {
        state_.store(kSilent, std::memory_order_release);
        writeErrorLine("glimmospecial: sound is off (" + why + ")");
        return;
    }
    // The release store comes after mixer_ is written, so a thread that reads kOpen with acquire
    // also sees the mixer.
    state_.store(kOpen, std::memory_order_release);
}

bool SdlAudioBackend::waitUntilOpen() {
    if (opening_ != nullptr) sdl().SDL_WaitThread(opening_, nullptr);
    // SDL_WaitThread frees the thread, so the handle must not be waited on twice.
    opening_ = nullptr;
    return state_.load(std::memory_order_acquire) == kOpen;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A failed open has already undone its own steps, so nothing is left to close.
    if (!waitUntilOpen()) return;
    // Channels stop before their chunks are freed, and chunks go before the device closes.
    mixer_->haltChannel(-1);
    for (auto& entry : chunks_) {
        if (entry.second != nullptr) mixer_->freeChunk(entry.second);
    }
    mixer_->closeAudio();
    mixer_->quit();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::play(const std::string& fullPath, bool loop, float volume) {
    if (state_.load(std::memory_order_acquire) != kOpen) return;
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) {
        // The 1 makes the mixer close the file itself.
        Mix_Chunk* loaded = mixer_->loadWavRw(sdl().SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
        if (loaded == nullptr)
            DamagedFiles::report(
                fullPath, std::string("not a sound that can be played (") + sdl().SDL_GetError() + ")");
        // A failed load is cached as null too, so a damaged file is reported once and not read
        // again.
        it = chunks_.emplace(fullPath, loaded).first;
    }
    Mix_Chunk* chunk = it->second;
    if (chunk == nullptr) return;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    mixer_->volumeChunk(chunk, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    // Takes the first free channel, loops forever (-1) or plays once (0), with no time limit.
    mixer_->playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
}

}  // namespace engine
