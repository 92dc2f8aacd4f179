// The browser's run: the platform, the page's host and store, and the loop handed to the page.
#include "app/web/WebRunner.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "app/JsonDump.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Renderer.h"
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

ScriptDriver::Hooks commandHooks(PlatformRun& run, engine::Renderer& renderer) {
    ScriptDriver::Hooks hooks;
    // Commands run their frames undrawn, as the headless runner does; the page's next animation frame
    // shows where they got to.
    hooks.runFrame = [&run] { run.runFrame(false); };
    // The drawing buffer is read in the same task as the drawing.
    hooks.saveShot = [&renderer](const std::string& path) {
        engine::Director::getInstance()->drawScene(renderer);
        return renderer.savePng(path);
    };
    return hooks;
}

}  // namespace

std::unique_ptr<WebRunner> WebRunner::start(engine::Application& app, const CommandLine& options,
                                            Clock clock) {
    std::unique_ptr<engine::WebPlatform> platform =
        engine::WebPlatform::create(kCanvasSelector, options.width, options.height);
    if (!platform) return nullptr;
    return std::unique_ptr<WebRunner>(new WebRunner(app, std::move(platform), options, clock));
}

WebRunner::WebRunner(engine::Application& app, std::unique_ptr<engine::WebPlatform> platform,
                     const CommandLine& options, Clock clock)
    : platform_(std::move(platform)),
      run_(app, *platform_, options),
      driver_(run_.session(), commandHooks(run_, platform_->renderer()), output_),
      clock_(clock) {
    engine::UserDefault::getInstance()->setObserver(syncAfterSet);
    // The page is the host: requests go to it, and it answers through glimmoHostAnswer.
    InProcessHost& host = InProcessHost::getInstance();
    host.configure(InProcessHost::Mode::Silent, false, 0);
    host.setForwarder([](const std::map<std::string, std::string>& request) {
        gs_web_host_request(nlohmann::json(request).dump().c_str());
    });
    run_.setEventHandler([this](const engine::InputEvent& event) { run_.addPlayerInput(event); });
    if (clock_ == Clock::AnimationFrames) run_.launch();
}

WebRunner::~WebRunner() = default;

void WebRunner::run() {
    AppSession& session = run_.session();
    platform_->runLoop(engine::kFrameSeconds, [this, &session](bool shown) {
        if (session.isEnded()) return false;
        if (clock_ == Clock::Script) {
            if (shown) engine::Director::getInstance()->drawScene(platform_->renderer());
            return true;
        }
        run_.runFrame(shown);
        return !session.isEnded();
    });
}

bool WebRunner::animationFrame(double nowSeconds) { return platform_->animationFrame(nowSeconds); }

void WebRunner::push(const engine::InputEvent& event) { platform_->push(event); }

std::string WebRunner::command(const std::string& line) {
    output_.str("");
    output_.clear();
    driver_.execute(line);
    return output_.str();
}

std::string WebRunner::dump() { return JsonDump::line(run_.session().elapsedSeconds()); }
