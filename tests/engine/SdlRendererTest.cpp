// The off-screen renderer of the headless runner: what it draws is what a window shows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace {

engine::Vertex corner(float x, float y, const engine::Color4B& c) { return {x, y, c.r, c.g, c.b, c.a, 0, 0}; }

// The red byte of the pixel at the centre of a 4 x 4 frame after one full-frame quad over black.
int centreRedAfterSolidQuad(const engine::Color4B& colour) {
    auto renderer = engine::SdlRenderer::createOffscreen(4, 4);
    EXPECT_NE(renderer, nullptr);
    if (renderer == nullptr) return -1;
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    const engine::Vertex quad[4] = {corner(0, 0, colour), corner(4, 0, colour), corner(4, 4, colour),
                                    corner(0, 4, colour)};
    renderer->drawQuad(nullptr, quad);
    renderer->endFrame();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, width, height));
    if (width != 4 || height != 4) return -1;
    return rgba[(2 * 4 + 2) * 4];
}

TEST(SdlRendererTest, AnUntexturedQuadBlendsWithWhatIsBelowIt) {
    struct Case {
        const char* what;
        uint8_t alpha;
        int low, high;
    } cases[] = {
        {"opaque white covers the black", 255, 255, 255},
        {"white at 150 of 255 lets the black through", 150, 148, 152},
        {"a clear quad leaves the black", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int red = centreRedAfterSolidQuad(engine::Color4B(255, 255, 255, c.alpha));
        EXPECT_GE(red, c.low) << c.what;
        EXPECT_LE(red, c.high) << c.what;
    }
}

}  // namespace
