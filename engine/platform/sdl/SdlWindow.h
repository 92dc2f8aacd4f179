// The desktop window: SDL set-up, the window and its renderer, and the event pump that turns mouse,
// keys and window changes into input events in device pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

class SdlWindow {
public:
    // A window of width x height device pixels shown zoom times larger. None when there is no display;
    // error then says why.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height, float zoom,
                                             std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    void setTitle(const std::string& title);
    // Appends what happened since the last call.
    void pollEvents(std::vector<InputEvent>& out);
    // Seconds from a steady clock, for measuring frames.
    static double now();
    static void sleep(double seconds);

private:
    SdlWindow(SDL_Window* window, int width, int height);

    SDL_Window* window_;
    int height_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool mouseDown_ = false;
};

}  // namespace engine
