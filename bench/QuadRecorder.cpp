// Recording of textures and quads on their way to the real renderer.
#include "QuadRecorder.h"

void* QuadRecorder::loadTexture(const std::string& fullPath, int& width, int& height) {
    void* texture = inner_.loadTexture(fullPath, width, height);
    // A null handle is returned but leaves no entry; a handle value reused after a destroy gets
    // the new source.
    if (texture != nullptr) sources_[texture] = Source{fullPath, {}, width, height};
    return texture;
}

void* QuadRecorder::createTexture(const uint8_t* rgba, int width, int height) {
    void* texture = inner_.createTexture(rgba, width, height);
    if (texture != nullptr) {
        // The pixels are copied, so the entry doesn't depend on the caller's buffer: 2 x 3 pixels
        // take 24 bytes.
        sources_[texture] = Source{
            "", std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4), width, height};
    }
    return texture;
}

void QuadRecorder::destroyTexture(void* texture) {
    // Quads already recorded keep this handle, but RawDraw will find no source for it and skip
    // them.
    sources_.erase(texture);
    inner_.destroyTexture(texture);
}

void QuadRecorder::beginFrame(const engine::Color4B& clearColor) {
    if (recording_) frames_.emplace_back();
    inner_.beginFrame(clearColor);
}

void QuadRecorder::drawQuad(void* texture, const engine::Vertex quad[4]) {
    // Before the first recorded beginFrame there is no list to append to, so the quad is only
    // forwarded.
    if (recording_ && !frames_.empty()) {
        Quad recorded{texture, {quad[0], quad[1], quad[2], quad[3]}};
        frames_.back().push_back(recorded);
    }
    inner_.drawQuad(texture, quad);
}
