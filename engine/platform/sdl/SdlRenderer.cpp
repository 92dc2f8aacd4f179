// SDL_Renderer drawing: y-flipped batched geometry, textures from files and pixels, render targets,
// read-back and PNG output.
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// True when no pixel of the picture lets anything through.
bool everyPixelOpaque(const uint8_t* rgba, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            if (row[x * kBytesPerPixel + 3] != kOpaqueAlpha) return false;
        }
    }
    return true;
}

SDL_Texture* finishTexture(SDL_Texture* texture) {
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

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
    // Only a PNG is read whole; other files are left to their decoder.
    std::vector<unsigned char> file(signature, signature + sizeof signature);
    file.insert(file.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// Decodes a picture into RGBA pixels; none when it cannot be read.
SDL_Surface* decodeRgba(const std::string& path) {
    SDL_Surface* rgba = IMG_Load(path.c_str());
    if (rgba == nullptr) return nullptr;
    // Pictures with an alpha channel decode as RGBA already; only the others need converting.
    if (rgba->format->format != kPixelFormat) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, kPixelFormat, 0);
        SDL_FreeSurface(rgba);
        rgba = converted;
    }
    return rgba;
}

}  // namespace

// A picture known by its size; its pixels are decoded the first time it is drawn, so that runs which
// never draw it (most headless runs draw no frame at all) never pay for decoding it.
struct SdlRenderer::Picture {
    std::string path;
    SDL_Texture* texture = nullptr;
    bool decoded = false;
};

struct SdlRenderer::Batch {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every quad covers what is below it: no blending needed
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, int width, int height) {
    // The window draws with the same software renderer as the off-screen pictures: what it shows is
    // what a headless shot holds, pixel for pixel, and it opens without loading a GL driver (on a machine
    // without a graphics card that driver is itself software, and slow to start).
    // The finished frame goes to the window through the display's shared memory; unless told otherwise
    // SDL would first open a GL context only to read the driver's vendor.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) return nullptr;
    SDL_RenderSetLogicalSize(renderer, width, height);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window, width, height));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (surface == nullptr) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr, width, height));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, int width,
                         int height)
    : renderer_(renderer),
      surface_(surface),
      window_(window),
      width_(width),
      height_(height),
      batch_(std::make_unique<Batch>()),
      targetHeight_(height) {
    // Untextured quads (colour layers, rectangles) blend with what is below them, like pictures do.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

Size SdlRenderer::getOutputSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void* SdlRenderer::loadTexture(const std::string& fullPath, int& width, int& height) {
    switch (checkPng(fullPath, width, height)) {
        case PngCheck::Damaged:
            return nullptr;
        case PngCheck::Sound: {
            auto picture = std::make_unique<Picture>();
            picture->path = fullPath;
            void* handle = picture.get();
            pictures_.emplace(handle, std::move(picture));
            return handle;
        }
        case PngCheck::NotPng:
            break;
    }
    // Other formats are decoded at once: their size is only known from their pixels.
    SDL_Surface* rgba = decodeRgba(fullPath);
    if (rgba == nullptr) return nullptr;
    SDL_Texture* texture = textureFrom(rgba);
    if (texture != nullptr) {
        width = rgba->w;
        height = rgba->h;
    }
    SDL_FreeSurface(rgba);
    return texture;
}

SDL_Texture* SdlRenderer::textureFrom(SDL_Surface* rgba) {
    SDL_Texture* texture = finishTexture(SDL_CreateTextureFromSurface(renderer_, rgba));
    if (texture != nullptr &&
        everyPixelOpaque(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch))
        opaqueTextures_.insert(texture);
    return texture;
}

SDL_Texture* SdlRenderer::textureOf(void* handle) {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return static_cast<SDL_Texture*>(handle);
    Picture& picture = *found->second;
    if (!picture.decoded) {
        picture.decoded = true;
        if (SDL_Surface* rgba = decodeRgba(picture.path)) {
            picture.texture = textureFrom(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    return picture.texture;
}

void* SdlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* texture =
        finishTexture(SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height));
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, width * kBytesPerPixel);
    if (everyPixelOpaque(rgba, width, height, width * kBytesPerPixel)) opaqueTextures_.insert(texture);
    return texture;
}

void SdlRenderer::destroyTexture(void* texture) {
    if (texture == nullptr) return;
    auto* sdlTexture = static_cast<SDL_Texture*>(texture);
    if (auto picture = pictures_.find(texture); picture != pictures_.end()) {
        sdlTexture = picture->second->texture;
        pictures_.erase(picture);
        if (sdlTexture == nullptr) return;
    }
    if (batch_->texture == sdlTexture) flush();
    opaqueTextures_.erase(sdlTexture);
    SDL_DestroyTexture(sdlTexture);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    batch_->vertices.clear();
    batch_->indices.clear();
    if (target_ == nullptr) drawCalls_ = 0;
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawQuad(void* texture, const Vertex quad[4]) {
    SDL_Texture* sdlTexture = textureOf(texture);
    // A picture whose pixels turned out unreadable shows nothing (rather than a coloured quad).
    if (texture != nullptr && sdlTexture == nullptr) return;
    // An opaque picture drawn at full opacity (a background) is copied rather than blended.
    const bool opaque = opaqueTextures_.count(sdlTexture) > 0 && quad[0].a == kOpaqueAlpha &&
                        quad[1].a == kOpaqueAlpha && quad[2].a == kOpaqueAlpha && quad[3].a == kOpaqueAlpha;
    if (sdlTexture != batch_->texture || opaque != batch_->opaque) {
        flush();
        batch_->texture = sdlTexture;
        batch_->opaque = opaque;
    }
    const int base = static_cast<int>(batch_->vertices.size());
    const float flipHeight = static_cast<float>(targetHeight_);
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

void SdlRenderer::flush() {
    if (batch_->vertices.empty()) return;
    // SDL takes the blend mode with the drawing it queues, so the picture blends again afterwards.
    if (batch_->opaque) SDL_SetTextureBlendMode(batch_->texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, batch_->texture, batch_->vertices.data(),
                       static_cast<int>(batch_->vertices.size()), batch_->indices.data(),
                       static_cast<int>(batch_->indices.size()));
    if (batch_->opaque) SDL_SetTextureBlendMode(batch_->texture, SDL_BLENDMODE_BLEND);
    ++drawCalls_;
    batch_->vertices.clear();
    batch_->indices.clear();
}

void SdlRenderer::endFrame() {
    flush();
    lastFrameDrawCalls_ = drawCalls_;
    // SDL queues drawing; the frame is finished once the queue has run.
    SDL_RenderFlush(renderer_);
    if (window_ == nullptr) return;
    if (keepLastFrame_) readOutput(lastFrame_, lastFrameWidth_, lastFrameHeight_);
    SDL_RenderPresent(renderer_);
}

void* SdlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return finishTexture(SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
}

void SdlRenderer::setRenderTarget(void* target) {
    flush();
    target_ = static_cast<SDL_Texture*>(target);
    targetHeight_ = height_;
    if (target_ != nullptr) SDL_QueryTexture(target_, nullptr, nullptr, nullptr, &targetHeight_);
    SDL_SetRenderTarget(renderer_, target_);
}

bool SdlRenderer::readOutput(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    SDL_Texture* target = target_;
    if (target != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    width = static_cast<int>(std::lround(width_ * scaleX));
    height = static_cast<int>(std::lround(height_ * scaleY));
    rgba.assign(static_cast<size_t>(width) * height * kBytesPerPixel, 0);
    const bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, rgba.data(), width * kBytesPerPixel) == 0;
    if (target != nullptr) SDL_SetRenderTarget(renderer_, target);
    // A screen has no alpha: what is left of a transparent clear shows as black, in a window or not.
    for (size_t i = 3; i < rgba.size(); i += kBytesPerPixel) rgba[i] = 255;
    return ok;
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (window_ == nullptr) return readOutput(rgba, width, height);
    if (lastFrame_.empty()) return false;
    rgba = lastFrame_;
    width = lastFrameWidth_;
    height = lastFrameHeight_;
    return true;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    return readPixels(rgba, width, height) && writePng(path, rgba, width, height);
}

}  // namespace engine
