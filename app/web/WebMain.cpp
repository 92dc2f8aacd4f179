// The browser program: reads the options the page passes (store and assets in the tab's file system),
// starts the runner, and exports what the page calls: animation frames, input, host answers, dump and
// commands, what a player can reach and the keyboard focus.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "app/SemanticsLine.h"
#include "app/web/WebRunner.h"
#include "engine/files/FileGroups.h"
#include "engine/nodes/Semantics.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/web/WebGlRenderer.h"
#include "shell/AppDelegate.h"

// clang-format off
EM_JS(void, gs_web_report_start, (int ok, const char* reason), {
    if (Module.glimmoStarted) Module.glimmoStarted(ok !== 0, UTF8ToString(reason));
});
// Whether the page steps the game only through runner commands (?clock=script).
EM_JS(int, gs_web_script_clock, (), { return Module.glimmoScriptClock ? 1 : 0; });
// clang-format on

namespace {

// These live as long as the page: the runner's loop runs after main has handed control to the browser.
CommandLine options;
AppEnvironment environment;
AppDelegate* application = nullptr;
WebRunner* runner = nullptr;
// What the last dump or command returned, kept until the next call so the page can read it.
std::string lastText;
// The focus the last glimmoSemantics line gave.
int reportedFocus = SemanticsLine::kNoFocus;

void push(engine::InputEvent::Kind kind, float x = 0, float y = 0,
          engine::KeyCode key = engine::KeyCode::KEY_NONE) {
    if (runner == nullptr) return;
    engine::InputEvent event;
    event.kind = kind;
    event.location = engine::Point2D(x, y);
    event.key = key;
    runner->push(event);
}

engine::WebGlRenderer* webRenderer() {
    return dynamic_cast<engine::WebGlRenderer*>(engine::Renderer::current());
}

}  // namespace

extern "C" {

// now in milliseconds, as the page's animation frames give it.
EMSCRIPTEN_KEEPALIVE int glimmoFrame(double nowMilliseconds) {
    return runner != nullptr && runner->animationFrame(nowMilliseconds / 1000) ? 1 : 0;
}

// kind 0 down, 1 move, 2 up; device pixels, y upwards; the first finger only (the page drops the others).
EMSCRIPTEN_KEEPALIVE void glimmoTouch(int kind, float x, float y) {
    using Kind = engine::InputEvent::Kind;
    push(kind == 0 ? Kind::TouchDown : kind == 1 ? Kind::TouchMove : Kind::TouchUp, x, y);
}

// Key codes as the engine numbers them.
EMSCRIPTEN_KEEPALIVE void glimmoKey(int code) {
    push(engine::InputEvent::Kind::Key, 0, 0, static_cast<engine::KeyCode>(code));
}

EMSCRIPTEN_KEEPALIVE void glimmoVisibility(int hidden) {
    push(hidden != 0 ? engine::InputEvent::Kind::Background : engine::InputEvent::Kind::Foreground);
}

// The scene drawn once as it stands (nothing runs): for a paused game whose canvas was resized. It is
// drawn even when it holds what the last frame drew, since the resize cleared the canvas.
EMSCRIPTEN_KEEPALIVE void glimmoRedraw() {
    if (auto* renderer = webRenderer()) renderer->redrawNextFrame();
    if (runner != nullptr) runner->redraw();
}

EMSCRIPTEN_KEEPALIVE void glimmoHostAnswer(int code, const char* text) {
    InProcessHost::getInstance().queueAnswer(code, text != nullptr ? text : "");
}

// The page has written a group of files into the file system, or gave up fetching it.
EMSCRIPTEN_KEEPALIVE void glimmoFilesArrived(const char* group) {
    if (group != nullptr) engine::FileGroups::getInstance()->arrived(group);
}

EMSCRIPTEN_KEEPALIVE void glimmoFilesFailed(const char* group) {
    if (group != nullptr) engine::FileGroups::getInstance()->failed(group);
}

// How many frames so far drew the screen's edges differently from the frame before them.
EMSCRIPTEN_KEEPALIVE unsigned glimmoEdgeChanges() {
    auto* renderer = webRenderer();
    return renderer != nullptr ? renderer->edgeChanges() : 0;
}

// How many frames of the screen were drawn so far, and how many were left undrawn because they would
// have drawn what the canvas already showed.
EMSCRIPTEN_KEEPALIVE unsigned glimmoFramesDrawn() {
    auto* renderer = webRenderer();
    return renderer != nullptr ? renderer->framesDrawn() : 0;
}

EMSCRIPTEN_KEEPALIVE unsigned glimmoFramesSkipped() {
    auto* renderer = webRenderer();
    return renderer != nullptr ? renderer->framesSkipped() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* glimmoDumpLine() {
    lastText = runner != nullptr ? runner->dump() : "";
    return lastText.c_str();
}

// What a player can reach now, as the runner's `semantics` line prints it, or "" when the list's version is
// still knownVersion, no announcement waits and the focus is where this last said. Made only when the page
// asks.
EMSCRIPTEN_KEEPALIVE const char* glimmoSemantics(int knownVersion) {
    lastText.clear();
    if (runner == nullptr) return lastText.c_str();
    const engine::SemanticsSnapshot snapshot = engine::semanticsNow();
    const int focus = runner->session().focusedId(snapshot.items);
    if (snapshot.version != knownVersion || engine::hasAnnouncements() || focus != reportedFocus) {
        reportedFocus = focus;
        lastText = SemanticsLine::line(snapshot, focus);
    }
    return lastText.c_str();
}

// The page's own focus moved to the element of item id (a screen reader's, say): the program's focus
// follows it. An id no longer listed is left alone.
EMSCRIPTEN_KEEPALIVE void glimmoFocus(int id) {
    if (runner != nullptr) runner->session().focusOn(id);
}

// A click or a screen reader's activation of the element of item id: focus on it and a tap at its
// centre, through the same input as a touch, so the game's rules hold (a greyed button stays inert). An
// id no longer listed (a screen that is leaving) takes nothing.
EMSCRIPTEN_KEEPALIVE void glimmoActivate(int id) {
    if (runner != nullptr) runner->session().activate(id);
}

EMSCRIPTEN_KEEPALIVE const char* glimmoRunCommand(const char* line) {
    lastText = runner != nullptr && line != nullptr ? runner->command(line) : "";
    return lastText.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !environment.prepare(options, argc > 0 ? argv[0] : "", error)) {
        gs_web_report_start(0, error.c_str());
        return 1;
    }
    // Played by hand, the game's clock starts at the real time, as in a window.
    if (!options.isGiven("--epoch")) options.epochSeconds = static_cast<int64_t>(std::time(nullptr));
    application = new AppDelegate();
    const WebRunner::Clock clock =
        gs_web_script_clock() != 0 ? WebRunner::Clock::Script : WebRunner::Clock::AnimationFrames;
    std::unique_ptr<WebRunner> started = WebRunner::start(*application, options, environment, clock);
    if (!started) {
        gs_web_report_start(0, "no WebGL");
        return 1;
    }
    runner = started.release();
    gs_web_report_start(1, "");
    runner->run();
    return 0;
}
