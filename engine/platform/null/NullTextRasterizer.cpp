// The fixed text rule of the null platform.
#include "engine/platform/null/NullTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

// Sizes text by arithmetic alone: sizeOf does the work, measure returns its result, and render
// rounds it up to whole pixels and fills a white box.
Size NullTextRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                                 float maxLineWidth) {
    return sizeOf(text, fontPath, fontSize, maxLineWidth);
}

Size NullTextRasterizer::sizeOf(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth) const {
    // The font is only opened to see that it exists; nothing is read from it.
    if (fontSize <= 0 || !std::ifstream(fontPath)) return Size::ZERO;
    const float charWidth = fontSize * kCharWidthPerFontSize;
    // At least one character per line keeps the division below valid. Without a maximum width the
    // limit is longer than the text, so nothing wraps.
    const size_t perLine = maxLineWidth > 0
                               ? std::max<size_t>(1, static_cast<size_t>(maxLineWidth / charWidth))
                               : text.size() + 1;
    size_t lines = 0, widest = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Rounds up, and an empty line still counts as one. Font size 20 and width 45 give 10 per
        // character and 4 per line, so 10 characters take (10 + 3) / 4 = 3 lines: 40 x 60.
        const size_t wrapped = std::max<size_t>(1, (line.size() + perLine - 1) / perLine);
        lines += wrapped;
        widest = std::max(widest, std::min(line.size(), perLine));
    }
    return Size(static_cast<float>(widest) * charWidth, static_cast<float>(lines) * fontSize);
}

bool NullTextRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth, TextHAlignment, TextImage& out) {
    const Size size = sizeOf(text, fontPath, fontSize, maxLineWidth);
    out.width = static_cast<int>(std::ceil(size.width));
    out.height = static_cast<int>(std::ceil(size.height));
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    return out.width > 0 && out.height > 0;
}

}  // namespace engine
