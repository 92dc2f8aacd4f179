// Plays sound effects through SDL_mixer; sounds are decoded once per file.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace engine {

struct MixerLibrary;

class SdlAudioBackend : public AudioBackend {
public:
    // Starts opening the sound device on a thread of its own, so the first frame does not wait for the
    // sound library to load and the drivers to probe for devices (a tenth of a second or more on a
    // machine without one). Sounds asked for before the device is open are dropped: an effect belongs to
    // its moment. When no device can be opened, one line on standard error says so and the game plays
    // silently. The sound libraries' own complaints about missing devices are kept off standard error.
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(const std::string& fullPath, bool loop, float volume) override;

    // Waits until the device is open or known to be missing; true when it is open.
    bool waitUntilOpen();

private:
    enum State { kOpening, kOpen, kSilent };
    SdlAudioBackend() = default;
    void open();

    std::atomic<int> state_{kOpening};
    const MixerLibrary* mixer_ = nullptr;  // set by the opening thread before the state says open
    // SDL's own thread, so that SDL frees what it keeps for the thread (its error text) when it ends.
    SDL_Thread* opening_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace engine
