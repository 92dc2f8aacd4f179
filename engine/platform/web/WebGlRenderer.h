// Draws the engine's quads with WebGL into the page's canvas, batching consecutive quads of one texture
// into one draw call, with the same blending as the desktop renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class WebGlRenderer : public Renderer {
public:
    // Draws the game's width x height device pixels scaled onto the whole drawing buffer of the canvas
    // named by selector (e.g. "#canvas"). None when the browser gives no WebGL context.
    static std::unique_ptr<WebGlRenderer> create(const std::string& selector, int width, int height);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    Size getOutputSize() const override;
    // The canvas's drawing buffer over the game's size (the device's pixels per unit), or a render
    // target's pixels per unit while drawing into it.
    Size getPixelScale() const override;
    void* loadTexture(const std::string& fullPath, int& width, int& height) override;
    void* createTexture(const uint8_t* rgba, int width, int height) override;
    void destroyTexture(void* texture) override;
    void beginFrame(const Color4B& clearColor) override;
    void drawQuad(void* texture, const Vertex quad[4]) override;
    void endFrame() override;
    void* createRenderTarget(int width, int height) override;
    void setRenderTarget(void* target) override;
    // Reads the drawing buffer, so it gives the frame only until the browser shows it: call it in the
    // same task as the drawing.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool savePng(const std::string& path) override;
    unsigned getLastFrameDrawCalls() const override { return lastFrameDrawCalls_; }
    // Goes up after each frame that drew the screen's outermost pixels differently from the frame before
    // (other quads there, or other pictures, colours or clear colour): the page reads the edges back only
    // then.
    unsigned edgeChanges() const { return edgeChanges_; }
    // A frame of the screen is drawn only when it differs from the last one drawn (its quads, their
    // pictures, colours and blending, the clear colour, the buffer's size): an unchanged one issues no GL
    // call, and the canvas keeps showing the last picture. The next frame is drawn whatever it holds, as
    // after the page resized the canvas.
    void redrawNextFrame() { drawNextFrame_ = true; }
    // The frames of the screen drawn so far, and those left undrawn because nothing had changed.
    unsigned framesDrawn() const { return framesDrawn_; }
    unsigned framesSkipped() const { return framesSkipped_; }

    // The bytes of the textures made from picture files, and of all the others (text, render targets).
    struct TextureBytes {
        size_t pictures = 0;
        size_t others = 0;
    };
    TextureBytes textureBytes() const;

private:
    struct Gl;
    struct Texture;
    WebGlRenderer(int width, int height, std::unique_ptr<Gl> gl);
    void flush();
    // Draws the screen frame's recorded quads from batch `from` on (clearing first from the start).
    void drawRecorded(size_t from);
    // Folds a quad drawn on the screen into the frame's hash of what its edges show, if it reaches them.
    void noteEdge(const Texture& picture, const Vertex quad[4]);
    // The viewport and projection of the output or of the current render target.
    void applyTarget();
    // Notes the size a quad draws a picture from a file at, and brings the picture back to its own size
    // first when the quad draws it larger than the texture holds it.
    void noteDrawnSize(Texture& picture, const Vertex quad[4]);
    // Redraws a picture's texture at the largest size drawn, once that has held a while.
    void shrinkToDrawnSize(Texture& picture);

    int width_;
    int height_;
    // The canvas's drawing buffer as last drawn into.
    int bufferWidth_ = 0;
    int bufferHeight_ = 0;
    std::unique_ptr<Gl> gl_;
    std::vector<Vertex> vertices_;
    Texture* batchTexture_ = nullptr;
    Texture* target_ = nullptr;
    std::unordered_set<Texture*> pictures_;  // the textures made from picture files
    size_t otherTextureBytes_ = 0;
    unsigned frameNumber_ = 0;
    // Pixels drawn into per game pixel, across and up: the drawing buffer's over the game's size, or 1
    // into a render target.
    float pixelsPerUnitX_ = 1.0f;
    float pixelsPerUnitY_ = 1.0f;
    unsigned drawCalls_ = 0;
    unsigned lastFrameDrawCalls_ = 0;
    unsigned textureVersions_ = 0;
    uint32_t edgeHash_ = 0;
    uint32_t lastEdgeHash_ = 0;
    unsigned edgeChanges_ = 0;
    // The screen's frame as drawn so far, kept until the next one begins: runs of quads of one texture.
    struct Batch {
        Texture* texture;
        size_t first;
        size_t count;
    };
    std::vector<Vertex> frameVertices_;
    std::vector<Batch> frameBatches_;
    Color4B frameClear_;
    bool inFrame_ = false;
    // The batches of the frame already drawn, and whether the whole frame is in the drawing buffer.
    size_t batchesDrawn_ = 0;
    bool frameInBuffer_ = false;
    // A texture the kept frame draws was destroyed: it can be drawn no more.
    bool frameLost_ = false;
    uint32_t frameHash_ = 0;
    uint32_t drawnHash_ = 0;
    bool drawNextFrame_ = true;
    unsigned framesDrawn_ = 0;
    unsigned framesSkipped_ = 0;
};

}  // namespace engine
