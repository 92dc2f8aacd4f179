// A renderer for tests: remembers every quad, texture and render-target switch instead of drawing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace enginetest {

class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        void* texture;
        void* target;  // the render target it went to, none for the window
        engine::Vertex vertices[4];
    };

    // Every picture the renderer loads has this size; files named here fail to load.
    int pictureWidth = 64;
    int pictureHeight = 32;
    std::vector<std::string> undecodable;
    // The pixels per unit it says it shows the output at.
    engine::Size pixelScale{1, 1};

    std::vector<Quad> quads;
    std::vector<std::string> loadedPaths;
    int texturesAlive = 0;
    int framesBegun = 0;
    int renderTargetsCreated = 0;

    // The quads drawn into the given target (none: the window).
    std::vector<Quad> quadsInto(void* target) const;
    void clearQuads() { quads.clear(); }

    engine::Size getOutputSize() const override { return {480, 800}; }
    engine::Size getPixelScale() const override { return pixelScale; }
    void* loadTexture(const std::string& fullPath, int& width, int& height) override;
    void* createTexture(const uint8_t* rgba, int width, int height) override;
    void destroyTexture(void* texture) override;
    void beginFrame(const engine::Color4B& clearColor) override;
    void drawQuad(void* texture, const engine::Vertex quad[4]) override;
    void endFrame() override {}
    void* createRenderTarget(int width, int height) override;
    void setRenderTarget(void* target) override { target_ = target; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    bool savePng(const std::string&) override { return false; }
    unsigned getLastFrameDrawCalls() const override { return static_cast<unsigned>(quads.size()); }

private:
    void* newHandle();
    std::vector<int> handles_ = std::vector<int>(1024);
    size_t nextHandle_ = 0;
    void* target_ = nullptr;
};

}  // namespace enginetest
