// Text measured by a fixed rule, the same on every machine: each character (byte) is half the font size
// wide and one font size high, lines break at '\n' and wrap at the maximum width. A missing font
// measures as an empty size, as it does with a real font engine.
#pragma once

#include "engine/render/TextRasterizer.h"

namespace engine {

class NullTextRasterizer : public TextRasterizer {
public:
    static constexpr float kCharWidthPerFontSize = 0.5f;

    Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                 float maxLineWidth) override;
    // A white box of the measured size.
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                TextHAlignment alignment, TextImage& out) override;

private:
    Size sizeOf(const std::string& text, const std::string& fontPath, float fontSize,
                float maxLineWidth) const;
};

}  // namespace engine
