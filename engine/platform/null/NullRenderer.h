// A renderer that draws nothing: pictures keep the size their PNG header gives, so layouts that read
// sprite sizes agree with the real renderers, but no pixel is decoded or drawn.
#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : width_(width), height_(height) {}

    Size getOutputSize() const override;
    // None for a missing file or one that does not start like a PNG.
    void* loadTexture(const std::string& fullPath, int& width, int& height) override;
    void* createTexture(const uint8_t* rgba, int width, int height) override;
    void destroyTexture(void*) override {}
    void beginFrame(const Color4B&) override {}
    void drawQuad(void*, const Vertex[4]) override {}
    void endFrame() override {}
    void* createRenderTarget(int width, int height) override;
    void setRenderTarget(void*) override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    bool savePng(const std::string&) override { return false; }
    unsigned getLastFrameDrawCalls() const override { return 0; }

private:
    // A distinct handle per texture; it stands for nothing and is never read through.
    void* newHandle();

    int width_;
    int height_;
    uintptr_t lastHandle_ = 0;
};

}  // namespace engine
