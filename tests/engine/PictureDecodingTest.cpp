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

#include "TempDir.h"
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
    // SDL_image draws a transparent grey or colour (tRNS) otherwise than the format says (grey pictures
    // in colours, grey of fewer than 8 bits all white); those pictures are held to what the format says
    // instead (transparentColourByHand).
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

// A grey or colour picture whose first pixel's grey or colour is transparent (tRNS), in R, G, B, A bytes:
// every pixel of exactly that sample is clear, the others opaque, their samples taken to 8 bits as
// libpng's expansion (fewer bits spread over 0 to 255) and stripping (the high byte of 16) do.
std::vector<uint8_t> transparentColourByHand(const Kind& kind) {
    const unsigned maximum = (1u << kind.bitDepth) - 1;
    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const auto eight = [&](unsigned v) {
        return static_cast<uint8_t>(kind.bitDepth == 16 ? v >> 8 : v * 255 / maximum);
    };
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool clear = true;
            uint8_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                const int channel = channels == 3 ? c : 0;
                const unsigned v = sampleAt(x, y, channel, maximum);
                clear = clear && v == sampleAt(0, 0, channel, maximum);
                rgb[c] = eight(v);
            }
            rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], static_cast<uint8_t>(clear ? 0 : 255)});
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

// Every layout the PNG format allows: each colour type at each of its bit depths, plain and interlaced,
// with and without a tRNS chunk where the type may carry one.
std::vector<Kind> everyLayout() {
    struct Type {
        const char* name;
        int colourType;
        std::vector<int> depths;
        bool mayHaveTrns;
    };
    const Type types[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
        {"colour", PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {"colour and alpha", PNG_COLOR_TYPE_RGBA, {8, 16}, false},
    };
    static std::vector<std::string> names;  // the kinds point into it
    names.clear();
    names.reserve(100);
    std::vector<Kind> kinds;
    for (const Type& type : types) {
        for (int depth : type.depths) {
            for (bool interlaced : {false, true}) {
                for (bool trns : {false, true}) {
                    if (trns && !type.mayHaveTrns) continue;
                    names.push_back(std::string(type.name) + ", " + std::to_string(depth) + " bits" +
                                    (interlaced ? ", interlaced" : "") + (trns ? ", tRNS" : ""));
                    const bool byHand = type.colourType != PNG_COLOR_TYPE_PALETTE && trns;
                    kinds.push_back({names.back().c_str(), type.colourType, depth, interlaced, trns, byHand});
                }
            }
        }
    }
    return kinds;
}

TEST(PictureDecodingTest, EveryKindOfPngLooksAsSdlImageDecodesIt) {
    testsupport::TempDir folder("picture-kinds");
    int index = 0;
    for (const Kind& kind : everyLayout()) {
        const std::string path = folder.path() + "/kind-" + std::to_string(index++) + ".png";
        ASSERT_TRUE(writePicture(path, kind)) << kind.what;
        const std::vector<uint8_t> expected =
            kind.byHand ? transparentColourByHand(kind) : decodedBySdlImage(path);
        ASSERT_EQ(expected.size(), static_cast<size_t>(kWidth) * kHeight * 4) << kind.what;
        // Over black and over white, so that both colour and alpha must agree.
        for (const engine::Color4B& background :
             {engine::Color4B(0, 0, 0, 255), engine::Color4B(255, 255, 255, 255)}) {
            const std::vector<uint8_t> fromFile = drawnOver(background, path, nullptr);
            const std::vector<uint8_t> fromSdlImage = drawnOver(background, path, &expected);
            ASSERT_FALSE(fromFile.empty()) << kind.what;
            EXPECT_TRUE(fromFile == fromSdlImage) << kind.what << " over " << int(background.r);
        }
        std::remove(path.c_str());
    }
}

// The same layouts damaged: cut short inside the pixels, or a byte of the pixels scribbled over. Each
// is refused or draws nothing, and never shows other pixels.
TEST(PictureDecodingTest, EveryKindOfPngDamagedIsRefusedOrDrawsNothing) {
    testsupport::TempDir folder("picture-damaged");
    int index = 0;
    for (const Kind& kind : everyLayout()) {
        const std::string path = folder.path() + "/damaged-" + std::to_string(index++) + ".png";
        ASSERT_TRUE(writePicture(path, kind)) << kind.what;
        std::string bytes;
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            ASSERT_NE(file, nullptr);
            char buffer[4096];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, got);
            std::fclose(file);
        }
        const size_t data = bytes.find("IDAT");
        ASSERT_NE(data, std::string::npos) << kind.what;
        const size_t dataLength = (static_cast<size_t>(static_cast<unsigned char>(bytes[data - 4])) << 24) |
                                  (static_cast<size_t>(static_cast<unsigned char>(bytes[data - 3])) << 16) |
                                  (static_cast<size_t>(static_cast<unsigned char>(bytes[data - 2])) << 8) |
                                  static_cast<size_t>(static_cast<unsigned char>(bytes[data - 1]));
        std::string scribbled = bytes;
        scribbled[data + 4 + dataLength / 2] = static_cast<char>(scribbled[data + 4 + dataLength / 2] ^ 0x5a);
        const struct {
            const char* how;
            std::string bytes;
        } damages[] = {
            {"cut short inside its pixels", bytes.substr(0, data + 4 + dataLength / 2)},
            {"a byte of its pixels scribbled over", scribbled},
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(kind.what) + ", " + damage.how);
            {
                std::FILE* file = std::fopen(path.c_str(), "wb");
                ASSERT_NE(file, nullptr);
                std::fwrite(damage.bytes.data(), 1, damage.bytes.size(), file);
                std::fclose(file);
            }
            for (const engine::Color4B& background :
                 {engine::Color4B(0, 0, 0, 255), engine::Color4B(255, 255, 255, 255)}) {
                auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
                ASSERT_NE(renderer, nullptr);
                int width = 0, height = 0;
                void* texture = renderer->loadTexture(path, width, height);
                renderer->beginFrame(background);
                if (texture != nullptr)
                    renderer->drawRect(texture, engine::AffineTransform::identity(),
                                       engine::Rect(0, 0, kWidth, kHeight), engine::Renderer::kFullTexture,
                                       engine::Color4B(255, 255, 255, 255));
                renderer->endFrame();
                std::vector<uint8_t> rgba;
                ASSERT_TRUE(renderer->readPixels(rgba, width, height));
                std::vector<uint8_t> plain;
                for (int i = 0; i < kWidth * kHeight; ++i)
                    plain.insert(plain.end(), {background.r, background.g, background.b, 255});
                EXPECT_TRUE(rgba == plain) << "a damaged picture drew pixels over " << int(background.r);
            }
        }
        std::remove(path.c_str());
    }
}

}  // namespace
