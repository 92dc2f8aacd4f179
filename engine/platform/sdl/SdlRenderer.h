// Draws the engine's quads with SDL_Renderer, into a window or in software into an off-screen picture,
// batching consecutive quads of one texture into one geometry call.
#pragma once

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
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A window's back buffer is gone once presented, so reading a window's pixels needs each frame
    // copied before it is shown; off-screen pictures can always be read.
    void setKeepLastFrame(bool keep) { keepLastFrame_ = keep; }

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

private:
    struct Batch;
    struct Picture;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, int width, int height);
    // Sends the quads gathered so far in one geometry call.
    void flush();
    // A texture of decoded pixels, noted as opaque when no pixel lets anything through.
    SDL_Texture* textureFrom(SDL_Surface* rgba);
    // The SDL texture behind a handle, decoding a picture's pixels on first use; none when unreadable.
    SDL_Texture* textureOf(void* handle);
    // Reads the output (not a render target) as it is now.
    bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the off-screen picture, or none for a window
    SDL_Window* window_;
    int width_;
    int height_;
    std::unique_ptr<Batch> batch_;
    // Pictures from files, by handle.
    std::unordered_map<void*, std::unique_ptr<Picture>> pictures_;
    // Textures without a transparent pixel.
    std::unordered_set<SDL_Texture*> opaqueTextures_;
    SDL_Texture* target_ = nullptr;
    int targetHeight_ = 0;
    unsigned drawCalls_ = 0;
    unsigned lastFrameDrawCalls_ = 0;
    bool keepLastFrame_ = false;
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0;
    int lastFrameHeight_ = 0;
};

}  // namespace engine
