// One busy frame at 720x1280 in the software renderer — 100 sprites with running actions, 100 particles,
// a dozen labels — against the same quads drawn straight through SDL, and the frame without drawing.
// The last line is the ratio engine frame / raw draw.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuadRecorder.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/MoveBy.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextRasterizer.h"
#include "engine/TextureCache.h"
#include "engine/platform/headless/HeadlessClock.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kSprites = 100;
constexpr int kParticles = 100;
constexpr int kLabels = 12;
constexpr float kFrameSeconds = 0.016666668f;
// Every action in the scene repeats within two seconds, so these frames are a full cycle of the scene.
constexpr int kRecordedFrames = 120;
constexpr double kFrameBudgetMs = 1000.0 / 60;
const char* const kPictures[] = {"glimmo/block_blue.png", "glimmo/block_green.png", "glimmo/block_purple.png",
                                 "glimmo/block_red.png", "glimmo/block_yellow.png"};

// The engine with the busy scene on stage, warmed up so the particle count is steady.
class Stage {
public:
    Stage() : renderer_(engine::SdlRenderer::createOffscreen(kWidth, kHeight)), recorder_(*renderer_) {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_SOURCE_DIR) + "/assets"});
        engine::Renderer::setCurrent(&recorder_);
        engine::TextRasterizer::setCurrent(&text_);
        engine::Clock::install(std::make_unique<engine::HeadlessClock>(0));
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize(engine::Size(kWidth, kHeight));

        engine::Scene* scene = engine::Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* sprite = engine::Sprite::create(kPictures[i % 5]);
            sprite->setPosition(60.0f + (i % 10) * 64.0f, 200.0f + (i / 10) * 64.0f);
            auto* move = engine::MoveBy::create(1.0f, engine::Point2D(20, 10));
            sprite->runAction(
                engine::RepeatForever::create(engine::Sequence::create({move, move->reverse()})));
            if (i % 2 == 0)
                sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
            scene->addChild(sprite);
        }
        engine::ParticleSystemQuad* particles =
            engine::ParticleSystemQuad::createWithTotalParticles(kParticles);
        particles->setTexture(engine::TextureCache::getInstance().addImage("glimmo/particle.png"));
        particles->setLife(1.0f);
        particles->setEmissionRate(kParticles);
        particles->setAngleVar(180);
        particles->setSpeed(200);
        particles->setSpeedVar(50);
        particles->setStartSize(24);
        particles->setEndSize(6);
        particles->setGravity(engine::Point2D(0, -300));
        particles->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(particles);
        for (int i = 0; i < kLabels; ++i) {
            engine::Label* label =
                engine::Label::createWithTTF("Score " + std::to_string(1000 * i), "fonts/minijz.ttf", 36);
            label->setPosition(kWidth / 2.0f, 900.0f + i * 30.0f);
            scene->addChild(label);
        }
        director->runWithScene(scene);
        for (int i = 0; i < 120; ++i) director->mainLoop(kFrameSeconds, renderer_.get());
        recorder_.setRecording(true);
        for (int i = 0; i < kRecordedFrames; ++i) director->mainLoop(kFrameSeconds, &recorder_);
        recorder_.setRecording(false);
    }

    engine::SdlRenderer& renderer() { return *renderer_; }
    const QuadRecorder& recorder() const { return recorder_; }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    QuadRecorder recorder_;
    engine::SdlTextRasterizer text_;
};

Stage& stage() {
    static Stage instance;
    return instance;
}

// The recorded quads as SDL geometry: one call per run of quads of the same texture, as a hand-written
// SDL program would draw them, on a software renderer of its own.
class RawDraw {
public:
    explicit RawDraw(const QuadRecorder& recorded) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (const auto& [handle, source] : recorded.sources()) textures_[handle] = makeTexture(source);
        for (const auto& quads : recorded.frames()) {
            frames_.emplace_back();
            std::vector<Run>& runs = frames_.back();
            for (const QuadRecorder::Quad& quad : quads) {
                SDL_Texture* texture = quad.texture == nullptr ? nullptr : textures_[quad.texture];
                if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, {}, {}});
                Run& run = runs.back();
                const int base = static_cast<int>(run.vertices.size());
                for (const engine::Vertex& v : quad.vertices) {
                    run.vertices.push_back({{v.x, kHeight - v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
                }
                for (int index : {0, 1, 2, 0, 2, 3}) run.indices.push_back(base + index);
            }
        }
    }
    ~RawDraw() {
        for (auto& entry : textures_) SDL_DestroyTexture(entry.second);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RawDraw(const RawDraw&) = delete;
    RawDraw& operator=(const RawDraw&) = delete;

    // Draws the recorded frames in turn, one per call.
    void draw() {
        const std::vector<Run>& runs = frames_[next_];
        next_ = (next_ + 1) % frames_.size();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Run& run : runs) {
            SDL_RenderGeometry(renderer_, run.texture, run.vertices.data(),
                               static_cast<int>(run.vertices.size()), run.indices.data(),
                               static_cast<int>(run.indices.size()));
        }
        SDL_RenderFlush(renderer_);
    }
    double quadsPerFrame() const {
        size_t n = 0;
        for (const auto& runs : frames_) {
            for (const Run& run : runs) n += run.vertices.size() / 4;
        }
        return static_cast<double>(n) / static_cast<double>(frames_.size());
    }

private:
    struct Run {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    SDL_Texture* makeTexture(const QuadRecorder::Source& source) {
        SDL_Texture* texture = nullptr;
        if (!source.file.empty()) {
            SDL_Surface* loaded = IMG_Load(source.file.c_str());
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            texture = SDL_CreateTextureFromSurface(renderer_, rgba);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(loaded);
        } else {
            texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        source.width, source.height);
            SDL_UpdateTexture(texture, nullptr, source.rgba.data(), source.width * 4);
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::map<void*, SDL_Texture*> textures_;
    std::vector<std::vector<Run>> frames_;
    size_t next_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    Stage& s = stage();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrameSeconds, &s.renderer());
    state.counters["quads"] = static_cast<double>(s.recorder().frames().back().size());
    state.counters["draw_calls"] = s.renderer().getLastFrameDrawCalls();
}

void BM_RawSdlDraw(benchmark::State& state) {
    RawDraw raw(stage().recorder());
    for (auto _ : state) raw.draw();
    state.counters["quads"] = raw.quadsPerFrame();
}

void BM_HeadlessFrameWithoutDrawing(benchmark::State& state) {
    stage();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrameSeconds, nullptr);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RawSdlDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HeadlessFrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps the console table and remembers each benchmark's real time per iteration in milliseconds.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            double toMs = 1e-6;
            if (run.time_unit == benchmark::kMicrosecond) toMs = 1e-3;
            if (run.time_unit == benchmark::kMillisecond) toMs = 1.0;
            const std::string name = run.benchmark_name();
            millis[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime() * toMs;
        }
    }
    std::map<std::string, double> millis;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double engineMs = collector.millis["BM_EngineFrame"];
    const double rawMs = collector.millis["BM_RawSdlDraw"];
    const double headlessMs = collector.millis["BM_HeadlessFrameWithoutDrawing"];
    std::printf("engine frame %.3f ms, raw SDL draw of the same quads %.3f ms\n", engineMs, rawMs);
    std::printf("headless frame without drawing %.1f us = %.2f%% of a %.1f ms frame\n", headlessMs * 1000,
                100 * headlessMs / kFrameBudgetMs, kFrameBudgetMs);
    std::printf("ratio %.2f\n", rawMs > 0 ? engineMs / rawMs : 0.0);
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
