// The browser platform's pieces and the pacing of frames on the page's animation frames.
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include "engine/core/FramePacer.h"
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

namespace {

// Further behind the real clock than this (the tab was throttled, the phone slept), game time slips
// instead of racing to catch up.
constexpr double kMostBehindSeconds = 0.25;

}  // namespace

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

void WebPlatform::runLoop(double frameSeconds, const std::function<bool(bool)>& frame) {
    frame_ = frame;
    pacer_ = std::make_unique<FramePacer>(frameSeconds, kMostBehindSeconds);
    emscripten_unwind_to_js_event_loop();
}

void WebPlatform::push(const InputEvent& event) {
    events_.push_back(event);
    if (event.kind == InputEvent::Kind::Background && frame_) {
        if (!frame_(false)) frame_ = nullptr;
        pacer_->frameRunEarly();
    }
}

bool WebPlatform::animationFrame(double now) {
    if (!frame_) return false;
    const int count = pacer_->framesDue(now);
    for (int i = 1; i <= count; ++i) {
        if (!frame_(i == count)) {
            frame_ = nullptr;
            return false;
        }
    }
    return true;
}

}  // namespace engine
