// The recording renderer of the engine tests.
#include "RecordingRenderer.h"

#include <algorithm>

namespace enginetest {

// A handle is the address of an element in a vector that is never resized, so it stays valid and
// differs from all others. Handles are not given out again, and at() throws once 1024 are used up.
void* RecordingRenderer::newHandle() {
    ++texturesAlive;
    return &handles_.at(nextHandle_++);
}

std::vector<RecordingRenderer::Quad> RecordingRenderer::quadsInto(void* target) const {
    std::vector<Quad> result;
    for (const Quad& quad : quads) {
        if (quad.target == target) result.push_back(quad);
    }
    return result;
}

void* RecordingRenderer::loadTexture(const std::string& fullPath, int& width, int& height) {
    loadedPaths.push_back(fullPath);
    for (const std::string& bad : undecodable) {
        // A name matches as the end of the path, so a test need not know the folder. The path is
        // already logged by then, and width and height stay as the caller set them.
        if (fullPath.size() >= bad.size() &&
            fullPath.compare(fullPath.size() - bad.size(), bad.size(), bad) == 0) {
            return nullptr;
        }
    }
    width = pictureWidth;
    height = pictureHeight;
    return newHandle();
}

void* RecordingRenderer::createTexture(const uint8_t*, int width, int height) {
    return width > 0 && height > 0 ? newHandle() : nullptr;
}

void RecordingRenderer::destroyTexture(void* texture) {
    if (texture != nullptr) --texturesAlive;
}

void RecordingRenderer::beginFrame(const engine::Color4B&) {
    // Beginning a frame inside a render target must keep the quads recorded so far, so only the
    // window's frame empties the list.
    if (target_ == nullptr) {
        ++framesBegun;
        quads.clear();
    }
}

void RecordingRenderer::drawQuad(void* texture, const engine::Vertex quad[4]) {
    Quad recorded{texture, target_, {}};
    std::copy(quad, quad + 4, recorded.vertices);
    quads.push_back(recorded);
}

void* RecordingRenderer::createRenderTarget(int, int) {
    // A target counts among the living textures until destroyTexture gets its handle.
    ++renderTargetsCreated;
    return newHandle();
}

}  // namespace enginetest
