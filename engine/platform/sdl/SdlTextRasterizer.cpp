// SDL_ttf text: blended glyphs in white with coverage in alpha, wrapped at a width or at line breaks.
#include "engine/platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/files/DamagedFiles.h"

namespace engine {

namespace {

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

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() : ready_(TTF_WasInit() > 0 || TTF_Init() == 0) {}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& entry : fonts_) {
        if (entry.second != nullptr) TTF_CloseFont(entry.second);
    }
}

TTF_Font* SdlTextRasterizer::font(const std::string& fontPath, float fontSize) {
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    if (!ready_ || pixelSize <= 0 || fontPath.empty()) return nullptr;
    auto key = std::make_pair(fontPath, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (opened == nullptr)
        DamagedFiles::report(fontPath, std::string("not a font that can be read (") + TTF_GetError() + ")");
    fonts_[key] = opened;
    return opened;
}

bool SdlTextRasterizer::rasterize(const std::string& text, const std::string& fontPath, float fontSize,
                                  float maxLineWidth, TextHAlignment alignment, TextImage& out) {
    out = TextImage();
    TTF_Font* ttf = font(fontPath, fontSize);
    if (ttf == nullptr) return false;
    if (text.empty()) return true;
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* glyphs = nullptr;
    if (wraps(text, maxLineWidth)) {
        TTF_SetFontWrappedAlign(ttf, wrappedAlign(alignment));
        // A wrap length of 0 breaks at line breaks only.
        const auto wrapLength = static_cast<Uint32>(std::max(0.0f, std::floor(maxLineWidth)));
        glyphs = TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), white, wrapLength);
    } else {
        glyphs = TTF_RenderUTF8_Blended(ttf, text.c_str(), white);
    }
    if (glyphs == nullptr) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    out.rgba.resize(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(out.rgba.data() + row * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

const TextImage* SdlTextRasterizer::image(const std::string& text, const std::string& fontPath,
                                          float fontSize, float maxLineWidth, TextHAlignment alignment,
                                          bool anyAlignment) {
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    const bool cached = haveLast_ && last_.text == text && last_.fontPath == fontPath &&
                        last_.pixelSize == pixelSize && last_.maxLineWidth == maxLineWidth &&
                        (anyAlignment || last_.alignment == alignment);
    if (!cached) {
        last_ = Rendered{text, fontPath, pixelSize, maxLineWidth, alignment, {}};
        haveLast_ = rasterize(text, fontPath, fontSize, maxLineWidth, alignment, last_.image);
    }
    return haveLast_ ? &last_.image : nullptr;
}

Size SdlTextRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                                float maxLineWidth) {
    if (wraps(text, maxLineWidth)) {
        // Wrapped lines are only known by laying them out: the picture is kept for the draw that follows.
        // Alignment moves lines inside the picture but never changes its size.
        const TextImage* found = image(text, fontPath, fontSize, maxLineWidth, TextHAlignment::LEFT, true);
        return found == nullptr ? Size()
                                : Size(static_cast<float>(found->width), static_cast<float>(found->height));
    }
    // One line is as wide and high as SDL_ttf makes its picture, which it sizes with this very call.
    TTF_Font* ttf = font(fontPath, fontSize);
    int width = 0, height = 0;
    if (ttf == nullptr || text.empty() || TTF_SizeUTF8(ttf, text.c_str(), &width, &height) != 0 || width <= 0)
        return Size();
    return Size(static_cast<float>(width), static_cast<float>(height));
}

bool SdlTextRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize,
                               float maxLineWidth, TextHAlignment alignment, TextImage& out) {
    const TextImage* found = image(text, fontPath, fontSize, maxLineWidth, alignment, false);
    out = found == nullptr ? TextImage() : *found;
    return found != nullptr;
}

}  // namespace engine
