// Text rasterised from TrueType files with stb_truetype, laid out the way the desktop's text is: lines
// of the font's height a line skip apart, wrapped at spaces (or inside a word too long for the width).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/TextRasterizer.h"

namespace engine {

class StbTextRasterizer : public TextRasterizer {
public:
    StbTextRasterizer();
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                 float maxLineWidth) override;
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                TextHAlignment alignment, TextImage& out) override;

private:
    struct Font;
    struct Layout;
    // The font of a file, loaded once; none when the file is missing or is no font.
    Font* font(const std::string& fontPath);
    bool layout(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                Layout& out);

    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine
