// Picture sizes from PNG headers, and handles that stand for nothing.
#include "engine/platform/null/NullRenderer.h"

#include <array>
#include <fstream>

namespace engine {

namespace {

// A PNG starts with an 8-byte signature and the IHDR chunk: length, type, then width and height as
// big-endian 32-bit numbers.
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kPngWidthOffsetBytes = 16;
constexpr size_t kPngHeaderBytes = 24;

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

Size NullRenderer::getOutputSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void* NullRenderer::loadTexture(const std::string& fullPath, int& width, int& height) {
    std::ifstream file(fullPath, std::ios::binary);
    std::array<unsigned char, kPngHeaderBytes> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return nullptr;
    for (size_t i = 0; i < kPngSignature.size(); ++i) {
        if (header[i] != kPngSignature[i]) return nullptr;
    }
    const uint32_t pngWidth = bigEndian32(&header[kPngWidthOffsetBytes]);
    const uint32_t pngHeight = bigEndian32(&header[kPngWidthOffsetBytes + 4]);
    // libpng refuses pictures with a side larger than this, so the window's renderer does, and so does
    // the null renderer.
    constexpr uint32_t kLargestSidePixels = 1000000;
    if (pngWidth == 0 || pngHeight == 0 || pngWidth > kLargestSidePixels || pngHeight > kLargestSidePixels)
        return nullptr;
    width = static_cast<int>(pngWidth);
    height = static_cast<int>(pngHeight);
    return newHandle();
}

void* NullRenderer::createTexture(const uint8_t*, int width, int height) {
    return width > 0 && height > 0 ? newHandle() : nullptr;
}

void* NullRenderer::createRenderTarget(int width, int height) {
    return width > 0 && height > 0 ? newHandle() : nullptr;
}

void* NullRenderer::newHandle() { return reinterpret_cast<void*>(++lastHandle_); }

}  // namespace engine
