// A text rasterizer for tests: every character is half the font size wide and one font size high,
// lines break at '\n' and wrap at the maximum width.
#pragma once

#include <string>

#include "engine/TextRasterizer.h"

namespace enginetest {

class FakeTextRasterizer : public engine::TextRasterizer {
public:
    static constexpr float kCharWidthPerFontSize = 0.5f;

    int measureCalls = 0;
    int renderCalls = 0;
    std::string lastFontPath;

    engine::Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                         float maxLineWidth) override;
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                engine::TextHAlignment alignment, engine::TextImage& out) override;

private:
    engine::Size sizeOf(const std::string& text, float fontSize, float maxLineWidth) const;
};

}  // namespace enginetest
