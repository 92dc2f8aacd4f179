// The browser's run: the platform, the page's host and store, and the loop handed to the page.
#include "app/web/WebRunner.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "app/JsonDump.h"
#include "engine/core/Director.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/store/UserDefault.h"

// clang-format off
EM_JS(void, gs_web_host_request, (const char* json), {
    if (Module.glimmoHostRequest) Module.glimmoHostRequest(JSON.parse(UTF8ToString(json)));
});

// The store's file lives on IndexedDB through the page: each durable write is copied there at once.
EM_JS(void, gs_web_sync_store, (), {
    if (Module.glimmoSyncStore) Module.glimmoSyncStore();
});
// clang-format on

namespace {

const char* const kCanvasSelector = "#canvas";

void syncAfterSet(const std::string&, const std::string&) { gs_web_sync_store(); }

}  // namespace

std::unique_ptr<WebRunner> WebRunner::start(engine::Application& app, const CommandLine& options,
                                            AppEnvironment& environment, Clock clock) {
    std::unique_ptr<engine::WebPlatform> platform =
        engine::WebPlatform::create(kCanvasSelector, options.width, options.height);
    if (!platform) return nullptr;
    return std::unique_ptr<WebRunner>(new WebRunner(app, std::move(platform), options, environment, clock));
}

// Commands run their frames undrawn, as the headless runner does, and a shot draws the scene in the same
// task as it reads the drawing buffer; the page's next animation frame shows where they got to.
WebRunner::WebRunner(engine::Application& app, std::unique_ptr<engine::WebPlatform> platform,
                     const CommandLine& options, AppEnvironment& environment, Clock clock)
    : platform_(std::move(platform)),
      run_(app, *platform_, options, environment),
      driver_(run_.session(), run_.scriptHooks(false), output_),
      clock_(clock) {
    engine::UserDefault::getInstance()->setObserver(syncAfterSet);
    // The page is the host: requests go to it, and it answers through glimmoHostAnswer.
    InProcessHost& host = InProcessHost::getInstance();
    host.configure(InProcessHost::Mode::Silent, false, 0);
    host.setForwarder([](const std::map<std::string, std::string>& request) {
        gs_web_host_request(nlohmann::json(request).dump().c_str());
    });
    run_.setEventHandler([this](const engine::InputEvent& event) { run_.addPlayerInput(event); });
    // The page draws the focus ring around its own elements.
    run_.setShowsFocusRing(false);
    if (clock_ == Clock::AnimationFrames) run_.launch();
}

WebRunner::~WebRunner() = default;

void WebRunner::run() {
    AppSession& session = run_.session();
    run_.startPacing(PlatformRun::frameInterval(), [this, &session](bool shown) {
        if (session.isEnded()) return false;
        if (clock_ == Clock::Script) {
            if (shown) engine::Director::getInstance()->drawScene(platform_->renderer());
            return true;
        }
        run_.runFrame(shown);
        return !session.isEnded();
    });
    // Control goes back to the browser, whose animation frames tick the loop from now on; the caller's
    // locals are gone.
    emscripten_unwind_to_js_event_loop();
}

bool WebRunner::animationFrame(double nowSeconds) { return run_.tick(nowSeconds); }

void WebRunner::push(const engine::InputEvent& event) {
    platform_->push(event);
    if (event.kind == engine::InputEvent::Kind::Background) run_.runFrameEarly();
}

std::string WebRunner::command(const std::string& line) {
    output_.str("");
    output_.clear();
    driver_.execute(line);
    return output_.str();
}

void WebRunner::redraw() {
    if (!run_.session().isEnded()) engine::Director::getInstance()->drawScene(platform_->renderer());
}

std::string WebRunner::dump() { return JsonDump::line(run_.session().elapsedSeconds()); }
