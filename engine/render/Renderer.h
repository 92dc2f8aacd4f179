// What the scene graph draws through: textured or solid triangles with per-vertex colour, batched by
// the implementation; the same renderer draws into a window or into an off-screen surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct Vertex {
    float x, y;          // device pixels, y upwards
    uint8_t r, g, b, a;  // colour multiplied with the texture
    float u, v;          // texture coordinates, 0..1, v downwards in the picture
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The renderer the engine draws with and loads textures through; set once at start-up.
    static void setCurrent(Renderer* renderer);
    static Renderer* current();

    virtual Size getOutputSize() const = 0;
    // The surface's pixels per unit of the output, along x and y, where drawing goes now (the output or
    // the current render target): 1 where the output is drawn at its own size, more where the surface
    // shows it enlarged (the page's canvas at the device's pixels). Labels rasterise their text at it.
    virtual Size getPixelScale() const { return Size(1.0f, 1.0f); }

    // Texture handles belong to this renderer. Loading gives none for a missing or undecodable file.
    virtual void* loadTexture(const std::string& fullPath, int& width, int& height) = 0;
    // Pixels are RGBA bytes, row by row from the top.
    virtual void* createTexture(const uint8_t* rgba, int width, int height) = 0;
    virtual void destroyTexture(void* texture) = 0;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    // A quad is four vertices: bottom-left, bottom-right, top-right, top-left. texture may be none
    // for a solid quad.
    virtual void drawQuad(void* texture, const Vertex quad[4]) = 0;
    virtual void endFrame() = 0;

    // Off-screen drawing for transitions: draw into a texture of the output size, then use it as a
    // picture. Passing none returns to the output.
    virtual void* createRenderTarget(int width, int height) = 0;
    virtual void setRenderTarget(void* target) = 0;

    // The last finished frame as RGBA rows from the top.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual bool savePng(const std::string& path) = 0;

    // Making ready ahead what drawing a quad needs, without drawing it: a renderer that decodes and scales
    // pictures on threads of its own starts on that now, so that the frame that draws the quad later only
    // draws. The quad is given as drawQuad would be given it (the texture may still be decoding).
    virtual bool preparesAhead() const { return false; }
    virtual void prepareQuad(void* /*texture*/, const Vertex /*quad*/[4]) {}

    // Draw calls issued to the device in the last frame (after batching).
    virtual unsigned getLastFrameDrawCalls() const = 0;

    // One quad covering rect (in the space that transform maps to device pixels), showing the part uv
    // of the texture (v downwards), with one colour on every corner.
    void drawRect(void* texture, const AffineTransform& transform, const Rect& rect, const Rect& uv,
                  const Color4B& color);
    // The whole picture, the right way up.
    static const Rect kFullTexture;
};

}  // namespace engine
