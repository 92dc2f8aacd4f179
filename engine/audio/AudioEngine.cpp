// Sound effects: each request is recorded and handed to the platform's backend when there is one.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/files/DamagedFiles.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

constexpr size_t kId3HeaderBytes = 10;
constexpr size_t kFrameHeaderBytes = 4;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFrameSync(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.size() >= at + kFrameHeaderBytes && bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0;
}

// What is wrong with a sound file, or nothing when it looks like what its name says: an MP3 file starts
// with its first frame, or with an ID3 tag and the first frame right after it; a WAV file with its RIFF
// header; an Ogg file with its first page. Read without decoding, so every platform says the same, also
// the headless runner, which plays nothing.
std::string soundProblem(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return "empty, not a sound";
    auto startsWith = [&](const char* tag, size_t at = 0) {
        const std::string text(tag);
        if (bytes.size() < at + text.size()) return false;
        return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
    };
    if (endsWith(fullPath, ".mp3")) {
        size_t first = 0;
        if (startsWith("ID3")) {
            if (bytes.size() < kId3HeaderBytes) return "cut short inside its ID3 tag";
            // The tag's size is four 7-bit bytes, the ten header bytes not counted.
            size_t tag = 0;
            for (size_t i = 6; i < kId3HeaderBytes; ++i) tag = (tag << 7) | (bytes[i] & 0x7F);
            first = kId3HeaderBytes + tag;
            if (bytes.size() <= first) return "cut short inside its ID3 tag";
        }
        return isFrameSync(bytes, first) ? "" : "no MP3 frame where the sound should begin";
    }
    if (endsWith(fullPath, ".wav")) return startsWith("RIFF") && startsWith("WAVE", 8) ? "" : "no WAV header";
    if (endsWith(fullPath, ".ogg")) return startsWith("OggS") ? "" : "no Ogg page at its start";
    return "";
}

}  // namespace

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        DamagedFiles::reportMissing(file);
        return -1;
    }
    if (checked_.insert(fullPath).second) {
        const std::string problem = soundProblem(fullPath);
        if (!problem.empty()) DamagedFiles::report(fullPath, problem);
    }
    requests_.push_back({file, volume});
    if (backend_) backend_->play(fullPath, loop, volume);
    return nextId_++;
}

}  // namespace engine
