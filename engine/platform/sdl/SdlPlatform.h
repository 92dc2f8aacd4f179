// The desktop platform: an SDL window with its renderer, text through SDL_ttf, sound through SDL_mixer,
// the system clock, and the window's events paced by SDL's timer.
#pragma once

#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine {

class SdlTextRasterizer;
class SdlWindow;

class SdlPlatform : public Platform {
public:
    // A window of width x height device pixels shown zoom times larger. None when there is no display;
    // error then says why.
    static std::unique_ptr<SdlPlatform> createWindow(const std::string& title, int width, int height,
                                                     float zoom, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Renderer& renderer() override;
    bool showsEveryFrame() const override { return true; }
    void setTitle(const std::string& title) override;
    void keepShownFrames() override;
    TextRasterizer& textRasterizer() override;
    std::unique_ptr<AudioBackend> createAudioBackend() override;
    std::unique_ptr<Clock> createClock() override;
    void pollEvents(std::vector<InputEvent>& out) override;
    void runLoop(double frameSeconds, const std::function<bool(double seconds)>& frame) override;

private:
    explicit SdlPlatform(std::unique_ptr<SdlWindow> window);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlTextRasterizer> text_;
};

}  // namespace engine
