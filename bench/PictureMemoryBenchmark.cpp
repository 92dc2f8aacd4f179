// The pixels of pictures held beside the pixels of pictures drawn, frame by frame, through the walk of
// all three games (bench/three-games.txt), every frame drawn by the window's renderer decoding ahead as a
// window does. "Held" is every picture from a file as the renderer keeps it (full-size pixels, decoded
// ahead or not, and scaled copies); "drawn" is what the frame drew of them (each copy it drew, and each
// picture it drew at its own size). Text and render targets are not pictures and are left out.
// Usage: bench_pictures [--size WxH]
// The last line is "pictures held peak H MB drawn peak D MB ratio median M p95 P max X (N frames)".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"
#include "bench/BenchScript.h"
#include "engine/core/FrameLength.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kScriptWidth = 480;  // the walk is written for 480 x 800
constexpr double kMegabyte = 1e6;

}  // namespace

int main(int argc, char** argv) {
    int width = 480, height = 800;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size" &&
            (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0))
            return 2;
    }
    const std::string walk = std::string(GS_SOURCE_DIR) + "/bench/three-games.txt";
    std::ifstream file(walk);
    if (!file) {
        std::fprintf(stderr, "bench_pictures: cannot read %s\n", walk.c_str());
        return 2;
    }

    CommandLine options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.epochSeconds = 1750000000;
    options.host = CommandLine::HostMode::Unlocked;
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("bench-pictures-" + std::to_string(getpid()))).string();
    std::string error;
    AppEnvironment environment;
    if (!environment.prepare(options, argv[0], error)) {
        std::fprintf(stderr, "bench_pictures: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<engine::HeadlessPlatform> platform =
        engine::HeadlessPlatform::createDecodingAhead(width, height);
    if (!platform) {
        std::fprintf(stderr, "bench_pictures: no off-screen surface of %dx%d\n", width, height);
        return 1;
    }
    auto* renderer = static_cast<engine::SdlRenderer*>(&platform->renderer());

    AppDelegate app;
    PlatformRun run(app, *platform, options, environment);
    std::vector<double> heldMb, drawnMb, ratios;
    size_t worstFrame = 0;
    double worstRatio = 0;
    AppSession& session = run.session();
    // The runner's hooks, but every frame drawn, as a window draws them.
    ScriptDriver::Hooks hooks = run.scriptHooks(false);
    hooks.runFrame = [&] {
        session.runFrame(engine::kFrameSeconds, renderer);
        const engine::SdlRenderer::PictureBytes bytes = renderer->pictureBytes();
        heldMb.push_back(static_cast<double>(bytes.held) / kMegabyte);
        drawnMb.push_back(static_cast<double>(bytes.drawn) / kMegabyte);
        if (bytes.drawn == 0) return;
        ratios.push_back(static_cast<double>(bytes.held) / static_cast<double>(bytes.drawn));
        if (ratios.back() > worstRatio) {
            worstRatio = ratios.back();
            worstFrame = heldMb.size();
        }
    };
    std::ostringstream ignored;
    ScriptDriver driver(session, hooks, ignored);
    const float factor = static_cast<float>(width) / kScriptWidth;
    for (std::string line; std::getline(file, line);) {
        if (!driver.execute(bench::scaledScriptLine(line, factor))) break;
    }

    const double heldPeak = heldMb.empty() ? 0 : *std::max_element(heldMb.begin(), heldMb.end());
    const double drawnPeak = drawnMb.empty() ? 0 : *std::max_element(drawnMb.begin(), drawnMb.end());
    const size_t overTwice =
        static_cast<size_t>(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 2.0; }));
    std::printf(
        "%dx%d: %zu frames drawn, %zu of them holding more than twice the picture pixels drawn; the most"
        " at frame %zu (%.2f MB held, %.2f MB drawn)\n",
        width, height, heldMb.size(), overTwice, worstFrame, worstFrame > 0 ? heldMb[worstFrame - 1] : 0.0,
        worstFrame > 0 ? drawnMb[worstFrame - 1] : 0.0);
    std::printf(
        "pictures held peak %.2f MB drawn peak %.2f MB ratio median %.2f p95 %.2f max %.2f (%zu frames)\n",
        heldPeak, drawnPeak, bench::percentile(ratios, 0.5), bench::percentile(ratios, 0.95),
        bench::percentile(ratios, 1.0), ratios.size());

    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    return 0;
}
