// Hands each sound to the page's player (Module.glimmoAudio), which reads the file from the virtual
// file system; without a player the sound is dropped.
#include "engine/platform/web/WebAudioBackend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, gs_web_play_sound, (const char* path, int loop, float volume), {
    if (Module.glimmoAudio) Module.glimmoAudio.play(UTF8ToString(path), loop !== 0, volume);
});
// clang-format on

namespace engine {

void WebAudioBackend::play(const std::string& fullPath, bool loop, float volume) {
    gs_web_play_sound(fullPath.c_str(), loop ? 1 : 0, volume);
}

}  // namespace engine
