// A renderer in front of another that writes down the quads of each frame and where each texture came from,
// so the benchmark can draw exactly the same quads without the engine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

class QuadRecorder : public engine::Renderer {
public:
    struct Source {
        std::string file;           // a picture file, or empty
        std::vector<uint8_t> rgba;  // else pixels
        int width = 0;
        int height = 0;
    };
    struct Quad {
        void* texture;
        engine::Vertex vertices[4];
    };

    explicit QuadRecorder(engine::Renderer& inner) : inner_(inner) {}

    void setRecording(bool on) { recording_ = on; }
    // The quads of every frame drawn while recording, frame by frame.
    const std::vector<std::vector<Quad>>& frames() const { return frames_; }
    const std::map<void*, Source>& sources() const { return sources_; }

    engine::Size getOutputSize() const override { return inner_.getOutputSize(); }
    void* loadTexture(const std::string& fullPath, int& width, int& height) override;
    void* createTexture(const uint8_t* rgba, int width, int height) override;
    void destroyTexture(void* texture) override;
    void beginFrame(const engine::Color4B& clearColor) override;
    void drawQuad(void* texture, const engine::Vertex quad[4]) override;
    void endFrame() override { inner_.endFrame(); }
    void* createRenderTarget(int width, int height) override {
        return inner_.createRenderTarget(width, height);
    }
    void setRenderTarget(void* target) override { inner_.setRenderTarget(target); }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return inner_.readPixels(rgba, width, height);
    }
    bool savePng(const std::string& path) override { return inner_.savePng(path); }
    unsigned getLastFrameDrawCalls() const override { return inner_.getLastFrameDrawCalls(); }

private:
    engine::Renderer& inner_;
    bool recording_ = false;
    std::vector<std::vector<Quad>> frames_;
    std::map<void*, Source> sources_;
};
