// The null platform's text, counting how often labels measure and render through it.
#pragma once

#include <string>

#include "engine/platform/null/NullTextRasterizer.h"

namespace enginetest {

// Each override counts the call and then passes all arguments on unchanged, so labels get the same
// sizes and images as from the null rasterizer.
class CountingTextRasterizer : public engine::NullTextRasterizer {
public:
    // Nothing here resets the counters, so a test compares them with an earlier reading or sets
    // them back itself.
    int measureCalls = 0;
    int renderCalls = 0;

    engine::Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                         float maxLineWidth) override {
        ++measureCalls;
        return NullTextRasterizer::measure(text, fontPath, fontSize, maxLineWidth);
    }
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                engine::TextHAlignment alignment, engine::TextImage& out) override {
        ++renderCalls;
        return NullTextRasterizer::render(text, fontPath, fontSize, maxLineWidth, alignment, out);
    }
};

}  // namespace enginetest
