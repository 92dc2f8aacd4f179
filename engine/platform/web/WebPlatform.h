// The browser platform: WebGL on the page's canvas, text through stb_truetype, sound through the page's
// Web Audio, the page's touches, keys and visibility as events, and the page's clock; the page's
// animation frames are the ticks on which the run (app/web/WebRunner) paces the frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class StbTextRasterizer;
class WebGlRenderer;

class WebPlatform : public Platform {
public:
    // Draws width x height device pixels onto the canvas named by selector (e.g. "#canvas"); none when
    // the browser gives no WebGL.
    static std::unique_ptr<WebPlatform> create(const std::string& selector, int width, int height);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    Renderer& renderer() override;
    bool showsEveryFrame() const override { return true; }
    // The page's title.
    void setTitle(const std::string& title) override;
    // The drawing buffer is read in the same task as the drawing, so there is nothing to keep.
    void keepShownFrames() override {}
    TextRasterizer& textRasterizer() override;
    std::unique_ptr<AudioBackend> createAudioBackend(std::string& why) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    double now() override;
    // The page's animation frames drive the run; nothing waits.
    void sleep(double) override {}

    // What the page saw the player do, for the next frame's events.
    void push(const InputEvent& event);

private:
    explicit WebPlatform(std::unique_ptr<WebGlRenderer> renderer);

    std::unique_ptr<WebGlRenderer> renderer_;
    std::unique_ptr<StbTextRasterizer> text_;
    std::vector<InputEvent> events_;
};

}  // namespace engine
