// SDL window and event translation: left mouse button as the touch, Escape/Backspace/AC Back as the
// back keys, Tab (with or without Shift), arrows, Enter and Space passed on, minimise and restore as
// background and foreground.
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/sdl/SdlLoadedLibraries.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace engine {

namespace {

KeyCode keyCodeOf(SDL_Keycode key, Uint16 modifiers) {
    switch (key) {
        case SDLK_TAB:
            return (modifiers & KMOD_SHIFT) != 0 ? KeyCode::KEY_SHIFT_TAB : KeyCode::KEY_TAB;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_ESCAPE;
        case SDLK_BACKSPACE:
            return KeyCode::KEY_BACKSPACE;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        default:
            return KeyCode::KEY_NONE;
    }
}

// The zoom at which a window of width x height fits the usable part of the first display, at most the
// zoom asked for; notice says so when it had to be smaller.
float fittedZoom(int width, int height, float zoom, std::string& notice) {
    SDL_Rect usable;
    // When the display cannot tell its usable size, the zoom asked for is used as it is.
    if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return zoom;
    // The tighter direction decides. A 640x1136 window on a usable area of 1920x1040 gives 3.0
    // across and about 0.915 down, so a zoom of 1 is cut to 0.915.
    const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                               static_cast<float>(usable.h) / static_cast<float>(height));
    if (zoom <= fit) return zoom;
    char text[160];
    std::snprintf(text, sizeof text,
                  "a window of %dx%d at zoom %g does not fit the display's %dx%d: shown at zoom %.3g", width,
                  height, static_cast<double>(zoom), usable.w, usable.h, static_cast<double>(fit));
    notice = text;
    return fit;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height, float zoom,
                                             Opening& opening) {
    std::string why;
    if (sdlLibrary(why) == nullptr) {
        opening.error = "cannot load SDL to open a window (" + why + ")";
        return nullptr;
    }
    // A failure here is taken as having no display, which noDisplay lets the caller tell apart
    // from a missing library or a window that would not open.
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        opening.noDisplay = true;
        opening.error = sdl().SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; only take them when asked for.
    const std::string driver =
        sdl().SDL_GetCurrentVideoDriver() != nullptr ? sdl().SDL_GetCurrentVideoDriver() : "";
    // With SDL_VIDEODRIVER set, whatever its value, a driver without a display counts as wished
    // for and is kept.
    if ((driver == "offscreen" || driver == "dummy") && sdl().SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        opening.noDisplay = true;
        opening.error = "no display found";
        // SDL counts the starts of its subsystems, so this evens out the successful start above.
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    const float shownZoom = fittedZoom(width, height, zoom, opening.notice);
    // Rounded to the nearest pixel and kept at 1 or more, so a tiny zoom cannot ask for a window
    // of no size. At zoom 0.9155, 640 becomes 586.
    const int shownWidth = std::max(1, static_cast<int>(std::lround(width * shownZoom)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(height * shownZoom)));
    SDL_Window* window = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                shownWidth, shownHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        opening.error = "cannot open a window of " + std::to_string(shownWidth) + "x" +
                        std::to_string(shownHeight) + ": " + sdl().SDL_GetError();
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on created owns the
    // window, and the failure below closes it by letting created go. The size passed is the one
    // before zooming.
    std::unique_ptr<SdlWindow> created(new SdlWindow(window, width, height));
    // The constructor cannot return an error, so a missing renderer is found out here, before
    // renderer() could dereference it.
    if (!created->renderer_) {
        opening.error = std::string("cannot draw into the window: ") + sdl().SDL_GetError();
        return nullptr;
    }
    return created;
}

SdlWindow::SdlWindow(SDL_Window* window, int width, int height)
    : window_(window), height_(height), renderer_(SdlRenderer::createForWindow(window, width, height)) {}

SdlWindow::~SdlWindow() {
    // The renderer draws into the window, so it has to go before the window does; left to the
    // member's own destructor it would go after.
    renderer_.reset();
    sdl().SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends: quitting it unloads the display libraries it
    // opened, and leak reports about them could then no longer say where they came from.
}

void SdlWindow::setTitle(const std::string& title) { sdl().SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (sdl().SDL_PollEvent(&event) != 0) {
        InputEvent input;
        switch (event.type) {
            case SDL_QUIT:
                input.kind = InputEvent::Kind::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                const bool motion = event.type == SDL_MOUSEMOTION;
                if (motion ? !mouseDown_ : event.button.button != SDL_BUTTON_LEFT) continue;
                // Mouse coordinates arrive in the renderer's logical size, y downwards.
                const int x = motion ? event.motion.x : event.button.x;
                const int y = motion ? event.motion.y : event.button.y;
                input.location = Point2D(static_cast<float>(x), static_cast<float>(height_ - y));
                if (motion) {
                    input.kind = InputEvent::Kind::TouchMove;
                } else {
                    mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
                    input.kind = mouseDown_ ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
                }
                break;
            }
            case SDL_KEYUP:
                input.kind = InputEvent::Kind::Key;
                input.key = keyCodeOf(event.key.keysym.sym, event.key.keysym.mod);
                if (input.key == KeyCode::KEY_NONE) continue;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    input.kind = InputEvent::Kind::Background;
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    input.kind = InputEvent::Kind::Foreground;
                } else {
                    continue;
                }
                break;
            default:
                continue;
        }
        out.push_back(input);
    }
}

// The counter starts at an arbitrary point, so only the difference between two calls means
// anything.
double SdlWindow::now() {
    return static_cast<double>(sdl().SDL_GetPerformanceCounter()) /
           static_cast<double>(sdl().SDL_GetPerformanceFrequency());
}

void SdlWindow::sleep(double seconds) {
    // The test keeps negative times from the cast to an unsigned number. Fractions of a
    // millisecond are cut off: 0.0166 seconds waits 16 ms.
    if (seconds > 0) sdl().SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

}  // namespace engine
