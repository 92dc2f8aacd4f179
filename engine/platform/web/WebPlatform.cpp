// The browser platform's pieces.
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/files/FileGroups.h"
#include "engine/platform/web/StbTextRasterizer.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebGlRenderer.h"

// clang-format off
// Whether the page holds a group of files; when not, it starts fetching them and later tells the game
// through glimmoFilesArrived or glimmoFilesFailed. A page without packs holds everything.
EM_JS(int, gs_web_fetch_files, (const char* group), {
    return !Module.glimmoFetchFiles || Module.glimmoFetchFiles(UTF8ToString(group)) ? 1 : 0;
});
// clang-format on

namespace engine {

std::unique_ptr<WebPlatform> WebPlatform::create(const std::string& selector, int width, int height) {
    std::unique_ptr<WebGlRenderer> renderer = WebGlRenderer::create(selector, width, height);
    if (!renderer) return nullptr;
    return std::unique_ptr<WebPlatform>(new WebPlatform(std::move(renderer)));
}

WebPlatform::WebPlatform(std::unique_ptr<WebGlRenderer> renderer)
    : renderer_(std::move(renderer)), text_(std::make_unique<StbTextRasterizer>()) {
    FileGroups::getInstance()->setFetcher(
        [](const std::string& group) { return gs_web_fetch_files(group.c_str()) != 0; });
}

WebPlatform::~WebPlatform() { FileGroups::getInstance()->setFetcher(nullptr); }

Renderer& WebPlatform::renderer() { return *renderer_; }

void WebPlatform::setTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

TextRasterizer& WebPlatform::textRasterizer() { return *text_; }

std::unique_ptr<AudioBackend> WebPlatform::createAudioBackend(std::string&) {
    return std::make_unique<WebAudioBackend>();
}

void WebPlatform::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

double WebPlatform::now() { return emscripten_get_now() / 1000; }

void WebPlatform::push(const InputEvent& event) { events_.push_back(event); }

}  // namespace engine
