// The desktop platform's pieces put together around the window.
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/SystemClock.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::createWindow(const std::string& title, int width, int height,
                                                       float zoom, std::string& error) {
    std::unique_ptr<SdlWindow> window = SdlWindow::create(title, width, height, zoom, error);
    if (!window) return nullptr;
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(window)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<SdlWindow> window)
    : window_(std::move(window)), text_(std::make_unique<SdlTextRasterizer>()) {}

SdlPlatform::~SdlPlatform() = default;

Renderer& SdlPlatform::renderer() { return window_->renderer(); }

void SdlPlatform::setTitle(const std::string& title) { window_->setTitle(title); }

void SdlPlatform::keepShownFrames() { window_->renderer().setKeepLastFrame(true); }

TextRasterizer& SdlPlatform::textRasterizer() { return *text_; }

std::unique_ptr<AudioBackend> SdlPlatform::createAudioBackend() { return SdlAudioBackend::create(); }

std::unique_ptr<Clock> SdlPlatform::createClock() { return std::make_unique<SystemClock>(); }

void SdlPlatform::pollEvents(std::vector<InputEvent>& out) { window_->pollEvents(out); }

void SdlPlatform::runLoop(double frameSeconds, const std::function<bool(double seconds)>& frame) {
    double last = SdlWindow::now();
    for (;;) {
        const double start = SdlWindow::now();
        const double seconds = start - last;
        last = start;
        if (!frame(seconds)) return;
        SdlWindow::sleep(frameSeconds - (SdlWindow::now() - start));
    }
}

}  // namespace engine
