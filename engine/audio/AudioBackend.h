// What plays a sound on a device; the headless platform has none.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // fullPath is a resolved file path; failures are silent.
    virtual void play(const std::string& fullPath, bool loop, float volume) = 0;
};

}  // namespace engine
