// What the game runs on, chosen once at start-up: the surface and its renderer, the text rasterizer,
// the sound device, the real clock and the event source. Everything above it is the same code in a
// window, headless, in the browser and in the unit tests; the run (app/PlatformRun) decides the frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/InputEvent.h"

namespace engine {

class Renderer;
class TextRasterizer;

class Platform {
public:
    virtual ~Platform() = default;

    // Draws into the window or the off-screen surface, at the device size the platform was made with.
    virtual Renderer& renderer() = 0;
    // True when the surface is shown after every frame (a window); an off-screen surface is drawn only
    // when a picture of it is asked for.
    virtual bool showsEveryFrame() const = 0;
    // The window's caption; surfaces without one ignore it.
    virtual void setTitle(const std::string& title) = 0;
    // From now on every shown frame is kept, so renderer().savePng() can read it after it was shown (a
    // copy per frame; scripted runs that take pictures ask for it). Off-screen surfaces always can.
    virtual void keepShownFrames() = 0;

    // Measures and renders the labels' text.
    virtual TextRasterizer& textRasterizer() = 0;
    // The sound device, handed to the audio engine; none plays silently. When a device was wanted but
    // none could be opened, why says so in a few words; it stays empty where silence is the rule.
    virtual std::unique_ptr<AudioBackend> createAudioBackend(std::string& why) = 0;

    // Appends what the player did since the last call: touches, keys, leaving and coming back, closing.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // The real clock in seconds from any origin, by which the frames of a shown surface are paced. (The
    // engine's wall clock is the virtual one on every platform, so that a recording replays frame for
    // frame.) A surface that is not shown runs its frames back to back and keeps no clock: 0.
    virtual double now() = 0;
    // Waits about that many seconds of the real clock; platforms whose own ticks drive the run (the
    // browser's animation frames) are never asked to.
    virtual void sleep(double seconds) = 0;
};

}  // namespace engine
