// Renders text with SDL_ttf and measures it: one line with FreeType and HarfBuzz as SDL_ttf would (so a
// run that draws nothing never loads SDL), wrapped text by laying it out. Fonts are opened once per file
// and whole pixel size.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/nodes/Label.h"
#include "engine/platform/freetype/FreeTypeTextMeasure.h"
#include "engine/render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    Size measure(const std::string& text, const std::string& fontPath, float fontSize,
                 float maxLineWidth) override;
    bool render(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                TextHAlignment alignment, TextImage& out) override;

private:
    struct Rendered {
        std::string text, fontPath;
        int pixelSize = 0;
        float maxLineWidth = 0;
        TextHAlignment alignment;
        TextImage image;
    };

    // Renders into out; the size of the result is what measure reports, so the two always agree.
    bool rasterize(const std::string& text, const std::string& fontPath, float fontSize, float maxLineWidth,
                   TextHAlignment alignment, TextImage& out);
    // The picture of the text, from the last one drawn when it matches; none when the font is missing.
    const TextImage* image(const std::string& text, const std::string& fontPath, float fontSize,
                           float maxLineWidth, TextHAlignment alignment);
    // The font at lround(fontSize) pixels, or none when the file cannot be opened.
    TTF_Font* font(const std::string& fontPath, float fontSize);

    // SDL_ttf, loaded and started on the first font asked for; false (said once) when it cannot be.
    bool ready();

    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;  // the size it is set to; 0 when unknown
    };
    // Every file opened, at the size it was last set to; the sizes a file could not be opened at.
    std::map<std::string, OpenFont> fonts_;
    std::set<std::pair<std::string, int>> failed_;
    // One line is measured without SDL_ttf, to the same pixel.
    FreeTypeTextMeasure lines_;
    bool checked_ = false;
    bool ready_ = false;
    // The last text rendered: a label that makes its picture again of the same text takes it from here.
    Rendered last_;
    bool haveLast_ = false;
};

}  // namespace engine
