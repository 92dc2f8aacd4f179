// The browser platform's pieces.
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "engine/platform/web/StbTextRasterizer.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebGlRenderer.h"

namespace engine {

// Sets up the browser platform and carries input from the page to the game. The renderer is made
// first, and if that fails no platform is built. Afterwards push queues what the page saw in
// events_, and pollEvents hands the queue over in arrival order.
std::unique_ptr<WebPlatform> WebPlatform::create(const std::string& selector, int width, int height) {
    std::unique_ptr<WebGlRenderer> renderer = WebGlRenderer::create(selector, width, height);
    if (!renderer) return nullptr;
    return std::unique_ptr<WebPlatform>(new WebPlatform(std::move(renderer)));
}

WebPlatform::WebPlatform(std::unique_ptr<WebGlRenderer> renderer)
    : renderer_(std::move(renderer)), text_(std::make_unique<StbTextRasterizer>()) {}

// Defined here, where both owned classes are complete; the header only forward-declares them, and
// unique_ptr cannot delete an incomplete type.
WebPlatform::~WebPlatform() = default;

Renderer& WebPlatform::renderer() { return *renderer_; }

void WebPlatform::setTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

TextRasterizer& WebPlatform::textRasterizer() { return *text_; }

std::unique_ptr<AudioBackend> WebPlatform::createAudioBackend(std::string&) {
    return std::make_unique<WebAudioBackend>();
}

// Appends after whatever out already holds, then empties the queue so that no event is delivered
// twice.
void WebPlatform::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

// Emscripten's clock counts milliseconds, so 1500 becomes 1.5 seconds.
double WebPlatform::now() { return emscripten_get_now() / 1000; }

void WebPlatform::push(const InputEvent& event) { events_.push_back(event); }

}  // namespace engine
