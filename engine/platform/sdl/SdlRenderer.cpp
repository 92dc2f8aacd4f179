// Software drawing into pixels of our own: upright rectangles by our row loops, the rest by SDL's software
// renderer on the same pixels; pictures from files and pixels, render targets, read-back and PNG output.
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/core/ErrorLines.h"
#include "engine/platform/sdl/PixelRows.h"
#include "engine/platform/sdl/SdlLoadedLibraries.h"

namespace engine {

namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;  // R, G, B, A bytes in memory
constexpr int kBytesPerPixel = 4;
constexpr int kVerticesPerQuad = 4;
constexpr int kIndicesPerQuad = 6;
// A quad (bottom-left, bottom-right, top-right, top-left) as two triangles sharing the diagonal from
// bottom-right to top-left. SDL's software renderer recognises an axis-aligned, one-coloured pair split
// this way and copies it as a rectangle, four times faster than filling the triangles and free of the
// triangle filler's wrong texels on pictures wider than the screen. Rotated quads stay triangles.
constexpr int kQuadIndices[kIndicesPerQuad] = {0, 1, 3, 1, 2, 3};

constexpr uint8_t kOpaqueAlpha = 255;
// A picture drawn this many times larger than the output (a zoom far past the screen) is scaled only
// where it shows, and not kept.
constexpr long long kLargestKeptScale = 4;
// A picture from a file holds its full-size pixels only while frames need them: drawn at their own size,
// or scaled to a size no kept copy has. Needed by one frame (a screen's first), they go at its end, and
// only the scaled copies stay; needed by frames in a row (a picture growing, a button pressed and let
// go), they stay until this many drawn frames have not needed them, so that an animation decodes its
// picture once, not once a frame. The file is decoded again when a new size is drawn later.
constexpr unsigned kFramesFullPixelsKept = 30;
// Pixels decoded ahead (from the moment a screen loads its pictures) wait this many drawn frames for the
// screen's first frame, or until a frame has drawn the picture from copies made ahead of it; a picture
// not drawn by then is decoded again when it is.
constexpr unsigned kFramesDecodedAheadKept = 30;

// Shots are written for speed: the fastest zlib level with every row filtered against the one above
// (lossless, a fifth larger than the library's default and four times faster to write).
constexpr int kPngCompressionLevel = 1;
constexpr int kPngRowFilter = PNG_FILTER_UP;

// libpng would print its own line for a failed write; the caller says what failed, once.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    bool ok = info != nullptr;
    // libpng reports its failures by jumping back here.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, kPngCompressionLevel);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngRowFilter);
        png_write_info(png, info);
        const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
        for (int row = 0; row < height; ++row) png_write_row(png, rgba.data() + row * rowBytes);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    ok = std::fclose(file) == 0 && ok;
    // No half-written shot is left behind; a device or other special file is left alone.
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return ok;
}

// What a PNG file holds as far as can be told without inflating its pixels.
enum class PngCheck { NotPng, Damaged, Sound };

uint32_t readBigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Walks the chunks of a PNG file: a readable header with a size libpng takes, every critical chunk whole
// and matching its checksum, image data, and the closing chunk. The same damage makes libpng refuse the
// file; a sound file gives its size without being decoded.
PngCheck checkPng(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    constexpr size_t kChunkFrameBytes = 12;  // length, type, checksum
    constexpr size_t kHeaderBytes = 13;
    constexpr uint32_t kLargestSide = 1000000;  // libpng's own limit on a picture's width and height
    std::ifstream in(path, std::ios::binary);
    unsigned char signature[sizeof kSignature];
    if (!in.read(reinterpret_cast<char*>(signature), sizeof signature) ||
        std::memcmp(signature, kSignature, sizeof kSignature) != 0)
        return PngCheck::NotPng;
    // Only a PNG is read whole (in one read of the size it has); other files are left to their decoder.
    std::vector<unsigned char> file(signature, signature + sizeof signature);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(static_cast<std::streamoff>(sizeof signature), std::ios::beg);
    if (size > static_cast<std::streamoff>(sizeof signature)) {
        file.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(file.data() + sizeof signature),
                static_cast<std::streamsize>(file.size() - sizeof signature));
        file.resize(sizeof signature + static_cast<size_t>(in.gcount()));
    }
    size_t at = sizeof kSignature;
    bool header = false, palette = false, data = false;
    unsigned colourType = 0;
    while (file.size() - at >= kChunkFrameBytes) {
        const uint32_t length = readBigEndian(&file[at]);
        if (length > file.size() - at - kChunkFrameBytes) return PngCheck::Damaged;
        const unsigned char* type = &file[at + 4];
        const unsigned char* body = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && crc32(crc32(0L, Z_NULL, 0), type, 4 + length) != readBigEndian(body + length))
            return PngCheck::Damaged;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            if (name != "IHDR" || length != kHeaderBytes) return PngCheck::Damaged;
            const uint32_t w = readBigEndian(body), h = readBigEndian(body + 4);
            const unsigned depth = body[8];
            colourType = body[9];
            const bool depthFits =
                colourType == 0 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                : colourType == 3
                    ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                    : (colourType == 2 || colourType == 4 || colourType == 6) && (depth == 8 || depth == 16);
            if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide || !depthFits || body[10] != 0 ||
                body[11] != 0 || body[12] > 1)
                return PngCheck::Damaged;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
        } else if (name == "PLTE") {
            palette = true;
        } else if (name == "IDAT") {
            data = true;
        } else if (name == "IEND") {
            return data && (colourType != 3 || palette) ? PngCheck::Sound : PngCheck::Damaged;
        }
        at += kChunkFrameBytes + length;
    }
    return PngCheck::Damaged;
}

// Decodes a PNG file into R, G, B, A bytes with libpng itself, as SDL_image would (no gamma applied):
// grey and palette pictures expanded, 16-bit channels cut to 8, a transparent colour made alpha, an
// opaque picture given alpha 255. False when the file cannot be read or decoded.
bool decodePng(const std::string& path, std::vector<uint32_t>& rgba, int& width, int& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    bool ok = info != nullptr;
    std::vector<png_bytep> rows;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info);
        const png_uint_32 h = png_get_image_height(png, info);
        const int colour = png_get_color_type(png, info);
        if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * kBytesPerPixel) png_longjmp(png, 1);
        rgba.resize(static_cast<size_t>(w) * h);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    } else {
        ok = false;
    }
    png_destroy_read_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}

// A PNG file's pixels, decoded when first drawn or, in a window, on a thread of its own from the moment
// the file is loaded, so that the pictures a new screen loads decode side by side while it is built.
struct DecodedPng {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool ok = false;
    bool opaque = false;
};

DecodedPng decodePngFile(const std::string& path) {
    DecodedPng decoded;
    decoded.ok = decodePng(path, decoded.pixels, decoded.width, decoded.height);
    if (decoded.ok)
        decoded.opaque =
            pixels::allOpaque(decoded.pixels.data(), decoded.width, decoded.height, decoded.width);
    return decoded;
}

// Where an upright rectangle lands, in whole pixels as SDL's software renderer takes one (corner and size
// cut to integers), and the part of its picture it shows.
struct RectPlace {
    int x = 0, y = 0, width = 0, height = 0;
    int sx0 = 0, sy0 = 0, partWidth = 0, partHeight = 0;
    bool mirrorX = false, mirrorY = false;
};

// Whether the quad is an upright rectangle with one colour (and, textured, an upright part of its
// picture): the quads our own row loops draw.
bool isUprightRect(const Vertex quad[4], bool textured) {
    const Vertex &bl = quad[0], &br = quad[1], &tr = quad[2], &tl = quad[3];
    if (bl.x != tl.x || br.x != tr.x || bl.y != br.y || tl.y != tr.y) return false;
    for (int i = 1; i < kVerticesPerQuad; ++i) {
        if (quad[i].r != bl.r || quad[i].g != bl.g || quad[i].b != bl.b || quad[i].a != bl.a) return false;
    }
    return !textured || (bl.u == tl.u && br.u == tr.u && bl.v == br.v && tl.v == tr.v);
}

// The rectangle's pixels on a canvas flipHeight high (y downwards there).
RectPlace placeRect(const Vertex quad[4], float flipHeight) {
    const Vertex &bl = quad[0], &br = quad[1], &tl = quad[3];
    const float left = std::min(bl.x, br.x), right = std::max(bl.x, br.x);
    const float top = flipHeight - std::max(bl.y, tl.y), bottom = flipHeight - std::min(bl.y, tl.y);
    RectPlace place;
    place.x = static_cast<int>(left);
    place.y = static_cast<int>(top);
    place.width = static_cast<int>(right - left);
    place.height = static_cast<int>(bottom - top);
    return place;
}

// The part of a picture of width x height the rectangle shows, in whole pixels; false when none.
bool placePart(const Vertex quad[4], int width, int height, RectPlace& place) {
    const Vertex &bl = quad[0], &br = quad[1], &tl = quad[3];
    const bool leftFirst = bl.x <= br.x;
    const bool upperFirst = tl.y >= bl.y;  // the top corners are above the bottom ones
    const float uLeft = leftFirst ? bl.u : br.u, uRight = leftFirst ? br.u : bl.u;
    const float vTop = upperFirst ? tl.v : bl.v, vBottom = upperFirst ? bl.v : tl.v;
    const auto texel = [](float at, int size) {
        return static_cast<int>(
            std::clamp(std::lround(at * static_cast<float>(size)), 0L, static_cast<long>(size)));
    };
    const int sx0 = texel(std::min(uLeft, uRight), width), sx1 = texel(std::max(uLeft, uRight), width);
    const int sy0 = texel(std::min(vTop, vBottom), height), sy1 = texel(std::max(vTop, vBottom), height);
    if (sx0 >= sx1 || sy0 >= sy1) return false;
    place.sx0 = sx0;
    place.sy0 = sy0;
    place.partWidth = sx1 - sx0;
    place.partHeight = sy1 - sy0;
    place.mirrorX = uLeft > uRight;
    place.mirrorY = vTop > vBottom;
    return true;
}

// A picture (or part of it) scaled, mirrored and tinted as drawn.
struct ScaledCopy {
    int left, top, width, height;  // the part of the picture
    int drawnWidth, drawnHeight;
    bool mirrorX, mirrorY;
    uint8_t tint[3];
    unsigned version;
    unsigned used;  // the frame that last drew it
    bool opaque;
    std::vector<uint32_t> pixels;

    bool sameAs(const ScaledCopy& other) const {
        return left == other.left && top == other.top && width == other.width && height == other.height &&
               drawnWidth == other.drawnWidth && drawnHeight == other.drawnHeight &&
               mirrorX == other.mirrorX && mirrorY == other.mirrorY && tint[0] == other.tint[0] &&
               tint[1] == other.tint[1] && tint[2] == other.tint[2] && version == other.version;
    }
};

// What a rectangle placed so, tinted so, keeps of a picture's pixels (data, pitch pixels a row): the
// copy is made whole, as drawn, whether drawn now or ahead on a thread of its own.
ScaledCopy scaledCopy(const uint32_t* data, int pitch, const RectPlace& place, const uint8_t tint[3],
                      unsigned version) {
    ScaledCopy made{place.sx0,
                    place.sy0,
                    place.partWidth,
                    place.partHeight,
                    place.width,
                    place.height,
                    place.mirrorX,
                    place.mirrorY,
                    {tint[0], tint[1], tint[2]},
                    version,
                    0,
                    false,
                    {}};
    const pixels::ScaleJob job{data + static_cast<size_t>(place.sy0) * pitch + place.sx0,
                               pitch,
                               place.partWidth,
                               place.partHeight,
                               place.width,
                               place.height,
                               place.mirrorX,
                               place.mirrorY,
                               {tint[0], tint[1], tint[2]},
                               0,
                               0,
                               place.width,
                               place.height};
    made.pixels.resize(static_cast<size_t>(place.width) * place.height);
    pixels::scale(job, made.pixels.data(), place.width);
    made.opaque = pixels::allOpaque(made.pixels.data(), place.width, place.height, place.width);
    return made;
}

// Decodes a picture of another format into RGBA pixels through SDL_image; none when it cannot be read.
SDL_Surface* decodeRgba(const std::string& path) {
    std::string why;
    if (sdlLibrary(why) == nullptr) return nullptr;
    SDL_Surface* rgba = loadPictureFile(path.c_str());
    if (rgba == nullptr) return nullptr;
    // Pictures with an alpha channel decode as RGBA already; only the others need converting.
    if (rgba->format->format != kPixelFormat) {
        SDL_Surface* converted = sdl().SDL_ConvertSurfaceFormat(rgba, kPixelFormat, 0);
        sdl().SDL_FreeSurface(rgba);
        rgba = converted;
    }
    return rgba;
}

}  // namespace

// Pixels to draw into, made when first drawn into, with SDL's software renderer put on them for the
// quads our own loops do not draw (SDL itself is only loaded then).
struct SdlRenderer::Canvas {
    std::vector<uint32_t> store;
    int w = 0;
    int h = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool sdlFailed = false;

    Canvas(int width, int height) : w(width), h(height) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        if (renderer != nullptr) sdl().SDL_DestroyRenderer(renderer);
        if (surface != nullptr) sdl().SDL_FreeSurface(surface);
    }
    uint32_t* pixels() {
        if (store.empty()) store.assign(static_cast<size_t>(w) * h, 0);
        return store.data();
    }
    int width() const { return w; }
    int height() const { return h; }
    int pitch() const { return w; }

    // SDL's software renderer drawing into these pixels; none when SDL cannot be loaded or make one.
    SDL_Renderer* sdlRenderer() {
        if (renderer != nullptr || sdlFailed) return renderer;
        std::string why;
        const SdlCalls* calls = sdlLibrary(why);
        if (calls != nullptr)
            surface = calls->SDL_CreateRGBSurfaceWithFormatFrom(pixels(), w, h, 32, w * kBytesPerPixel,
                                                                kPixelFormat);
        if (surface != nullptr) renderer = calls->SDL_CreateSoftwareRenderer(surface);
        if (renderer == nullptr) {
            sdlFailed = true;
            if (why.empty() && calls != nullptr) why = calls->SDL_GetError();
            writeErrorLine("glimmospecial: turned pictures are not drawn (" + why + ")");
            return nullptr;
        }
        // Untextured quads (colour layers, rectangles) blend with what is below them, like pictures do.
        calls->SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return renderer;
    }

    static std::unique_ptr<Canvas> make(int width, int height) {
        if (width <= 0 || height <= 0) return nullptr;
        return std::make_unique<Canvas>(width, height);
    }
};

// A picture: pixels decoded from a file the first time it is drawn (most headless runs draw no frame at
// all, and never pay for decoding), given as pixels, or a render target's canvas.
struct SdlRenderer::Picture {
    std::string path;
    bool decoded = true;
    // The file's pixels on their way, when decoded ahead; shared with the copies scaled ahead from them.
    std::shared_future<std::shared_ptr<DecodedPng>> decoding;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::unique_ptr<Canvas> canvas;  // a render target's pixels
    bool opaque = false;             // no pixel lets anything through
    unsigned version = 0;            // counts the changes of a render target's pixels
    // For pictures from files: the drawn frame that loaded it, the last that needed its full-size pixels
    // and how many frames in a row up to that one did, and the last that drew the pixels as they are.
    unsigned loadedAt = 0;
    unsigned fullUsed = 0;
    unsigned fullRun = 0;
    unsigned drawn = 0;
    unsigned drawnWhole = 0;
    // A render target cleared to a colour of alpha 0 and not drawn into since: every pixel lets
    // everything through, so drawing it (at any size, in any tint) leaves the pixels below as they are.
    bool clear = false;

    // The picture in SDL's renderer of a canvas, for the quads drawn by SDL.
    struct Known {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        unsigned version;
    };
    std::vector<Known> known;

    // The picture (or part of it) scaled, mirrored and tinted as drawn.
    using Scaled = ScaledCopy;
    std::vector<Scaled> copies;
    // Copies on their way from threads of their own (prepareQuad), taken in when the picture is next
    // drawn. Declared after the pixels they may read, so that they are waited for before those go.
    struct Preparing {
        Scaled key;  // without pixels
        std::future<Scaled> made;
    };
    std::vector<Preparing> preparing;

    const uint32_t* data() const { return canvas ? canvas->pixels() : pixels.data(); }
    int pitch() const { return canvas ? canvas->pitch() : width; }

    void setPixels(const uint8_t* rgba, int w, int h, int rowBytes) {
        width = w;
        height = h;
        pixels.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * w, rgba + static_cast<size_t>(y) * rowBytes,
                        static_cast<size_t>(w) * kBytesPerPixel);
        opaque = pixels::allOpaque(pixels.data(), w, h, w);
    }
};

struct SdlRenderer::Batch {
    Canvas* canvas = nullptr;
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every quad covers what is below it: no blending needed
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, int width, int height) {
    // The window shows the frame drawn in software off-screen: what it shows is what a headless shot
    // holds, pixel for pixel, and it opens without loading a GL driver (on a machine without a graphics
    // card that driver is itself software, and slow to start). The finished frame goes to the window
    // through the display's shared memory; unless told otherwise SDL would first open a GL context only
    // to read the driver's vendor.
    sdl().SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    std::unique_ptr<Canvas> frame = Canvas::make(width, height);
    if (!frame) return nullptr;
    SDL_Renderer* renderer = sdl().SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) renderer = sdl().SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return nullptr;
    // A zoomed window scales the frame; mouse positions arrive in frame pixels.
    sdl().SDL_RenderSetLogicalSize(renderer, width, height);
    SDL_Texture* shown =
        sdl().SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (shown == nullptr) {
        sdl().SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    sdl().SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
    sdl().SDL_SetTextureScaleMode(shown, SDL_ScaleModeLinear);
    sdl().SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    std::unique_ptr<SdlRenderer> made(new SdlRenderer(std::move(frame), renderer, shown, width, height));
    made->ahead_ = true;
    return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    std::unique_ptr<Canvas> frame = Canvas::make(width, height);
    if (!frame) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(frame), nullptr, nullptr, width, height));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreenDecodingAhead(int width, int height) {
    std::unique_ptr<SdlRenderer> made = createOffscreen(width, height);
    if (made) made->ahead_ = true;
    return made;
}

SdlRenderer::SdlRenderer(std::unique_ptr<Canvas> frame, SDL_Renderer* window, SDL_Texture* shown, int width,
                         int height)
    : frame_(std::move(frame)),
      window_(window),
      shown_(shown),
      width_(width),
      height_(height),
      batch_(std::make_unique<Batch>()) {}

SdlRenderer::~SdlRenderer() {
    for (auto& entry : pictures_) {
        for (const Picture::Known& known : entry.second->known) sdl().SDL_DestroyTexture(known.texture);
        entry.second->known.clear();
    }
    pictures_.clear();
    frame_.reset();
    if (window_ != nullptr) sdl().SDL_DestroyRenderer(window_);
}

Size SdlRenderer::getOutputSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

size_t SdlRenderer::scaledCopies() const {
    size_t count = 0;
    for (const Picture* picture : scaled_) count += picture->copies.size();
    return count;
}

SdlRenderer::PictureBytes SdlRenderer::pictureBytes() const {
    PictureBytes bytes;
    for (const auto& entry : pictures_) {
        const Picture& picture = *entry.second;
        if (picture.path.empty()) continue;
        const auto pixelBytes = [](size_t count) { return count * kBytesPerPixel; };
        bytes.held += pixelBytes(picture.pixels.size());
        if (picture.decoding.valid() &&
            picture.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            bytes.held += pixelBytes(picture.decoding.get()->pixels.size());
        for (const Picture::Scaled& copy : picture.copies) {
            bytes.held += pixelBytes(copy.pixels.size());
            if (copy.used == frameNumber_) bytes.drawn += pixelBytes(copy.pixels.size());
        }
        if (picture.drawnWhole == frameNumber_)
            bytes.drawn += pixelBytes(static_cast<size_t>(picture.width) * picture.height);
    }
    return bytes;
}

void* SdlRenderer::loadTexture(const std::string& fullPath, int& width, int& height) {
    auto picture = std::make_unique<Picture>();
    switch (checkPng(fullPath, width, height)) {
        case PngCheck::Damaged:
            return nullptr;
        case PngCheck::Sound:
            picture->path = fullPath;
            picture->decoded = false;
            picture->loadedAt = frameNumber_;
            picture->width = width;
            picture->height = height;
            if (ahead_) {
                try {
                    picture->decoding = std::async(std::launch::async, [fullPath] {
                                            return std::make_shared<DecodedPng>(decodePngFile(fullPath));
                                        }).share();
                } catch (const std::system_error&) {
                    // No thread to spare: the picture decodes when first drawn.
                }
            }
            break;
        case PngCheck::NotPng: {
            // Other formats are decoded at once: their size is only known from their pixels.
            SDL_Surface* rgba = decodeRgba(fullPath);
            if (rgba == nullptr) return nullptr;
            picture->setPixels(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
            width = rgba->w;
            height = rgba->h;
            sdl().SDL_FreeSurface(rgba);
            break;
        }
    }
    void* handle = picture.get();
    pictures_.emplace(handle, std::move(picture));
    return handle;
}

SdlRenderer::Picture* SdlRenderer::pictureOf(void* handle) {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return nullptr;
    Picture& picture = *found->second;
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    return &picture;
}

bool SdlRenderer::fullPixels(Picture& picture) {
    if (picture.fullUsed != frameNumber_) {
        picture.fullRun =
            picture.fullRun > 0 && picture.fullUsed + 1 == frameNumber_ ? picture.fullRun + 1 : 1;
        picture.fullUsed = frameNumber_;
    }
    if (!picture.decoded) {
        picture.decoded = true;
        std::shared_ptr<DecodedPng> decoded = picture.decoding.valid()
                                                  ? picture.decoding.get()
                                                  : std::make_shared<DecodedPng>(decodePngFile(picture.path));
        picture.decoding = {};
        // The copies scaled ahead read the decoded pixels: they are done before the pixels move.
        takePrepared(picture);
        // A file that changed size since it was first read is drawn at the size the scene was told.
        if (decoded->ok && decoded->width == picture.width && decoded->height == picture.height) {
            picture.pixels = std::move(decoded->pixels);
            picture.opaque = decoded->opaque;
        } else {
            picture.width = picture.height = 0;
        }
    }
    return picture.width > 0 && picture.height > 0;
}

void SdlRenderer::letGoOfFullPixels() {
    for (auto& entry : pictures_) {
        Picture& picture = *entry.second;
        // Only pictures from files can be decoded again; copies on their way may still read the pixels.
        if (picture.path.empty() || !picture.preparing.empty()) continue;
        if (picture.decoded) {
            if (picture.pixels.empty()) continue;
            // Pixels drawn as they are are what the frame shows: they stay while it shows them.
            const bool oneFrame = picture.fullUsed == frameNumber_ && picture.fullRun == 1 &&
                                  picture.drawnWhole != frameNumber_;
            if (!oneFrame && frameNumber_ - picture.fullUsed < kFramesFullPixelsKept) continue;
            std::vector<uint32_t>().swap(picture.pixels);
            for (const Picture::Known& known : picture.known) sdl().SDL_DestroyTexture(known.texture);
            picture.known.clear();
            picture.decoded = false;
        } else if (picture.decoding.valid() &&
                   (picture.drawn == frameNumber_ ||
                    frameNumber_ - picture.loadedAt >= kFramesDecodedAheadKept) &&
                   picture.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // Decoded ahead and never needed whole (its copies were made ahead, or it was not drawn).
            picture.decoding = {};
        }
    }
}

void* SdlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto picture = std::make_unique<Picture>();
    picture->setPixels(rgba, width, height, width * kBytesPerPixel);
    void* handle = picture.get();
    pictures_.emplace(handle, std::move(picture));
    return handle;
}

void SdlRenderer::destroyTexture(void* texture) {
    auto found = pictures_.find(texture);
    if (found == pictures_.end()) return;
    Picture* picture = found->second.get();
    flush();
    if (target_ == picture) setRenderTarget(nullptr);
    for (const Picture::Known& known : picture->known) sdl().SDL_DestroyTexture(known.texture);
    picture->known.clear();
    if (picture->canvas) forgetCanvas(*picture->canvas);
    scaled_.erase(picture);
    pictures_.erase(found);
}

void SdlRenderer::forgetCanvas(const Canvas& canvas) {
    // SDL destroys a renderer's textures with it.
    for (auto& entry : pictures_) {
        auto& known = entry.second->known;
        known.erase(std::remove_if(known.begin(), known.end(),
                                   [&](const Picture::Known& k) { return k.renderer == canvas.renderer; }),
                    known.end());
    }
}

SDL_Texture* SdlRenderer::sdlTextureOf(Picture& picture, Canvas& canvas) {
    for (Picture::Known& known : picture.known) {
        if (known.renderer != canvas.renderer) continue;
        if (known.version != picture.version) {
            sdl().SDL_UpdateTexture(known.texture, nullptr, picture.data(), picture.pitch() * kBytesPerPixel);
            known.version = picture.version;
        }
        return known.texture;
    }
    SDL_Renderer* renderer = canvas.sdlRenderer();
    if (renderer == nullptr) return nullptr;
    SDL_Texture* texture = sdl().SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC,
                                                   picture.width, picture.height);
    if (texture == nullptr) return nullptr;
    sdl().SDL_UpdateTexture(texture, nullptr, picture.data(), picture.pitch() * kBytesPerPixel);
    sdl().SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sdl().SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    picture.known.push_back({renderer, texture, picture.version});
    return texture;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    flush();
    if (target_ == nullptr) {
        drawCalls_ = 0;
        ++frameNumber_;
    } else {
        ++target_->version;
        target_->clear = clearColor.a == 0;
    }
    Canvas& into = canvas();
    const uint32_t colour = pixels::pack(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    for (int y = 0; y < into.height(); ++y)
        std::fill_n(into.pixels() + static_cast<size_t>(y) * into.pitch(), into.width(), colour);
}

void SdlRenderer::drawQuad(void* texture, const Vertex quad[4]) {
    if (target_ != nullptr) target_->clear = false;
    Picture* picture = nullptr;
    if (texture != nullptr) {
        picture = pictureOf(texture);
        // A picture whose pixels turned out unreadable shows nothing (rather than a coloured quad).
        if (picture == nullptr) return;
        picture->drawn = frameNumber_;
    }
    if (drawRectangle(picture, quad)) return;
    // SDL draws from the picture's own pixels.
    if (picture != nullptr && !fullPixels(*picture)) return;
    if (picture != nullptr) picture->drawnWhole = frameNumber_;
    Canvas& into = canvas();
    // The rest is SDL's to draw; without SDL it is left out.
    if (into.sdlRenderer() == nullptr) return;
    SDL_Texture* sdlTexture = picture != nullptr ? sdlTextureOf(*picture, into) : nullptr;
    if (picture != nullptr && sdlTexture == nullptr) return;
    // An opaque picture drawn at full opacity (a background) is copied rather than blended.
    const bool opaque = picture != nullptr && picture->opaque && quad[0].a == kOpaqueAlpha &&
                        quad[1].a == kOpaqueAlpha && quad[2].a == kOpaqueAlpha && quad[3].a == kOpaqueAlpha;
    if (&into != batch_->canvas || sdlTexture != batch_->texture || opaque != batch_->opaque) {
        flush();
        batch_->canvas = &into;
        batch_->texture = sdlTexture;
        batch_->opaque = opaque;
    }
    const int base = static_cast<int>(batch_->vertices.size());
    const float flipHeight = static_cast<float>(into.height());
    for (int i = 0; i < kVerticesPerQuad; ++i) {
        const Vertex& v = quad[i];
        SDL_Vertex out;
        out.position = {v.x, flipHeight - v.y};
        out.color = {v.r, v.g, v.b, v.a};
        out.tex_coord = {v.u, v.v};
        batch_->vertices.push_back(out);
    }
    for (int index : kQuadIndices) batch_->indices.push_back(base + index);
}

bool SdlRenderer::drawRectangle(Picture* picture, const Vertex quad[4]) {
    const Vertex& bl = quad[0];
    if (!isUprightRect(quad, picture != nullptr)) return false;
    // From here on the rectangle is ours, whatever it shows.
    if (bl.a == 0) return true;
    Canvas& into = canvas();
    RectPlace place = placeRect(quad, static_cast<float>(into.height()));
    const int x = place.x, y = place.y, width = place.width, height = place.height;
    if (width <= 0 || height <= 0) return true;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, into.width()));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, into.height()));
    if (x0 >= x1 || y0 >= y1) return true;
    flush();
    ++drawCalls_;
    const int columns = x1 - x0;
    uint32_t* out = into.pixels() + static_cast<size_t>(y0) * into.pitch() + x0;
    const int outPitch = into.pitch();

    if (picture == nullptr) {
        const uint32_t colour = pixels::pack(bl.r, bl.g, bl.b, bl.a);
        for (int row = y0; row < y1; ++row, out += outPitch) {
            if (bl.a == kOpaqueAlpha)
                std::fill_n(out, columns, colour);
            else
                pixels::blendColourRow(out, columns, colour);
        }
        return true;
    }

    // Blending pixels of alpha 0 leaves the frame's exactly as they are.
    if (picture->clear) return true;

    // The part of the picture shown, in whole pixels.
    if (!placePart(quad, picture->width, picture->height, place)) return true;
    const int sx0 = place.sx0, sy0 = place.sy0;
    const bool mirrorX = place.mirrorX, mirrorY = place.mirrorY;
    const int partWidth = place.partWidth, partHeight = place.partHeight;
    const uint8_t modulation[4] = {bl.r, bl.g, bl.b, bl.a};

    // Rows of pixels to put over the frame's, with the modulation left to apply, copied when they cover.
    const auto put = [&](const uint32_t* from, int fromPitch, bool opaque, const uint8_t* mod) {
        const bool cover = opaque && (mod[0] & mod[1] & mod[2] & mod[3]) == kOpaqueAlpha;
        for (int row = y0; row < y1; ++row, out += outPitch, from += fromPitch) {
            if (cover)
                std::memcpy(out, from, static_cast<size_t>(columns) * kBytesPerPixel);
            else
                pixels::blendRow(out, from, columns, mod);
        }
    };

    if (partWidth == width && partHeight == height && !mirrorX && !mirrorY) {
        if (!fullPixels(*picture)) return true;
        picture->drawnWhole = frameNumber_;
        const uint32_t* from =
            picture->data() + static_cast<size_t>(sy0 + (y0 - y)) * picture->pitch() + sx0 + (x0 - x);
        put(from, picture->pitch(), picture->opaque, modulation);
        return true;
    }

    // Drawn at another size: scaled, mirrored and tinted once, kept while it is drawn so.
    const uint8_t fade[4] = {kOpaqueAlpha, kOpaqueAlpha, kOpaqueAlpha, bl.a};
    const long long area = static_cast<long long>(width) * height;
    if (area > kLargestKeptScale * into.width() * into.height()) {
        if (!fullPixels(*picture)) return true;
        pixels::ScaleJob job{picture->data() + static_cast<size_t>(sy0) * picture->pitch() + sx0,
                             picture->pitch(),
                             partWidth,
                             partHeight,
                             width,
                             height,
                             mirrorX,
                             mirrorY,
                             {bl.r, bl.g, bl.b},
                             x0 - x,
                             y0 - y,
                             columns,
                             y1 - y0};
        std::vector<uint32_t> part(static_cast<size_t>(job.columns) * job.rows);
        pixels::scale(job, part.data(), job.columns);
        put(part.data(), job.columns, false, fade);
        return true;
    }
    if (!picture->preparing.empty()) takePrepared(*picture);
    Picture::Scaled* copy = nullptr;
    for (Picture::Scaled& c : picture->copies) {
        if (c.left == sx0 && c.top == sy0 && c.width == partWidth && c.height == partHeight &&
            c.drawnWidth == width && c.drawnHeight == height && c.mirrorX == mirrorX &&
            c.mirrorY == mirrorY && c.tint[0] == bl.r && c.tint[1] == bl.g && c.tint[2] == bl.b &&
            c.version == picture->version) {
            copy = &c;
            break;
        }
    }
    if (copy == nullptr) {
        if (!fullPixels(*picture)) return true;
        const uint8_t tint[3] = {bl.r, bl.g, bl.b};
        picture->copies.push_back(
            scaledCopy(picture->data(), picture->pitch(), place, tint, picture->version));
        copy = &picture->copies.back();
        scaled_.insert(picture);
    }
    copy->used = frameNumber_;
    put(copy->pixels.data() + static_cast<size_t>(y0 - y) * width + (x0 - x), width, copy->opaque, fade);
    return true;
}

bool SdlRenderer::preparesAhead() const { return ahead_; }

void SdlRenderer::prepareQuad(void* texture, const Vertex quad[4]) {
    // Off-screen (headless) nothing is decoded before it is drawn, and nothing is made ahead either.
    if (!ahead_ || texture == nullptr) return;
    auto found = pictures_.find(texture);
    if (found == pictures_.end()) return;
    Picture& picture = *found->second;
    // Only pictures from files, whose pixels never change, and only those decoded or decoding already.
    if (picture.path.empty() || picture.width <= 0 || picture.height <= 0) return;
    if (!picture.decoded && !picture.decoding.valid()) return;
    if (!isUprightRect(quad, true) || quad[0].a == 0) return;
    // The copy drawRectangle would make of this quad on the frame: none when it is drawn as it is, out of
    // sight, or far larger than the frame.
    RectPlace place = placeRect(quad, static_cast<float>(frame_->height()));
    if (place.width <= 0 || place.height <= 0) return;
    if (place.x >= frame_->width() || place.y >= frame_->height() ||
        static_cast<long long>(place.x) + place.width <= 0 ||
        static_cast<long long>(place.y) + place.height <= 0)
        return;
    if (!placePart(quad, picture.width, picture.height, place)) return;
    if (place.partWidth == place.width && place.partHeight == place.height && !place.mirrorX &&
        !place.mirrorY)
        return;
    const long long area = static_cast<long long>(place.width) * place.height;
    if (area > kLargestKeptScale * frame_->width() * frame_->height()) return;
    const uint8_t tint[3] = {quad[0].r, quad[0].g, quad[0].b};
    const Picture::Scaled key{place.sx0,
                              place.sy0,
                              place.partWidth,
                              place.partHeight,
                              place.width,
                              place.height,
                              place.mirrorX,
                              place.mirrorY,
                              {tint[0], tint[1], tint[2]},
                              picture.version,
                              0,
                              false,
                              {}};
    for (const Picture::Scaled& copy : picture.copies) {
        if (copy.sameAs(key)) return;
    }
    for (const Picture::Preparing& on : picture.preparing) {
        if (on.key.sameAs(key)) return;
    }
    std::future<Picture::Scaled> made;
    try {
        if (picture.decoded) {
            // The pixels stay put while the picture lives, and the picture waits for this copy before it
            // goes.
            const uint32_t* data = picture.data();
            const int pitch = picture.pitch();
            const unsigned version = picture.version;
            made = std::async(std::launch::async, [data, pitch, place, tint, version] {
                return scaledCopy(data, pitch, place, tint, version);
            });
        } else {
            std::shared_future<std::shared_ptr<DecodedPng>> decoding = picture.decoding;
            const int width = picture.width, height = picture.height;
            const unsigned version = picture.version;
            made = std::async(std::launch::async, [decoding, width, height, place, tint, version, key] {
                const std::shared_ptr<DecodedPng>& decoded = decoding.get();
                // A picture that turns out unreadable, or of another size, is not drawn: no copy.
                if (!decoded->ok || decoded->width != width || decoded->height != height) return key;
                return scaledCopy(decoded->pixels.data(), width, place, tint, version);
            });
        }
    } catch (const std::system_error&) {
        return;  // no thread to spare: the copy is made when drawn
    }
    picture.preparing.push_back({key, std::move(made)});
}

void SdlRenderer::takePrepared(Picture& picture) {
    for (Picture::Preparing& on : picture.preparing) {
        Picture::Scaled copy = on.made.get();
        if (copy.pixels.empty()) continue;
        // Not drawn yet: a copy this frame does not draw is dropped at its end, as a copy of a size that
        // no longer holds is.
        copy.used = frameNumber_ - 1;
        picture.copies.push_back(std::move(copy));
        scaled_.insert(&picture);
    }
    picture.preparing.clear();
}

void SdlRenderer::flush() {
    if (batch_->vertices.empty()) return;
    // SDL takes the blend mode with the drawing it queues, so the picture blends again afterwards.
    if (batch_->opaque) sdl().SDL_SetTextureBlendMode(batch_->texture, SDL_BLENDMODE_NONE);
    sdl().SDL_RenderGeometry(batch_->canvas->renderer, batch_->texture, batch_->vertices.data(),
                             static_cast<int>(batch_->vertices.size()), batch_->indices.data(),
                             static_cast<int>(batch_->indices.size()));
    // SDL queues drawing; our own rows go into the same pixels, so the queue runs now.
    sdl().SDL_RenderFlush(batch_->canvas->renderer);
    if (batch_->opaque) sdl().SDL_SetTextureBlendMode(batch_->texture, SDL_BLENDMODE_BLEND);
    ++drawCalls_;
    batch_->vertices.clear();
    batch_->indices.clear();
}

void SdlRenderer::endFrame() {
    flush();
    if (target_ != nullptr) return;
    lastFrameDrawCalls_ = drawCalls_;
    // Scaled copies this frame did not draw are dropped: their size no longer holds.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        auto& copies = (*it)->copies;
        copies.erase(std::remove_if(copies.begin(), copies.end(),
                                    [&](const Picture::Scaled& c) { return c.used != frameNumber_; }),
                     copies.end());
        it = copies.empty() ? scaled_.erase(it) : std::next(it);
    }
    if (window_ != nullptr) {
        sdl().SDL_UpdateTexture(shown_, nullptr, frame_->pixels(), frame_->pitch() * kBytesPerPixel);
        sdl().SDL_RenderClear(window_);
        sdl().SDL_RenderCopy(window_, shown_, nullptr, nullptr);
        sdl().SDL_RenderPresent(window_);
    }
    // Once the frame is on show.
    letGoOfFullPixels();
}

void* SdlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto picture = std::make_unique<Picture>();
    picture->canvas = Canvas::make(width, height);
    if (!picture->canvas) return nullptr;
    picture->width = width;
    picture->height = height;
    void* handle = picture.get();
    pictures_.emplace(handle, std::move(picture));
    return handle;
}

void SdlRenderer::setRenderTarget(void* target) {
    flush();
    auto found = pictures_.find(target);
    target_ = found != pictures_.end() && found->second->canvas ? found->second.get() : nullptr;
    targetCanvas_ = target_ != nullptr ? target_->canvas.get() : nullptr;
    // Whatever is drawn into the target from now on changes it.
    if (target_ != nullptr) ++target_->version;
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    width = frame_->width();
    height = frame_->height();
    rgba.resize(static_cast<size_t>(width) * height * kBytesPerPixel);
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * kBytesPerPixel,
                    frame_->pixels() + static_cast<size_t>(y) * frame_->pitch(),
                    static_cast<size_t>(width) * kBytesPerPixel);
    }
    // A screen has no alpha: what is left of a transparent clear shows as black, in a window or not.
    for (size_t i = 3; i < rgba.size(); i += kBytesPerPixel) rgba[i] = 255;
    return true;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    return readPixels(rgba, width, height) && writePng(path, rgba, width, height);
}

}  // namespace engine
