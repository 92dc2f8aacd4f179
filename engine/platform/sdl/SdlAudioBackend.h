// Plays sound effects through SDL_mixer; sounds are decoded once per file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // None when no audio device can be opened (why then says so in a few words); the game then plays
    // silently. The sound libraries' own complaints about missing devices are kept off standard error.
    static std::unique_ptr<SdlAudioBackend> create(std::string& why);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(const std::string& fullPath, bool loop, float volume) override;

private:
    SdlAudioBackend() = default;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace engine
