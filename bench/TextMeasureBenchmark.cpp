// One line of text measured by the FreeType measure (engine/platform/freetype) beside SDL_ttf's
// TTF_SizeUTF8, its yardstick, over the same texts in the same process: the games' string tables and
// the numbers they show, in both fonts at the sizes of a 480 x 800 window and one twice as large.
//   Warm/...: fonts opened and every glyph seen once before the clock runs (a label changing its text);
//   Cold/...: a font opened at a new size and its first text measured (a screen's first label).
// Usage: bench_text_measure [--benchmark_repetitions=5 ...]   (Google Benchmark's options)
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/platform/freetype/FreeTypeTextMeasure.h"

namespace {

const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";
const std::string kFonts[] = {kAssets + "/fonts/minijz.ttf", kAssets + "/fonts/ClearSans-Bold.ttf"};
const int kSizes[] = {18, 30, 36, 60, 72, 120};

std::vector<std::string> texts() {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [key, text] : engine::FileUtils::parsePropertyList(xml)) all.push_back(text);
    }
    for (int n : {0, 7, 42, 128, 2048, 65536, 131072, 1234567}) all.push_back(std::to_string(n));
    return all;
}

void warmFreeType(benchmark::State& state) {
    const std::vector<std::string> lines = texts();
    engine::FreeTypeTextMeasure measure;
    int width = 0, height = 0;
    for (const auto& font : kFonts)
        for (int size : kSizes)
            for (const auto& line : lines) measure.measureLine(font, size, line, width, height);
    for (auto _ : state) {
        for (const auto& font : kFonts)
            for (int size : kSizes)
                for (const auto& line : lines) {
                    measure.measureLine(font, size, line, width, height);
                    benchmark::DoNotOptimize(width);
                }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kFonts) * std::size(kSizes) * lines.size());
}

void warmSdlTtf(benchmark::State& state) {
    const std::vector<std::string> lines = texts();
    TTF_Init();
    std::vector<TTF_Font*> fonts;
    int width = 0, height = 0;
    for (const auto& font : kFonts)
        for (int size : kSizes) {
            fonts.push_back(TTF_OpenFont(font.c_str(), size));
            for (const auto& line : lines) TTF_SizeUTF8(fonts.back(), line.c_str(), &width, &height);
        }
    for (auto _ : state) {
        for (TTF_Font* font : fonts)
            for (const auto& line : lines) {
                TTF_SizeUTF8(font, line.c_str(), &width, &height);
                benchmark::DoNotOptimize(width);
            }
    }
    state.SetItemsProcessed(state.iterations() * fonts.size() * lines.size());
    for (TTF_Font* font : fonts) TTF_CloseFont(font);
}

void coldFreeType(benchmark::State& state) {
    const std::string& font = kFonts[state.range(0)];
    int width = 0, height = 0;
    for (auto _ : state) {
        engine::FreeTypeTextMeasure measure;
        measure.measureLine(font, 30, "Level 12", width, height);
        benchmark::DoNotOptimize(width);
    }
}

void coldSdlTtf(benchmark::State& state) {
    const std::string& font = kFonts[state.range(0)];
    TTF_Init();
    int width = 0, height = 0;
    for (auto _ : state) {
        TTF_Font* opened = TTF_OpenFont(font.c_str(), 30);
        TTF_SizeUTF8(opened, "Level 12", &width, &height);
        benchmark::DoNotOptimize(width);
        TTF_CloseFont(opened);
    }
}

BENCHMARK(warmFreeType)->Name("Warm/FreeTypeTextMeasure")->Unit(benchmark::kMicrosecond);
BENCHMARK(warmSdlTtf)->Name("Warm/TTF_SizeUTF8")->Unit(benchmark::kMicrosecond);
// 0: the Chinese font (a 5 MB collection), 1: Clear Sans.
BENCHMARK(coldFreeType)->Name("Cold/FreeTypeTextMeasure")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(coldSdlTtf)->Name("Cold/TTF_SizeUTF8")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
