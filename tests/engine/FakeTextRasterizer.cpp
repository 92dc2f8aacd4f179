// The fake text rasterizer of the engine tests.
#include "FakeTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace enginetest {

// Sizes text by arithmetic alone, so tests can work out label sizes by hand. Both measure and
// render count the call, keep the font path and take the size from sizeOf, so the two agree for
// the same input; render also fills an opaque white image.
engine::Size FakeTextRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                                         float maxLineWidth) {
    ++measureCalls;
    lastFontPath = fontPath;
    return sizeOf(text, fontSize, maxLineWidth);
}

engine::Size FakeTextRasterizer::sizeOf(const std::string& text, float fontSize, float maxLineWidth) const {
    const float charWidth = fontSize * kCharWidthPerFontSize;
    // At font size 20 a character is 10 wide, so a limit of 45 gives 4 per line. Without a limit
    // the value exceeds any line's length, and nothing wraps.
    const size_t perLine = maxLineWidth > 0
                               ? std::max<size_t>(1, static_cast<size_t>(maxLineWidth / charWidth))
                               : text.size() + 1;
    size_t lines = 0, widest = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Rounds up, so 9 characters at 4 per line take 3 lines; an empty line still takes one.
        const size_t wrapped = std::max<size_t>(1, (line.size() + perLine - 1) / perLine);
        lines += wrapped;
        widest = std::max(widest, std::min(line.size(), perLine));
    }
    return engine::Size(static_cast<float>(widest) * charWidth, static_cast<float>(lines) * fontSize);
}

bool FakeTextRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth, engine::TextHAlignment, engine::TextImage& out) {
    ++renderCalls;
    lastFontPath = fontPath;
    const engine::Size size = sizeOf(text, fontSize, maxLineWidth);
    out.width = static_cast<int>(std::ceil(size.width));
    out.height = static_cast<int>(std::ceil(size.height));
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    // Empty text has no lines and so no size, and fails here.
    return out.width > 0 && out.height > 0;
}

}  // namespace enginetest
