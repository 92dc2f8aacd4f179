// The game in a browser tab: the WebGL canvas, text, Web Audio, the store on the tab's persistent file
// system, the page's host, and frames driven by the page's animation loop or by runner commands.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "app/AppSession.h"
#include "app/ScriptDriver.h"
#include "engine/Geometry.h"

struct CommandLine;

namespace engine {
class Application;
class StbTextRasterizer;
class WebGlRenderer;
}  // namespace engine

class WebSession {
public:
    // Touch kinds as the page passes them.
    enum class TouchKind { Down = 0, Move = 1, Up = 2 };

    // Sets the platform up and launches the game; none when the page has no WebGL.
    static std::unique_ptr<WebSession> start(engine::Application& app, const CommandLine& options);
    ~WebSession();

    // One frame of real time (seconds since the last one, capped); false once the game has ended.
    bool frame(double seconds);
    // Device pixels, y upwards; the first finger only (the page drops the others).
    void touch(TouchKind kind, float x, float y);
    // Key codes as the engine numbers them; arrows become swipes.
    void key(int code);
    void setHidden(bool hidden);
    // One runner command line, run at once (frames included); what the runner prints for it.
    std::string command(const std::string& line);
    std::string dump() const;

private:
    WebSession(engine::Application& app, std::unique_ptr<engine::WebGlRenderer> renderer, int width,
               int height);

    std::unique_ptr<engine::WebGlRenderer> renderer_;
    std::unique_ptr<engine::StbTextRasterizer> text_;
    engine::Size size_;
    AppSession session_;
    std::ostringstream output_;
    std::unique_ptr<ScriptDriver> driver_;
};
