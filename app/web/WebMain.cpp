// The browser program: reads the options the page passes (store and assets in the tab's file system),
// starts the session, and exports what the page calls: frames, input, host answers, dump and commands.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "app/web/WebSession.h"
#include "shell/AppDelegate.h"

// clang-format off
EM_JS(void, gs_web_report_start, (int ok, const char* reason), {
    if (Module.glimmoStarted) Module.glimmoStarted(ok !== 0, UTF8ToString(reason));
});
// clang-format on

namespace {

AppDelegate* application = nullptr;
WebSession* session = nullptr;
// What the last dump or command returned, kept until the next call so the page can read it.
std::string lastText;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int glimmoFrame(double seconds) {
    return session != nullptr && session->frame(seconds) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void glimmoTouch(int kind, float x, float y) {
    if (session != nullptr) session->touch(static_cast<WebSession::TouchKind>(kind), x, y);
}

EMSCRIPTEN_KEEPALIVE void glimmoKey(int code) {
    if (session != nullptr) session->key(code);
}

EMSCRIPTEN_KEEPALIVE void glimmoVisibility(int hidden) {
    if (session != nullptr) session->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void glimmoHostAnswer(int code, const char* text) {
    InProcessHost::getInstance().queueAnswer(code, text != nullptr ? text : "");
}

EMSCRIPTEN_KEEPALIVE const char* glimmoDumpLine() {
    lastText = session != nullptr ? session->dump() : "";
    return lastText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* glimmoRunCommand(const char* line) {
    lastText = session != nullptr && line != nullptr ? session->command(line) : "";
    return lastText.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !AppEnvironment::prepare(options, argc > 0 ? argv[0] : "", error)) {
        gs_web_report_start(0, error.c_str());
        return 1;
    }
    application = new AppDelegate();
    std::unique_ptr<WebSession> started = WebSession::start(*application, options);
    if (!started) {
        gs_web_report_start(0, "no WebGL");
        return 1;
    }
    session = started.release();
    gs_web_report_start(1, "");
    return 0;
}
