// The width and height of one line of text, from FreeType and HarfBuzz alone, exactly as SDL_ttf (2.20,
// built with HarfBuzz) sizes it: so a run can measure its labels without loading SDL and its libraries.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct FT_LibraryRec_* FT_Library;

namespace engine {

class FreeTypeTextMeasure {
public:
    FreeTypeTextMeasure();
    ~FreeTypeTextMeasure();
    FreeTypeTextMeasure(const FreeTypeTextMeasure&) = delete;
    FreeTypeTextMeasure& operator=(const FreeTypeTextMeasure&) = delete;

    // The size of text laid out on one line in the font at pixelSize pixels, as SDL_ttf's TTF_SizeUTF8
    // gives it for the font opened with TTF_OpenFont(fontPath, pixelSize). False, with zero width and
    // height, for empty text, text that takes no width, or a font that cannot be opened. Each font is
    // opened once per size and kept; when this call was the one that first tried and failed to open it,
    // fontProblem (when given) is set to what is wrong with the file, so the caller can report the
    // damaged file once.
    bool measureLine(const std::string& fontPath, int pixelSize, const std::string& text, int& width,
                     int& height, std::string* fontProblem = nullptr);

private:
    struct Font;

    // The font at the size, opened on first use; null when the file cannot be opened.
    Font* font(const std::string& fontPath, int pixelSize, std::string* fontProblem);

    FT_Library library_ = nullptr;
    std::string libraryProblem_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine
