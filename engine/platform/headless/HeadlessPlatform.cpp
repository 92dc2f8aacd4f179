// The off-screen surface and text of scripted runs.
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

namespace engine {

// A side of zero or less, such as 0 x 600, gets no canvas and so no platform.
std::unique_ptr<HeadlessPlatform> HeadlessPlatform::create(int width, int height) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(width, height);
    if (!renderer) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<HeadlessPlatform>(new HeadlessPlatform(std::move(renderer)));
}

// Differs only in the renderer's ahead_ flag, which lets loadTexture and prepareQuad start
// threads.
std::unique_ptr<HeadlessPlatform> HeadlessPlatform::createDecodingAhead(int width, int height) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreenDecodingAhead(width, height);
    if (!renderer) return nullptr;
    return std::unique_ptr<HeadlessPlatform>(new HeadlessPlatform(std::move(renderer)));
}

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<SdlRenderer> renderer)
    : renderer_(std::move(renderer)), text_(std::make_unique<SdlTextRasterizer>()) {}

// Defaulted here because the header only forward-declares the two classes the unique_ptrs must
// delete.
HeadlessPlatform::~HeadlessPlatform() = default;

// Never null: both factories return before constructing when the renderer is missing.
Renderer& HeadlessPlatform::renderer() { return *renderer_; }

TextRasterizer& HeadlessPlatform::textRasterizer() { return *text_; }

}  // namespace engine
