// The desktop platform's pieces put together around the window.
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlLoadedLibraries.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::createWindow(const std::string& title, int width, int height,
                                                       float zoom, SdlWindow::Opening& opening) {
    std::unique_ptr<SdlWindow> window = SdlWindow::create(title, width, height, zoom, opening);
    if (!window) return nullptr;
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(window)));
}

void SdlPlatform::prepareWindow() { loadSdlAhead(); }

SdlPlatform::SdlPlatform(std::unique_ptr<SdlWindow> window)
    : window_(std::move(window)), text_(std::make_unique<SdlTextRasterizer>()) {}

SdlPlatform::~SdlPlatform() = default;

Renderer& SdlPlatform::renderer() { return window_->renderer(); }

void SdlPlatform::setTitle(const std::string& title) { window_->setTitle(title); }

// The frame a window shows stays in the renderer's own pixels: every shown frame can be read back.
void SdlPlatform::keepShownFrames() {}

TextRasterizer& SdlPlatform::textRasterizer() { return *text_; }

// The device opens on a thread of its own; a device that cannot be opened is reported from there.
std::unique_ptr<AudioBackend> SdlPlatform::createAudioBackend(std::string&) {
    return SdlAudioBackend::create();
}

void SdlPlatform::pollEvents(std::vector<InputEvent>& out) { window_->pollEvents(out); }

double SdlPlatform::now() { return SdlWindow::now(); }

void SdlPlatform::sleep(double seconds) { SdlWindow::sleep(seconds); }

}  // namespace engine
