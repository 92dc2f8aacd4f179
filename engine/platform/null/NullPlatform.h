// The platform of the unit tests: nothing is drawn, text is measured by a fixed rule, there is no sound,
// and frames follow each other at once.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/null/NullRenderer.h"
#include "engine/platform/null/NullTextRasterizer.h"

namespace engine {

class NullPlatform : public Platform {
public:
    // A surface of width x height device pixels.
    NullPlatform(int width, int height) : renderer_(width, height) {}

    NullRenderer& renderer() override { return renderer_; }
    bool showsEveryFrame() const override { return false; }
    void setTitle(const std::string&) override {}
    void keepShownFrames() override {}
    NullTextRasterizer& textRasterizer() override { return text_; }
    std::unique_ptr<AudioBackend> createAudioBackend(std::string&) override { return nullptr; }
    void pollEvents(std::vector<InputEvent>&) override {}
    double now() override { return 0; }
    void sleep(double) override {}

private:
    NullRenderer renderer_;
    NullTextRasterizer text_;
};

}  // namespace engine
