// Sound effects: play a file once at a volume. Every request is recorded (the headless runner shows
// them); the platform's audio backend plays them when there is one.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;

class AudioEngine {
public:
    struct PlayRequest {
        std::string file;
        float volume;
    };

    static AudioEngine* getInstance();
    // Returns an id for the play, or -1 when the file does not exist.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    const std::vector<PlayRequest>& getPlayRequests() const { return requests_; }
    void clearPlayRequests() { requests_.clear(); }

    void setBackend(std::unique_ptr<AudioBackend> backend);

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    std::vector<PlayRequest> requests_;
    // The sound files already looked at for damage.
    std::set<std::string> checked_;
    int nextId_ = 0;
};

}  // namespace engine
