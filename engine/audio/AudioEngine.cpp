// Sound effects: each request is recorded and handed to the platform's backend when there is one.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/files/FileUtils.h"

namespace engine {

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) return -1;
    requests_.push_back({file, volume});
    if (backend_) backend_->play(fullPath, loop, volume);
    return nextId_++;
}

}  // namespace engine
