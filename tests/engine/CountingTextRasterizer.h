// The null platform's text, counting how often labels measure and render through it, with what it was last
// asked to render.
#pragma once

#include <string>

#include "engine/platform/null/NullTextRasterizer.h"

namespace enginetest {

class CountingTextRasterizer : public engine::NullTextRasterizer {
public:
    int measureCalls = 0;
    int renderCalls = 0;
    float renderedFontSize = 0;
    float renderedLineWidth = 0;
    // Pictures rendered at a font size above this get one line more than measured (a text whose lines
    // break otherwise at a larger size); 0 for never.
    float extraLineAbove = 0;

    engine::Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                         float maxLineWidth) override {
        ++measureCalls;
        return NullTextRasterizer::measure(text, fontPath, fontSize, maxLineWidth);
    }
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                engine::TextHAlignment alignment, engine::TextImage& out) override {
        ++renderCalls;
        renderedFontSize = fontSize;
        renderedLineWidth = maxLineWidth;
        const std::string shown = extraLineAbove > 0 && fontSize > extraLineAbove ? text + "\nx" : text;
        return NullTextRasterizer::render(shown, fontPath, fontSize, maxLineWidth, alignment, out);
    }
};

}  // namespace enginetest
