// Measures and renders text with a TrueType font file; the same code headless and in a window, so
// layouts that read label sizes agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class TextHAlignment;

struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // white glyphs with coverage in alpha, rows from the top
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    static void setCurrent(TextRasterizer* rasterizer);
    static TextRasterizer* current();

    // fontPath is a resolved file path. maxLineWidth 0 means no wrapping. A missing font measures as
    // an empty size and renders nothing.
    virtual Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                         float maxLineWidth) = 0;
    virtual bool render(const std::string& text, const std::string& fontPath, float fontSize,
                        float maxLineWidth, TextHAlignment alignment, TextImage& out) = 0;
};

}  // namespace engine
