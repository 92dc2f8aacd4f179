// SDL_ttf text: blended glyphs in white with coverage in alpha, wrapped at a width or at line breaks.
#include "engine/platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/core/ErrorLines.h"
#include "engine/files/DamagedFiles.h"
#include "engine/platform/sdl/SdlLoadedLibraries.h"

namespace engine {

namespace {

// Draws text into RGBA pictures through SDL_ttf and takes sizes from a separate measurer. A draw
// goes from render to image, which reuses the last result when it matches, then to rasterize,
// which gets a face from font and copies the pixels out. Measuring and drawing round the size and
// choose wrapping the same way, so their layouts correspond. There is one open face per file, and
// its size and alignment are changed in place, so a face from font keeps its size only until the
// next request for that file.
int wrappedAlign(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::RIGHT:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlignment::LEFT:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Text with a wrapping width or line breaks is laid out in lines; other text is one line.
bool wraps(const std::string& text, float maxLineWidth) {
    return maxLineWidth > 0 || text.find('\n') != std::string::npos;
}

// A wrap length of 0 breaks at line breaks only; one past any picture's width wraps nothing.
int wrapLength(float maxLineWidth) {
    constexpr float kWidest = 1.0e9f;
    const float whole = std::floor(maxLineWidth);
    // Written as a negated test so that NaN also gives 0. A width of 0.5 floors to 0 too, so such
    // text breaks only at its own line breaks.
    if (!(whole > 0)) return 0;
    // The limit is applied before the cast, since converting a float beyond the range of int is
    // undefined. 320.7 gives 320, and 5e9 gives 1000000000.
    return whole >= kWidest ? static_cast<int>(kWidest) : static_cast<int>(whole);
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() = default;

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& entry : fonts_) {
        if (entry.second.font != nullptr) sdl().TTF_CloseFont(entry.second.font);
    }
}

bool SdlTextRasterizer::ready() {
    if (checked_) return ready_;
    // Set before the attempt, so a failure is remembered too: one try, one error line.
    checked_ = true;
    std::string why;
    const SdlCalls* calls = sdlLibrary(why);
    if (calls != nullptr && calls->TTF_WasInit() <= 0 && calls->TTF_Init() != 0) {
        why = calls->SDL_GetError();
        // An empty reason counts as success below, so a failed start must leave some text here.
        if (why.empty()) why = "SDL_ttf would not start";
    }
    ready_ = why.empty();
    if (!ready_) writeErrorLine("glimmospecial: text cannot be drawn (" + why + ")");
    return ready_;
}

TTF_Font* SdlTextRasterizer::font(const std::string& fontPath, float fontSize) {
    // Sizes of 17.5 and 18.4 both become 18 and share a face, while 0.4 becomes 0 and is refused.
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize <= 0 || fontPath.empty() || !ready()) return nullptr;
    auto key = std::make_pair(fontPath, pixelSize);
    // A size that failed is neither tried nor reported again, though the same file may still serve
    // other sizes.
    if (failed_.count(key) != 0) return nullptr;
    auto it = fonts_.find(fontPath);
    if (it != fonts_.end() && it->second.font != nullptr) {
        OpenFont& open = it->second;
        if (open.pixelSize == pixelSize) return open.font;
        // The same face at another size: SDL_ttf sizes it exactly as a font opened at that size.
        if (sdl().TTF_SetFontSize(open.font, pixelSize) == 0) {
            open.pixelSize = pixelSize;
            return open.font;
        }
        // Requested sizes are above 0, so 0 matches none of them and the next request sets the
        // size afresh. The face stays open for that.
        open.pixelSize = 0;
        DamagedFiles::report(fontPath,
                             std::string("not a font that can be read (") + sdl().SDL_GetError() + ")");
        failed_.insert(key);
        return nullptr;
    }
    TTF_Font* opened = sdl().TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (opened == nullptr) {
        DamagedFiles::report(fontPath,
                             std::string("not a font that can be read (") + sdl().SDL_GetError() + ")");
        failed_.insert(key);
        return nullptr;
    }
    // The map owns the face from here until the destructor closes it.
    fonts_[fontPath] = OpenFont{opened, pixelSize};
    return opened;
}

bool SdlTextRasterizer::rasterize(const std::string& text, const std::string& fontPath, float fontSize,
                                  float maxLineWidth, TextHAlignment alignment, TextImage& out) {
    out = TextImage();
    TTF_Font* ttf = font(fontPath, fontSize);
    if (ttf == nullptr) return false;
    // SDL_ttf reports an error for text of zero width, so empty text succeeds here with an empty
    // picture. A missing font has already failed above.
    if (text.empty()) return true;
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* glyphs = nullptr;
    if (wraps(text, maxLineWidth)) {
        // The alignment stays on the shared face, so it is set again before each wrapped drawing.
        sdl().TTF_SetFontWrappedAlign(ttf, wrappedAlign(alignment));
        glyphs = sdl().TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), white,
                                                      static_cast<Uint32>(wrapLength(maxLineWidth)));
    } else {
        glyphs = sdl().TTF_RenderUTF8_Blended(ttf, text.c_str(), white);
    }
    if (glyphs == nullptr) return false;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, whatever format the
    // glyphs came in.
    SDL_Surface* rgba = sdl().SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    sdl().SDL_FreeSurface(glyphs);
    if (rgba == nullptr) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    out.rgba.resize(rowBytes * rgba->h);
    sdl().SDL_LockSurface(rgba);
    // Surface rows may be padded, so they are copied singly into a tight buffer. At 3 pixels wide
    // with a pitch of 16, row 2 is read at byte 32 and written at byte 24.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(out.rgba.data() + row * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch, rowBytes);
    }
    sdl().SDL_UnlockSurface(rgba);
    sdl().SDL_FreeSurface(rgba);
    return true;
}

const TextImage* SdlTextRasterizer::image(const std::string& text, const std::string& fontPath,
                                          float fontSize, float maxLineWidth, TextHAlignment alignment) {
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    // The size is compared rounded but the width exactly: 320.2 after 320.7 draws again, though
    // both wrap at 320. After a failure haveLast_ is false, so nothing matches. The returned
    // pointer refers to last_, whose picture the next miss replaces.
    const bool cached = haveLast_ && last_.text == text && last_.fontPath == fontPath &&
                        last_.pixelSize == pixelSize && last_.maxLineWidth == maxLineWidth &&
                        last_.alignment == alignment;
    if (!cached) {
        last_ = Rendered{text, fontPath, pixelSize, maxLineWidth, alignment, {}};
        haveLast_ = rasterize(text, fontPath, fontSize, maxLineWidth, alignment, last_.image);
    }
    return haveLast_ ? &last_.image : nullptr;
}

Size SdlTextRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth) {
    // The text is as wide and high as SDL_ttf makes its picture, which FreeType and HarfBuzz size as
    // SDL_ttf would. Wrapped text is measured aligned left: a line set in the middle or to the right of a
    // wider picture is drawn at the same place.
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize <= 0 || fontPath.empty() || text.empty()) return Size();
    int width = 0, height = 0;
    std::string problem;
    const bool measured =
        wraps(text, maxLineWidth)
            ? lines_.measureWrapped(fontPath, pixelSize, text, wrapLength(maxLineWidth),
                                    wrappedAlign(TextHAlignment::LEFT), width, height, &problem)
            : lines_.measureLine(fontPath, pixelSize, text, width, height, &problem);
    if (!problem.empty()) DamagedFiles::report(fontPath, "not a font that can be read (" + problem + ")");
    if (!measured || width <= 0) return Size();
    return Size(static_cast<float>(width), static_cast<float>(height));
}

bool SdlTextRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize,
                               float maxLineWidth, TextHAlignment alignment, TextImage& out) {
    const TextImage* found = image(text, fontPath, fontSize, maxLineWidth, alignment);
    // The caller gets its own copy, which later drawings leave alone, or an empty picture on
    // failure.
    out = found == nullptr ? TextImage() : *found;
    return found != nullptr;
}

}  // namespace engine
