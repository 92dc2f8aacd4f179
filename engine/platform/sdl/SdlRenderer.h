// Draws the engine's quads in software into an off-screen picture of our own, which a window shows
// once the frame is done: the window and a headless shot hold the same pixels by construction.
// Upright rectangles (nearly every quad) are drawn by our own row loops: opaque ones copied, the rest
// blended, pictures drawn at another size than their own kept scaled (and tinted) at the size drawn
// while that size holds. Anything else (turned quads, corners of different colours) goes through SDL's
// software renderer on the same pixels, batched by texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws into the window at a logical size of width x height device pixels, whatever the window's
    // real size (a zoomed window scales the picture). None when SDL cannot make a renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, int width, int height);
    // Draws in software into an off-screen picture of width x height.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // Off-screen too, but decoding pictures from files and making the copies prepareQuad asks for
    // ahead, on threads of their own, as a window's renderer does (for tests and benchmarks).
    static std::unique_ptr<SdlRenderer> createOffscreenDecodingAhead(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size getOutputSize() const override;
    void* loadTexture(const std::string& fullPath, int& width, int& height) override;
    void* createTexture(const uint8_t* rgba, int width, int height) override;
    void destroyTexture(void* texture) override;
    void beginFrame(const Color4B& clearColor) override;
    void drawQuad(void* texture, const Vertex quad[4]) override;
    void endFrame() override;
    void* createRenderTarget(int width, int height) override;
    void setRenderTarget(void* target) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool savePng(const std::string& path) override;
    unsigned getLastFrameDrawCalls() const override { return lastFrameDrawCalls_; }
    // In a window (or decoding ahead): the copy of a picture a quad draws at another size is made on a
    // thread of its own, once the picture is decoded, and taken when the picture is next drawn.
    bool preparesAhead() const override;
    void prepareQuad(void* texture, const Vertex quad[4]) override;

    // Scaled copies kept for the frames to come (for the benchmarks and tests).
    size_t scaledCopies() const;
    // The pixels of pictures from files: those held (full-size pixels and scaled copies), and those the
    // last frame drew (each copy it drew, and each picture it drew at its own size), in bytes.
    struct PictureBytes {
        size_t held = 0;
        size_t drawn = 0;
    };
    PictureBytes pictureBytes() const;

private:
    struct Canvas;
    struct Picture;
    struct Batch;

    SdlRenderer(std::unique_ptr<Canvas> frame, SDL_Renderer* window, SDL_Texture* shown, int width,
                int height);
    // A picture by its handle; none when unreadable.
    Picture* pictureOf(void* handle);
    // Makes sure the picture's full-size pixels are there (decoding its file again if they were let go)
    // and marks them needed this frame; false when they cannot be read.
    bool fullPixels(Picture& picture);
    // Lets go of the full-size pixels of pictures from files that no frame has needed for a while.
    void letGoOfFullPixels();
    // Draws an upright rectangle; false when the quad is not one.
    bool drawRectangle(Picture* picture, const Vertex quad[4]);
    // The picture as SDL's renderer of the canvas knows it, brought up to date.
    SDL_Texture* sdlTextureOf(Picture& picture, Canvas& canvas);
    // Takes in the copies made ahead for the picture (waiting for those still on their way).
    void takePrepared(Picture& picture);
    // Sends the quads gathered for SDL so far and lets it draw them.
    void flush();
    // Drops what SDL knows of the pictures for a canvas that is going away.
    void forgetCanvas(const Canvas& canvas);
    Canvas& canvas() { return target_ != nullptr ? *targetCanvas_ : *frame_; }

    std::unique_ptr<Canvas> frame_;
    SDL_Renderer* window_;  // shows the frame; none off-screen
    SDL_Texture* shown_;    // the frame as the window's renderer takes it
    // Pictures from files decode on threads from the moment they are loaded (in a window), and quads
    // can be prepared.
    bool ahead_ = false;
    int width_;
    int height_;
    std::unique_ptr<Batch> batch_;
    std::unordered_map<void*, std::unique_ptr<Picture>> pictures_;
    // Pictures holding scaled copies, looked over at the end of each frame.
    std::unordered_set<Picture*> scaled_;
    Picture* target_ = nullptr;
    Canvas* targetCanvas_ = nullptr;
    unsigned frameNumber_ = 0;
    unsigned drawCalls_ = 0;
    unsigned lastFrameDrawCalls_ = 0;
};

}  // namespace engine
