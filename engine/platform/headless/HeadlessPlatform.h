// The platform of scripted runs without a window: the desktop's software renderer drawing into an
// off-screen picture (so shots match the window pixel for pixel), the desktop's text, no sound device
// and no events of its own.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"

namespace engine {

class SdlRenderer;
class SdlTextRasterizer;

class HeadlessPlatform : public Platform {
public:
    // An off-screen surface of width x height device pixels; none when it cannot be made.
    static std::unique_ptr<HeadlessPlatform> create(int width, int height);
    // The same, decoding pictures and making their scaled copies ahead on threads as a window does (for
    // the benchmarks).
    static std::unique_ptr<HeadlessPlatform> createDecodingAhead(int width, int height);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Renderer& renderer() override;
    bool showsEveryFrame() const override { return false; }
    void setTitle(const std::string&) override {}
    void keepShownFrames() override {}
    TextRasterizer& textRasterizer() override;
    std::unique_ptr<AudioBackend> createAudioBackend(std::string&) override { return nullptr; }
    void pollEvents(std::vector<InputEvent>&) override {}
    double now() override { return 0; }
    void sleep(double) override {}

private:
    explicit HeadlessPlatform(std::unique_ptr<SdlRenderer> renderer);

    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlTextRasterizer> text_;
};

}  // namespace engine
