// Sound through the browser's Web Audio: the page decodes the file (MP3 included) and plays it once the
// player has touched the page, as browsers allow sound only after a gesture.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    void play(const std::string& fullPath, bool loop, float volume) override;
};

}  // namespace engine
