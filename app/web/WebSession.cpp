// The browser platform's set-up and frames: the same session, dump and command parser as the runners.
#include "app/web/WebSession.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AppEnvironment.h"
#include "app/ArrowKeySwipe.h"
#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "app/JsonDump.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/UserDefault.h"
#include "engine/SystemClock.h"
#include "engine/platform/web/StbTextRasterizer.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebGlRenderer.h"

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
// A frame that took longer (the tab was throttled, the phone slept) counts as this long.
constexpr double kLongestFrameSeconds = 0.1;

// Ignores both strings of the observer call, since the page is only told to copy the store, not
// what changed.
void syncAfterSet(const std::string&, const std::string&) { gs_web_sync_store(); }

}  // namespace

// The renderer is created before the session because it is the step that can fail: on null no
// session exists and none of the constructor's global set-up has happened.
std::unique_ptr<WebSession> WebSession::start(engine::Application& app, const CommandLine& options) {
    std::unique_ptr<engine::WebGlRenderer> renderer =
        engine::WebGlRenderer::create(kCanvasSelector, options.width, options.height);
    if (!renderer) return nullptr;
    return std::unique_ptr<WebSession>(
        new WebSession(app, std::move(renderer), options.width, options.height));
}

// Installs the drawing, text, audio, clock, store and host services first and launches the game
// last, so that they are in place when its start-up code runs. The current renderer and rasterizer
// are raw pointers to objects this session owns, which is why the destructor has to clear them.
WebSession::WebSession(engine::Application& app, std::unique_ptr<engine::WebGlRenderer> renderer, int width,
                       int height)
    : renderer_(std::move(renderer)),
      text_(std::make_unique<engine::StbTextRasterizer>()),
      size_(static_cast<float>(width), static_cast<float>(height)),
      session_(app, nullptr) {
    engine::Renderer::setCurrent(renderer_.get());
    engine::TextRasterizer::setCurrent(text_.get());
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::WebAudioBackend>());
    engine::Clock::install(std::make_unique<engine::SystemClock>());
    engine::Director::getInstance()->setWinSize(size_);
    engine::UserDefault::getInstance()->setObserver(syncAfterSet);

    // The page is the host: requests go to it, and it answers through glimmoHostAnswer.
    InProcessHost& host = InProcessHost::getInstance();
    host.configure(InProcessHost::Mode::Silent, false, 0);
    host.setForwarder([](const std::map<std::string, std::string>& request) {
        // The dumped string is a temporary that lives until the end of this statement; that is
        // enough because the script side turns it into its own string before the call returns.
        gs_web_host_request(nlohmann::json(request).dump().c_str());
    });

    ScriptDriver::Hooks hooks;
    // Commands run their frames without drawing, as the headless runner does; the page's next
    // animation frame shows where they got to.
    hooks.runFrame = [this] { session_.runFrame(AppSession::kFrameSeconds, nullptr); };
    // Draws the scene first, because commands advance the game without drawing and the picture
    // would otherwise show an older state.
    hooks.saveShot = [this](const std::string& path) {
        engine::Director::getInstance()->drawScene(*renderer_);
        return renderer_->savePng(path);
    };
    // The driver prints to output_, from which command() collects the text. The hooks capture
    // this, so the session must stay at one address.
    driver_ = std::make_unique<ScriptDriver>(session_, hooks, output_);
    session_.launch();
}

// Shuts the environment down while the audio backend, rasterizer and renderer are still installed,
// then detaches them. The members are destroyed only after this body, so the global pointers are
// cleared before their objects go.
WebSession::~WebSession() {
    AppEnvironment::shutdown();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
}

bool WebSession::frame(double seconds) {
    if (session_.isEnded()) return false;
    session_.runFrame(static_cast<float>(std::clamp(seconds, 0.0, kLongestFrameSeconds)), renderer_.get());
    return !session_.isEnded();
}

// Only adds the event to the session's input; no frame is run here.
void WebSession::touch(TouchKind kind, float x, float y) {
    engine::InputEvent event;
    event.kind = kind == TouchKind::Down   ? engine::InputEvent::Kind::TouchDown
                 : kind == TouchKind::Move ? engine::InputEvent::Kind::TouchMove
                                           : engine::InputEvent::Kind::TouchUp;
    event.location = engine::Point2D(x, y);
    session_.input().add(event);
}

// An arrow key becomes a swipe spread over ArrowKeySwipe::kFrames frames, with end points worked
// out from the window size, and is not also sent as a key. Other codes are added as key events.
void WebSession::key(int code) {
    const auto keyCode = static_cast<engine::KeyCode>(code);
    engine::Point2D from, to;
    if (ArrowKeySwipe::ends(keyCode, size_, from, to)) {
        session_.input().addSwipe(from, to, ArrowKeySwipe::kFrames);
        return;
    }
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Key;
    event.key = keyCode;
    session_.input().add(event);
}

// Calls the session directly instead of adding an input event, so the change does not wait for
// another frame, which a hidden page may not deliver.
void WebSession::setHidden(bool hidden) {
    if (hidden)
        session_.enterBackground();
    else
        session_.enterForeground();
}

std::string WebSession::command(const std::string& line) {
    // str("") drops the text of the previous command, which would otherwise be returned again;
    // clear() resets only the stream's error flags, so both calls are needed.
    output_.str("");
    output_.clear();
    driver_->execute(line);
    return output_.str();
}

// Leaves output_ and the game's time alone, so a dump can be taken between commands.
std::string WebSession::dump() const { return JsonDump::line(session_.elapsedSeconds()); }
