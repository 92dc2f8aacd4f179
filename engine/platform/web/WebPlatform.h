// The browser platform: WebGL on the page's canvas, text through stb_truetype, sound through the page's
// Web Audio, the page's touches, keys and visibility as events, and frames paced by the page's
// animation frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class FramePacer;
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
    // Keeps frame for the page's animation frames (animationFrame) and hands control back to the
    // browser: it never returns to its caller, whose locals are gone, so what frame uses must outlive
    // the call.
    void runLoop(double frameSeconds, const std::function<bool(bool shown)>& frame) override;

    // What the page saw the player do, for the next frame's events. The page stops its animation frames
    // once hidden, so going to the background runs an undrawn frame at once to hand the change over.
    void push(const InputEvent& event);
    // One animation frame of the page at now seconds: the frames that have come due since the last one,
    // the last of them drawn. False once the loop has ended (or before it started).
    bool animationFrame(double now);

private:
    explicit WebPlatform(std::unique_ptr<WebGlRenderer> renderer);

    std::unique_ptr<WebGlRenderer> renderer_;
    std::unique_ptr<StbTextRasterizer> text_;
    std::vector<InputEvent> events_;
    std::function<bool(bool)> frame_;
    std::unique_ptr<FramePacer> pacer_;
};

}  // namespace engine
