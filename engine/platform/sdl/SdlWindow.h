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
    // What opening the window met: why it failed, or a note on how it was fitted to the display.
    struct Opening {
        bool noDisplay = false;  // failed because there is no display at all
        std::string error;
        std::string notice;  // the window was shown smaller than asked, so that it fits the display
    };

    // A window of width x height device pixels shown zoom times larger, or smaller when that would not
    // fit the display. None when it cannot be opened; opening then says why.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height, float zoom,
                                             Opening& opening);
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
