// stb_truetype text: white glyphs with coverage in alpha, lines wrapped at a width or at line breaks.
#include "engine/platform/web/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/files/DamagedFiles.h"
#include "engine/nodes/Label.h"
#include "stb_truetype.h"

namespace engine {

namespace {

// Lays out text from TrueType files and paints it as white pixels with the glyphs' coverage in
// alpha. Both measure and render go through layout, which decodes the UTF-8, breaks it into lines
// and adds up their widths, so the size reported is the size painted. Fonts are loaded on first
// use and kept in fonts_; a Layout only borrows its font from there. Painting gathers coverage in
// one byte per pixel first and widens it to RGBA at the end.
constexpr int kBytesPerPixel = 4;

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0x41 has none, 0xC3 one (0xC3 >> 5 is 6). A
        // stray continuation byte such as 0x80 fits no pattern and gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // A sequence that would run past the end of the text counts as broken too, which keeps the
        // reads below inside the string.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes. For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Only the lead is skipped, so the byte that broke the sequence is read again and may
            // start a character of its own.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Characters a line may break after, which are also dropped from line ends. With the carriage
// return among them, text with CR LF breaks leaves no stray glyph at the end of a line.
bool isBreakable(char32_t code) { return code == U' ' || code == U'\t' || code == U'\r'; }

}  // namespace

struct StbTextRasterizer::Font {
    // The info below keeps a pointer into these bytes and reads glyphs from them later, so they
    // must stay unchanged for as long as the font is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info;
};

// The result of laying out one text, in whole pixels except for scale. The entries of lines and
// lineWidths belong together by index, and ascent is the distance from a line's top to its
// baseline.
struct StbTextRasterizer::Layout {
    Font* font = nullptr;
    float scale = 0;
    int ascent = 0;
    int height = 0;    // one line
    int lineSkip = 0;  // from one line's top to the next one's
    std::vector<std::vector<char32_t>> lines;
    std::vector<int> lineWidths;
    int width = 0;
    int totalHeight = 0;
};

StbTextRasterizer::StbTextRasterizer() = default;
StbTextRasterizer::~StbTextRasterizer() = default;

StbTextRasterizer::Font* StbTextRasterizer::font(const std::string& fontPath) {
    auto found = fonts_.find(fontPath);
    // A null found here means an earlier attempt failed; the file is not read again.
    if (found != fonts_.end()) return found->second.get();
    std::unique_ptr<Font> loaded;
    std::ifstream in(fontPath, std::ios::binary);
    if (in) {
        loaded = std::make_unique<Font>();
        loaded->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(loaded->bytes.data(), 0);
        if (loaded->bytes.empty() || offset < 0 ||
            !stbtt_InitFont(&loaded->info, loaded->bytes.data(), offset)) {
            DamagedFiles::report(fontPath,
                                 loaded->bytes.empty() ? "empty, not a font" : "not a font that can be read");
            loaded.reset();
        }
    }
    // Taken before the move empties loaded. The map stores a failed load as null, and the returned
    // pointer stays good because the font itself lives on the heap.
    Font* result = loaded.get();
    fonts_[fontPath] = std::move(loaded);
    return result;
}

bool StbTextRasterizer::layout(const std::string& text, const std::string& fontPath, float fontSize,
                               float maxLineWidth, Layout& out) {
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize <= 0 || fontPath.empty()) return false;
    out.font = font(fontPath);
    if (out.font == nullptr) return false;
    const stbtt_fontinfo& info = out.font->info;
    // The pixel size is that of the em square, not of the height from ascent to descent, so lines
    // usually come out higher than pixelSize.
    out.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Descent is negative below the baseline, so subtracting it adds height, and each value is
    // rounded up by itself. With ascent 1000, descent -250, gap 100 and scale 1/64 this gives 16,
    // a height of 20 and a skip of 22.
    out.ascent = static_cast<int>(std::ceil(ascent * out.scale));
    out.height = static_cast<int>(std::ceil((ascent - descent) * out.scale));
    out.lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * out.scale));

    // Each advance is rounded on its own, so a line's width is a sum of whole pixels. The painting
    // loop in render must round the same way to stay within that width.
    auto advance = [&](char32_t code) {
        int width = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(code), &width, &bearing);
        return static_cast<int>(std::lround(width * out.scale));
    };
    // A wrap of 0 means no limit, and a positive width below 1 floors to that as well.
    const int wrap = maxLineWidth > 0 ? static_cast<int>(std::floor(maxLineWidth)) : 0;
    std::vector<char32_t> line;
    int lineWidth = 0;
    // Trailing blanks are removed and the width is added up afresh, since invisible space at the
    // end would shift a centred or right-aligned line.
    auto finishLine = [&](std::vector<char32_t> done) {
        while (!done.empty() && isBreakable(done.back())) done.pop_back();
        int width = 0;
        for (char32_t code : done) width += advance(code);
        out.lines.push_back(std::move(done));
        out.lineWidths.push_back(width);
    };
    for (char32_t code : decodeUtf8(text)) {
        if (code == U'\n') {
            finishLine(std::move(line));
            // A vector that was moved from holds nothing certain, so it is cleared before reuse.
            line.clear();
            lineWidth = 0;
            continue;
        }
        const int width = advance(code);
        // A blank does not cause a break; it may hang over the limit and is trimmed later. An
        // empty line takes its first character even if that is wider than the limit, so every line
        // makes progress.
        if (wrap > 0 && !line.empty() && lineWidth + width > wrap && !isBreakable(code)) {
            // Break after the last space, or before this character when the word alone is too long.
            auto lastSpace = std::find_if(line.rbegin(), line.rend(), isBreakable);
            std::vector<char32_t> rest;
            // The base of the reverse iterator is the place just after the blank. With 10 pixel
            // characters and a limit of 50, "ab cdef" overflows at e: "ab " is finished as "ab",
            // and "cd" moves down to start the next line at width 20.
            if (lastSpace != line.rend()) {
                rest.assign(lastSpace.base(), line.end());
                line.erase(lastSpace.base(), line.end());
            }
            finishLine(std::move(line));
            line = std::move(rest);
            lineWidth = 0;
            for (char32_t kept : line) lineWidth += advance(kept);
        }
        line.push_back(code);
        lineWidth += width;
    }
    // Closing the last line even when it is empty guarantees one line at least, which max_element
    // below needs. Text that ends in a line break thus gets an empty last line that counts towards
    // the height.
    finishLine(std::move(line));
    out.width = *std::max_element(out.lineWidths.begin(), out.lineWidths.end());
    // All lines but the last take a full skip: three lines of height 20 with a skip of 22 make 20
    // + 44 = 64.
    out.totalHeight = out.height + out.lineSkip * static_cast<int>(out.lines.size() - 1);
    return true;
}

Size StbTextRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth) {
    Layout laid;
    if (text.empty() || !layout(text, fontPath, fontSize, maxLineWidth, laid)) return Size();
    return Size(static_cast<float>(laid.width), static_cast<float>(laid.totalHeight));
}

bool StbTextRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize,
                               float maxLineWidth, TextHAlignment alignment, TextImage& out) {
    out = TextImage();
    Layout laid;
    if (!layout(text, fontPath, fontSize, maxLineWidth, laid)) return false;
    // Text made only of blanks is laid out to width 0 and, like empty text, succeeds with an empty
    // picture.
    if (text.empty() || laid.width <= 0) return true;
    out.width = laid.width;
    out.height = laid.totalHeight;
    std::vector<uint8_t> coverage(static_cast<size_t>(out.width) * out.height, 0);
    const stbtt_fontinfo& info = laid.font->info;
    for (size_t index = 0; index < laid.lines.size(); ++index) {
        const int spare = out.width - laid.lineWidths[index];
        float x = alignment == TextHAlignment::CENTER  ? spare / 2
                  : alignment == TextHAlignment::RIGHT ? spare
                                                       : 0;
        const int baseline = static_cast<int>(index) * laid.lineSkip + laid.ascent;
        for (char32_t code : laid.lines[index]) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(code), &advance, &bearing);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* glyph = stbtt_GetCodepointBitmap(&info, laid.scale, laid.scale,
                                                            static_cast<int>(code), &w, &h, &xoff, &yoff);
            const int left = static_cast<int>(std::lround(x)) + xoff;
            // Characters without an outline, such as a space, may have no bitmap; nothing is
            // painted for them, but the pen still moves on below.
            for (int row = 0; row < h && glyph != nullptr; ++row) {
                const int y = baseline + yoff + row;
                if (y < 0 || y >= out.height) continue;
                for (int col = 0; col < w; ++col) {
                    const int px = left + col;
                    // A glyph may reach past its advance or above its line, so pixels outside the
                    // picture are left out and not written to a neighbouring row or past the
                    // buffer.
                    if (px < 0 || px >= out.width) continue;
                    uint8_t& cell = coverage[static_cast<size_t>(y) * out.width + px];
                    // Where neighbouring glyphs overlap the stronger coverage wins: 100 over 200
                    // stays 200, while a sum could overflow the byte and plain writing would cut
                    // into the earlier glyph.
                    cell = std::max(cell, glyph[row * w + col]);
                }
            }
            stbtt_FreeBitmap(glyph, nullptr);
            x += static_cast<float>(std::lround(advance * laid.scale));
        }
    }
    // Colour is white even where coverage is 0, so blending at the edges of glyphs brings in no
    // dark fringe.
    out.rgba.assign(coverage.size() * kBytesPerPixel, 255);
    for (size_t i = 0; i < coverage.size(); ++i) out.rgba[i * kBytesPerPixel + 3] = coverage[i];
    return true;
}

}  // namespace engine
