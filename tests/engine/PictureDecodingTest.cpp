// Pictures read from PNG files of every kind libpng writes look as SDL_image decodes them: the renderer
// decodes PNG files itself, SDL_image is what it used before and what other formats still go through.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 13;  // odd sizes, so interlaced passes and row padding both show
constexpr int kHeight = 9;

struct Kind {
    const char* what;
    int colourType;
    int bitDepth;
    bool interlaced;
    bool transparentColour;  // a tRNS chunk: alpha by palette entry, or one transparent grey or colour
    // SDL_image draws grey of fewer than 8 bits with a transparent grey all white; the picture is then
    // held to the grey that libpng's expansion gives, 0 to 15 spread over 0 to 255, the transparent grey
    // clear.
    bool byHand = false;
};

// A sample of the picture's channel at (x, y) in [0, maximum], varied so that swapped channels,
// rows or bit orders show.
unsigned sampleAt(int x, int y, int channel, unsigned maximum) {
    return (static_cast<unsigned>(x * 37 + y * 91 + channel * 53) * 2654435761u >> 7) % (maximum + 1);
}

bool writePicture(const std::string& path, const Kind& kind) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const unsigned maximum = (1u << kind.bitDepth) - 1;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (unsigned i = 0; i <= maximum; ++i) {
            palette.push_back({static_cast<png_byte>(i * 40), static_cast<png_byte>(255 - i * 17),
                               static_cast<png_byte>(i * 97)});
            alphas.push_back(static_cast<png_byte>(i * 255 / (maximum > 0 ? maximum : 1)));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparentColour)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (kind.transparentColour) {
        png_color_16 colour{};
        colour.gray = static_cast<png_uint_16>(sampleAt(0, 0, 0, maximum));
        colour.red = static_cast<png_uint_16>(sampleAt(0, 0, 0, maximum));
        colour.green = static_cast<png_uint_16>(sampleAt(0, 0, 1, maximum));
        colour.blue = static_cast<png_uint_16>(sampleAt(0, 0, 2, maximum));
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Packed rows: samples of fewer than 8 bits share bytes, 16-bit samples take two, most significant first.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> image(rowBytes * kHeight, 0);
    std::vector<png_bytep> rows;
    for (int y = 0; y < kHeight; ++y) {
        png_bytep row = image.data() + rowBytes * y;
        rows.push_back(row);
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The first pixel is the transparent colour; the others mostly not.
                const unsigned v = sampleAt(x, y, c, maximum);
                const size_t bit = (static_cast<size_t>(x) * channels + c) * kind.bitDepth;
                if (kind.bitDepth == 16) {
                    row[bit / 8] = static_cast<png_byte>(v >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(v & 0xff);
                } else {
                    row[bit / 8] |= static_cast<png_byte>(v << (8 - kind.bitDepth - bit % 8));
                }
            }
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// What SDL_image decodes, in R, G, B, A bytes.
std::vector<uint8_t> decodedBySdlImage(const std::string& path) {
    std::vector<uint8_t> rgba;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return rgba;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return rgba;
    rgba.resize(static_cast<size_t>(converted->w) * converted->h * 4);
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * converted->w * 4],
                    static_cast<uint8_t*>(converted->pixels) + y * converted->pitch,
                    static_cast<size_t>(converted->w) * 4);
    SDL_FreeSurface(converted);
    return rgba;
}

// A grey picture of fewer than 8 bits with its first pixel's grey transparent, in R, G, B, A bytes.
std::vector<uint8_t> greyByHand(const Kind& kind) {
    const unsigned maximum = (1u << kind.bitDepth) - 1;
    const unsigned clear = sampleAt(0, 0, 0, maximum);
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned v = sampleAt(x, y, 0, maximum);
            const auto grey = static_cast<uint8_t>(v * 255 / maximum);
            rgba.insert(rgba.end(), {grey, grey, grey, static_cast<uint8_t>(v == clear ? 0 : 255)});
        }
    }
    return rgba;
}

// The frame of the picture drawn one to one over a background: from the file, or from given pixels.
std::vector<uint8_t> drawnOver(const engine::Color4B& background, const std::string& path,
                               const std::vector<uint8_t>* pixels) {
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    std::vector<uint8_t> rgba;
    if (renderer == nullptr) return rgba;
    int width = kWidth, height = kHeight;
    void* texture = pixels != nullptr ? renderer->createTexture(pixels->data(), kWidth, kHeight)
                                      : renderer->loadTexture(path, width, height);
    EXPECT_NE(texture, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    renderer->beginFrame(background);
    if (texture != nullptr)
        renderer->drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, kWidth, kHeight),
                           engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, 255));
    renderer->endFrame();
    renderer->readPixels(rgba, width, height);
    return rgba;
}

TEST(PictureDecodingTest, EveryKindOfPngLooksAsSdlImageDecodesIt) {
    const Kind kinds[] = {
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey, 4 bits, a transparent grey", PNG_COLOR_TYPE_GRAY, 4, false, true, true},
        {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey, 16 bits, interlaced", PNG_COLOR_TYPE_GRAY, 16, true, false},
        {"grey and alpha, 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"colour, 8 bits", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"colour, 8 bits, a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"colour, 16 bits", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"colour and alpha, 8 bits", PNG_COLOR_TYPE_RGBA, 8, false, false},
        {"colour and alpha, 8 bits, interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
        {"colour and alpha, 16 bits", PNG_COLOR_TYPE_RGBA, 16, false, false},
        {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"palette, 4 bits, alpha by entry", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette, 8 bits, alpha by entry, interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
    };
    int index = 0;
    for (const Kind& kind : kinds) {
        const std::string path = ::testing::TempDir() + "/kind-" + std::to_string(index++) + ".png";
        ASSERT_TRUE(writePicture(path, kind)) << kind.what;
        const std::vector<uint8_t> expected = kind.byHand ? greyByHand(kind) : decodedBySdlImage(path);
        ASSERT_EQ(expected.size(), static_cast<size_t>(kWidth) * kHeight * 4) << kind.what;
        // Over black and over white, so that both colour and alpha must agree.
        for (const engine::Color4B& background :
             {engine::Color4B(0, 0, 0, 255), engine::Color4B(255, 255, 255, 255)}) {
            const std::vector<uint8_t> fromFile = drawnOver(background, path, nullptr);
            const std::vector<uint8_t> fromSdlImage = drawnOver(background, path, &expected);
            ASSERT_FALSE(fromFile.empty()) << kind.what;
            EXPECT_TRUE(fromFile == fromSdlImage) << kind.what << " over " << int(background.r);
        }
    }
}

}  // namespace
