// Headless set-up: software renderer and text over SDL without a window, the virtual clock, then the
// script. Frames skip drawing (the scene is drawn when a shot is taken), which keeps runs fast.
#include "app/HeadlessRunner.h"

#include <iostream>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/ScriptDriver.h"
#include "engine/Director.h"
#include "engine/FrameLength.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

int HeadlessRunner::run(engine::Application& app, std::istream& script, const std::string& firstCommand,
                        std::ostream& out) {
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::createOffscreen(options_.width, options_.height);
    if (!renderer) {
        std::cerr << "glimmospecial: cannot make an off-screen picture of " << options_.width << "x"
                  << options_.height << "\n";
        return 1;
    }
    engine::SdlTextRasterizer text;
    engine::Renderer::setCurrent(renderer.get());
    engine::TextRasterizer::setCurrent(&text);
    auto clock = std::make_unique<engine::HeadlessClock>(options_.epochSeconds);
    engine::HeadlessClock* virtualClock = clock.get();
    engine::Clock::install(std::move(clock));
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(
        engine::Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));

    AppSession session(app, virtualClock);
    ScriptDriver::Hooks hooks;
    hooks.runFrame = [&] { session.runFrame(engine::kFrameSeconds, nullptr); };
    hooks.saveShot = [&](const std::string& path) {
        director->drawScene(*renderer);
        return renderer->savePng(path);
    };
    ScriptDriver driver(session, hooks, out);
    const int code = driver.run(script, firstCommand);

    AppEnvironment::shutdown();
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
    return code;
}
