// The width and height of one line of text, from FreeType and HarfBuzz alone, exactly as SDL_ttf (2.20,
// built with HarfBuzz) sizes it: so a run can measure its labels without loading SDL and its libraries.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // opened once per size and kept, and the file's bytes are mapped once for every size and every path
    // that holds the same bytes (a copy of the font under another name included); when this call was the one
    // that first tried and failed to open it, fontProblem (when given) is set to what is wrong with the file,
    // so the caller can report the damaged file once.
    bool measureLine(const std::string& fontPath, int pixelSize, const std::string& text, int& width,
                     int& height, std::string* fontProblem = nullptr);

    // The size of the picture SDL_ttf's TTF_RenderUTF8_Blended_Wrapped makes of text wrapped at wrapLength
    // pixels (0: only at line breaks) with TTF_SetFontWrappedAlign(align) (0 left, 1 centre, 2 right).
    // False, with zero width and height, exactly where SDL_ttf makes no picture.
    bool measureWrapped(const std::string& fontPath, int pixelSize, const std::string& text, int wrapLength,
                        int align, int& width, int& height, std::string* fontProblem = nullptr);

private:
    struct Font;
    struct Face;
    struct FileBytes;

    // The bytes of the open file fd (at fontPath): a mapping already made of a file with the same bytes,
    // else a new one. Null when the file cannot be mapped.
    std::shared_ptr<const FileBytes> fileBytes(int fd, const std::string& fontPath);
    // The face opened from the file's bytes, shared by every size; null when the bytes are no font.
    std::shared_ptr<Face> face(const std::shared_ptr<const FileBytes>& file);

    // Lays text out on one line as SDL_ttf sizes it; with measureWidth > 0, fitting is the number of glyphs
    // laid before the line grows to measureWidth. False when a glyph fails to load.
    static bool size(Font& f, const char* text, size_t length, int measureWidth, int& width, int& height,
                     int* fitting);

    // The font at the size, opened on first use; null when the file cannot be opened.
    Font* font(const std::string& fontPath, int pixelSize, std::string* fontProblem);

    FT_Library library_ = nullptr;
    std::string libraryProblem_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    // Every file mapped, once per content; each open font holds its file's bytes.
    std::vector<std::weak_ptr<const FileBytes>> files_;
    // Every face open, once per file's bytes.
    std::vector<std::weak_ptr<Face>> faces_;
};

}  // namespace engine
