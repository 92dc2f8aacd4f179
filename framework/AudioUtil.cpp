// The star game's sound effects, silenced by the sound switch.
#include "framework/AudioUtil.h"

#include "engine/audio/AudioEngine.h"

namespace {
// Each effect method passes its asset path to playAudio, which asks the switch at that moment, so
// flipping it affects the next effect.
constexpr float kEffectVolume = 0.5f;
}  // namespace

AudioUtil* AudioUtil::getInstance() {
    static AudioUtil* instance = new AudioUtil();
    return instance;
}

void AudioUtil::playStarSelectAudio() { playAudio("glimmo/audio/select.mp3"); }

void AudioUtil::playStarBrokenAudio() { playAudio("glimmo/audio/broken.mp3"); }

void AudioUtil::playGameOverAudio() { playAudio("glimmo/audio/gameover.mp3"); }

void AudioUtil::playAudio(std::string path) {
    // Emptiness is tested first because calling an empty std::function throws
    // std::bad_function_call.
    if (!soundSwitch || soundSwitch()) {
        engine::AudioEngine::getInstance()->play2d(path, false, kEffectVolume);
    }
}
