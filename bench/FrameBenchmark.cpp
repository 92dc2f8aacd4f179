// The game's own busiest screens in the software renderer: the star board 0.1 s after a pop (background,
// 94 stars, emitters, praise, score flights), the 2048 board mid-slide and the number-path board with
// its keypad. Each screen is played from its script, then its frame is drawn by the engine and by the
// fastest hand-written SDL drawing of the same quads, the two interleaved frame by frame in this one
// process; after that the game plays on, frame by frame, with and without drawing.
// Usage: bench_frame [--screen star|2048|path] [--size WxH] [--frames N]
// The last line is "ratio X.XX", engine draw over raw draw, medians.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuadRecorder.h"
#include "RawDraw.h"
#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "app/ScriptDriver.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/TextRasterizer.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kScriptWidth = 480;  // the screen scripts are written for 480 x 800
constexpr int kDefaultFrames = 60;
constexpr double kFrameBudgetMs = 1000.0 / 60;

struct Screen {
    const char* name;
    const char* script;  // under tools/assets/screens
    int dropLastLines;   // lines of the script's end left out
    const char* more;    // what is played after it, in script coordinates
};

const Screen kScreens[] = {
    {"star", "star-praise.txt", 1, "wait 0.1\n"},
    {"2048", "g3-game.txt", 0, "swipe 100 400 400 400 0.05\nframes 3\n"},
    {"path", "g2-keypad.txt", 0, ""},
};

// A line of a screen script with its touch coordinates scaled from 480 pixels wide to the bench size.
std::string scaled(const std::string& line, float factor) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    const bool touch = command == "tap" || command == "down" || command == "move" || command == "up";
    if (!touch && command != "swipe") return line;
    std::ostringstream out;
    out << command;
    float value = 0;
    for (int i = 0; i < (touch ? 2 : 4) && (in >> value); ++i) out << ' ' << static_cast<int>(value * factor);
    std::string rest;
    std::getline(in, rest);
    out << rest;
    return out.str();
}

std::vector<std::string> scriptLines(const Screen& screen, float factor) {
    std::vector<std::string> lines;
    std::ifstream file(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + screen.script);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    lines.resize(lines.size() - std::min<size_t>(lines.size(), screen.dropLastLines));
    std::istringstream more(screen.more);
    for (std::string line; std::getline(more, line);) lines.push_back(line);
    for (std::string& line : lines) line = scaled(line, factor);
    return lines;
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

// The headless platform with the recorder in front of its renderer, so the run sees every quad.
class RecordingPlatform : public engine::Platform {
public:
    explicit RecordingPlatform(QuadRecorder& recorder) : recorder_(recorder) {}
    engine::Renderer& renderer() override { return recorder_; }
    bool showsEveryFrame() const override { return false; }
    void setTitle(const std::string&) override {}
    void keepShownFrames() override {}
    engine::TextRasterizer& textRasterizer() override { return text_; }
    std::unique_ptr<engine::AudioBackend> createAudioBackend(std::string&) override { return nullptr; }
    void pollEvents(std::vector<engine::InputEvent>&) override {}
    double now() override { return 0; }
    void sleep(double) override {}

private:
    QuadRecorder& recorder_;
    engine::SdlTextRasterizer text_;
};

bool parseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenName = "star";
    int width = 720, height = 1280, frames = kDefaultFrames;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--screen") screenName = value;
        if (option == "--size" && !parseSize(value, width, height)) return 2;
        if (option == "--frames") frames = std::max(1, std::atoi(value.c_str()));
    }
    const Screen* screen = nullptr;
    for (const Screen& s : kScreens) {
        if (screenName == s.name) screen = &s;
    }
    if (screen == nullptr) {
        std::fprintf(stderr, "bench_frame: no screen %s (star, 2048, path)\n", screenName.c_str());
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
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(width, height);
    QuadRecorder recorder(*renderer);
    RecordingPlatform platform(recorder);
    engine::Director* director = engine::Director::getInstance();

    // The same run as the headless runner's: the script's frames undrawn.
    AppDelegate app;
    PlatformRun run(app, platform, options, environment);
    AppSession& session = run.session();
    std::ostringstream ignored;
    ScriptDriver driver(session, run.scriptHooks(false), ignored);
    for (const std::string& line : scriptLines(*screen, static_cast<float>(width) / kScriptWidth))
        driver.execute(line);

    // The frozen frame: once through the recorder for its quads (and every label's picture), then the
    // engine and the raw drawing in turn.
    recorder.setRecording(true);
    director->drawScene(recorder);
    recorder.setRecording(false);
    RawDraw raw(recorder, recorder.frames().back(), width, height);
    std::vector<double> engineMs, rawMs;
    for (int i = 0; i < frames; ++i) {
        engineMs.push_back(millisOf([&] { director->drawScene(*renderer); }));
        rawMs.push_back(millisOf([&] { raw.draw(); }));
    }
    const unsigned drawCalls = renderer->getLastFrameDrawCalls();

    // The game goes on: frames as a window plays them, then as the headless runner does.
    std::vector<double> drawnMs, undrawnMs;
    for (int i = 0; i < frames; ++i) {
        drawnMs.push_back(millisOf([&] { session.runFrame(engine::kFrameSeconds, renderer.get()); }));
    }
    for (int i = 0; i < frames; ++i) {
        undrawnMs.push_back(millisOf([&] { session.runFrame(engine::kFrameSeconds, nullptr); }));
    }

    const double engineDraw = median(engineMs), rawDraw = median(rawMs);
    std::printf(
        "%s screen at %dx%d: %zu quads (%zu as rectangle copies by the raw side), %u engine draw calls\n",
        screen->name, width, height, raw.quads(), raw.rectangleCopies(), drawCalls);
    std::printf(
        "engine draw %.3f ms, raw SDL draw of the same quads %.3f ms (medians of %d interleaved frames)\n",
        engineDraw, rawDraw, frames);
    const double undrawn = median(undrawnMs);
    std::printf("headless frame with drawing %.3f ms, without drawing %.2f us = %.2f%% of a %.1f ms frame\n",
                median(drawnMs), undrawn * 1000, 100 * undrawn / kFrameBudgetMs, kFrameBudgetMs);
    std::printf("ratio %.2f\n", rawDraw > 0 ? engineDraw / rawDraw : 0.0);

    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    return 0;
}
