// One contact-sheet screen (tools/assets/screens/NAME.txt, played to its end as the sheet's shot is) drawn
// by the engine frame after frame, interleaved in this one process with two yardsticks that the engine
// cannot move: a plain SSE2 loop blending two full-screen layers into a frame, and a copy of one frame.
// After that the game plays on, frame by frame, drawn and undrawn.
// Usage: bench_frame --screen NAME [--size WxH] [--frames N]   (at least 60 frames)
// The last line is "screen NAME median X.XXX ms p95 Y.YYY ms blend2 B.BBB ms memcpy C.CCC ms ratio R.RR",
// the ratio being the engine's median over the two-layer blend's.
#include <emmintrin.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kScriptWidth = 480;  // the screen scripts are written for 480 x 800
constexpr int kDefaultFrames = 60;
constexpr double kFrameBudgetMs = 1000.0 / 60;

std::vector<std::string> scriptLines(const std::string& screen, float factor) {
    std::vector<std::string> lines;
    std::ifstream file(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + screen + ".txt");
    for (std::string line; std::getline(file, line);) lines.push_back(bench::scaledScriptLine(line, factor));
    return lines;
}

// The yardstick: two full-screen layers of straight-alpha pixels blended into a frame, four pixels at a
// time, out = (source * alpha + dest * (255 - alpha)) / 256 per channel.
void blendLayer(uint32_t* frame, const uint32_t* layer, size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    for (size_t i = 0; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            const __m128i d16 = h == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            halves[h] = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a))), 8);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + i), _mm_packus_epi16(halves[0], halves[1]));
    }
}

double millisOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool parseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenName;
    int width = 720, height = 1280, frames = kDefaultFrames;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--screen") screenName = value;
        if (option == "--size" && !parseSize(value, width, height)) return 2;
        if (option == "--frames") frames = std::max(kDefaultFrames, std::atoi(value.c_str()));
    }
    if (screenName.empty() || screenName.find('/') != std::string::npos ||
        !std::filesystem::is_regular_file(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + screenName +
                                          ".txt")) {
        std::fprintf(stderr, "bench_frame: no screen '%s' in tools/assets/screens\n", screenName.c_str());
        return 2;
    }

    CommandLine options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.epochSeconds = 1750000000;
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("bench-frame-" + std::to_string(getpid()))).string();
    std::string error;
    AppEnvironment environment;
    if (!environment.prepare(options, argv[0], error)) {
        std::fprintf(stderr, "bench_frame: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<engine::HeadlessPlatform> platform = engine::HeadlessPlatform::create(width, height);
    if (!platform) {
        std::fprintf(stderr, "bench_frame: no off-screen surface of %dx%d\n", width, height);
        return 1;
    }
    auto* renderer = static_cast<engine::SdlRenderer*>(&platform->renderer());
    engine::Director* director = engine::Director::getInstance();

    // The same run as the headless runner's: the script's frames undrawn.
    AppDelegate app;
    PlatformRun run(app, *platform, options, environment);
    AppSession& session = run.session();
    std::ostringstream ignored;
    ScriptDriver driver(session, run.scriptHooks(false), ignored);
    for (const std::string& line : scriptLines(screenName, static_cast<float>(width) / kScriptWidth))
        driver.execute(line);

    // The frozen frame, drawn by the engine, then the yardsticks, in turn.
    const size_t pixelCount = static_cast<size_t>(width) * height;
    std::vector<uint32_t> frame(pixelCount), copy(pixelCount), lower(pixelCount), upper(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i) {
        frame[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;
        lower[i] = static_cast<uint32_t>(i * 40503u) | (static_cast<uint32_t>(i % 256) << 24);
        upper[i] = static_cast<uint32_t>(i * 69069u) | (static_cast<uint32_t>((i / 7) % 256) << 24);
    }
    std::vector<double> engineMs, blendMs, copyMs;
    uint32_t sink = 0;
    for (int i = 0; i < frames; ++i) {
        engineMs.push_back(millisOf([&] { director->drawScene(*renderer); }));
        blendMs.push_back(millisOf([&] {
            blendLayer(frame.data(), lower.data(), pixelCount);
            blendLayer(frame.data(), upper.data(), pixelCount);
        }));
        copyMs.push_back(
            millisOf([&] { std::memcpy(copy.data(), frame.data(), pixelCount * sizeof(uint32_t)); }));
        sink ^= copy[static_cast<size_t>(i) % pixelCount];
    }
    const unsigned drawCalls = renderer->getLastFrameDrawCalls();

    // The game goes on: frames as a window plays them, then as the headless runner does.
    std::vector<double> drawnMs, undrawnMs;
    for (int i = 0; i < frames; ++i) {
        drawnMs.push_back(millisOf([&] { session.runFrame(engine::kFrameSeconds, renderer); }));
    }
    for (int i = 0; i < frames; ++i) {
        undrawnMs.push_back(millisOf([&] { session.runFrame(engine::kFrameSeconds, nullptr); }));
    }

    const double engineDraw = median(engineMs), blend = median(blendMs);
    std::printf("%s at %dx%d: %u draws by the engine, %zu scaled copies kept (checksum %08x)\n",
                screenName.c_str(), width, height, drawCalls, renderer->scaledCopies(), sink);
    const double undrawn = median(undrawnMs);
    std::printf("headless frame with drawing %.3f ms, without drawing %.2f us = %.2f%% of a %.1f ms frame\n",
                median(drawnMs), undrawn * 1000, 100 * undrawn / kFrameBudgetMs, kFrameBudgetMs);
    std::printf("screen %s median %.3f ms p95 %.3f ms blend2 %.3f ms memcpy %.3f ms ratio %.2f (%d frames)\n",
                screenName.c_str(), engineDraw, bench::percentile(engineMs, 0.95), blend, median(copyMs),
                blend > 0 ? engineDraw / blend : 0.0, frames);

    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    return 0;
}
