// The current text rasterizer.
#include "engine/render/TextRasterizer.h"

namespace engine {

namespace {

// Returns the static pointer by reference, so setCurrent can assign through it; it is null until
// set, and the rasterizer is not owned.
TextRasterizer*& currentRasterizer() {
    static TextRasterizer* rasterizer = nullptr;
    return rasterizer;
}

}  // namespace

void TextRasterizer::setCurrent(TextRasterizer* rasterizer) { currentRasterizer() = rasterizer; }

TextRasterizer* TextRasterizer::current() { return currentRasterizer(); }

}  // namespace engine
