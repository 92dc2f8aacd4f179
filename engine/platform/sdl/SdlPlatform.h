// The desktop platform: an SDL window with its renderer, text through SDL_ttf, sound through SDL_mixer,
// the window's events and SDL's clock.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

class SdlTextRasterizer;

class SdlPlatform : public Platform {
public:
    // A window of width x height device pixels shown zoom times larger, or smaller when that would not
    // fit the display. None when it cannot be opened; opening then says why.
    static std::unique_ptr<SdlPlatform> createWindow(const std::string& title, int width, int height,
                                                     float zoom, SdlWindow::Opening& opening);
    // Starts loading SDL on a thread of its own while the run gets ready to open its window.
    static void prepareWindow();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Renderer& renderer() override;
    bool showsEveryFrame() const override { return true; }
    void setTitle(const std::string& title) override;
    void keepShownFrames() override;
    TextRasterizer& textRasterizer() override;
    std::unique_ptr<AudioBackend> createAudioBackend(std::string& why) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    double now() override;
    void sleep(double seconds) override;

private:
    explicit SdlPlatform(std::unique_ptr<SdlWindow> window);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlTextRasterizer> text_;
};

}  // namespace engine
