// The software renderer's shortcuts for upright rectangles (colour fills, copies of opaque pictures,
// scaled and tinted copies kept from frame to frame, copies made ahead on threads, render targets cleared
// to nothing) against a plain per-pixel blend of the same draws: random pictures, fills, text and a render
// target drawn into anew, at random sizes, tints, opacities and flips, drawn again and again, must leave
// the same pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/sdl/PixelRows.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace {

using Pixel = uint32_t;
namespace pixels = engine::pixels;

// Doubles as the opaque alpha and as the factor that leaves a channel unchanged when used as a
// tint or fade.
constexpr uint8_t kFull = 255;
// GS_SOURCE_DIR comes from the build as a string, so the font is found whatever directory the
// tests run from.
const std::string kFont = std::string(GS_SOURCE_DIR) + "/assets/fonts/ClearSans-Bold.ttf";

// The plain side's own copy of a texture's pixels. For the render target, rgba is rewritten
// whenever the target is drawn anew, so plainDraw samples what the target holds in that frame.
struct Source {
    std::string kind;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    // Copies the four bytes in memory order, so a Pixel keeps R, G, B, A as they lie in rgba.
    // There is no bounds check: x and y must lie inside the picture. In a picture 9 wide, (2, 1)
    // starts at byte (9 + 2) * 4 = 44.
    Pixel at(int x, int y) const {
        Pixel p;
        std::memcpy(&p, rgba.data() + (static_cast<size_t>(y) * width + x) * 4, sizeof p);
        return p;
    }
};

// One upright rectangle in frame pixels (y downwards), showing [sx0, sx1) x [sy0, sy1) of a source
// (none: a fill), tinted and faded by colour.
struct Draw {
    // An index shared by the sources and the textures made from them, which must therefore stay in
    // the same order.
    int source = -1;
    // x and y may be negative and the rectangle may run past the frame; plainDraw clips it.
    int x = 0, y = 0, w = 0, h = 0;
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    bool flipX = false, flipY = false;
    // Only the renderer is told of this; plainDraw ignores it, because preparing a quad must not
    // change its pixels.
    bool prepared = false;  // asked to be made ready ahead first
    engine::Color4B colour;

    std::string describe() const {
        std::ostringstream out;
        out << (source < 0 ? std::string("fill") : "source " + std::to_string(source)) << " at " << x << ","
            << y << " " << w << "x" << h << " part " << sx0 << "," << sy0 << "-" << sx1 << "," << sy1
            << (flipX ? " flipped across" : "") << (flipY ? " upside down" : "")
            << (prepared ? " prepared" : "") << " colour " << int(colour.r) << "," << int(colour.g) << ","
            << int(colour.b) << "," << int(colour.a);
        return out.str();
    }
};

std::vector<Source> makeSources(std::mt19937& random) {
    // Keeps the low 8 bits, so 0 and 255 can both come up.
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xff); };
    auto picture = [&](const std::string& kind, int w, int h, auto alphaAt) {
        Source s{kind, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Colour bytes are random even where alpha turns out to be 0, so a blend that lets
                // the colour of a clear pixel through gives different pixels.
                uint8_t* p = s.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = byte();
                p[1] = byte();
                p[2] = byte();
                p[3] = alphaAt(x, y);
            }
        return s;
    };
    std::vector<Source> sources;
    sources.push_back(picture("opaque", 9, 7, [](int, int) { return kFull; }));
    // Opaque but for one pixel, anywhere in it (the last row, the last column, the middle).
    const int holeX = static_cast<int>(random() % 11), holeY = static_cast<int>(random() % 6);
    // The remainder by 255 lies in 0 to 254, so this pixel is never opaque and the picture cannot
    // rightly be copied as an opaque one.
    const uint8_t holeAlpha = static_cast<uint8_t>(random() % kFull);
    sources.push_back(picture("one see-through pixel", 11, 6,
                              [&](int x, int y) { return x == holeX && y == holeY ? holeAlpha : kFull; }));
    sources.push_back(picture("every alpha", 8, 8, [&](int, int) {
        // A quarter of the pixels are made clear and a quarter opaque, since a random byte alone
        // would rarely hit these two ends.
        const unsigned pick = random() % 4;
        return pick == 0 ? uint8_t{0} : pick == 1 ? kFull : byte();
    }));
    // Text: white glyphs with their coverage in alpha.
    engine::SdlTextRasterizer text;
    engine::TextImage image;
    const char* const words[] = {"2048", "Score 12", "Ag"};
    // A text that fails to render or comes out empty is left out, and the list is one source
    // shorter. Later code goes by sources.size(), so nothing depends on the text being there.
    if (text.render(words[random() % 3], kFont, 14.0f + static_cast<float>(random() % 10), 0,
                    engine::TextHAlignment::LEFT, image) &&
        image.width > 0 && image.height > 0)
        sources.push_back(Source{"text", image.width, image.height, image.rgba});
    return sources;
}

// Writes through libpng's simplified API, which needs the struct zeroed and its version set first.
// The row stride of 0 means rows without padding, as rgba holds them. Returns false on failure,
// and the caller then hands the pixels over directly.
bool writePng(const std::string& path, const Source& s) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width);
    image.height = static_cast<png_uint_32>(s.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, s.rgba.data(), 0, nullptr) != 0;
}

Draw randomDraw(std::mt19937& random, const std::vector<Source>& sources, int frameW, int frameH) {
    // Both ends are included, and hi must not be below lo. For in(-1, 3) the remainder by 5 gives
    // 0 to 4, hence -1 to 3.
    auto in = [&](int lo, int hi) {
        return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
    };
    auto channel = [&] { return random() % 3 == 0 ? kFull : static_cast<uint8_t>(random() & 0xff); };
    Draw d;
    // The lower end, -1, makes a fill, as likely as any one of the sources.
    d.source = in(-1, static_cast<int>(sources.size()) - 1);
    const unsigned shade = random() % 4;
    // One draw in four is untinted and opaque, one is tinted with full alpha, and the other two
    // take a random alpha as well.
    d.colour = shade == 0 ? engine::Color4B::WHITE
                          : engine::Color4B(channel(), channel(), channel(), shade == 1 ? kFull : channel());
    // A draw with alpha 0 must leave the frame as it was, whatever its picture or tint.
    if (random() % 8 == 0) d.colour.a = 0;
    if (d.source >= 0) {
        const Source& s = sources[static_cast<size_t>(d.source)];
        const bool whole = random() % 2 == 0;
        d.sx0 = whole ? 0 : in(0, s.width - 1);
        d.sy0 = whole ? 0 : in(0, s.height - 1);
        // Starting at sx0 + 1 keeps the part at least one pixel wide. In a picture 9 wide with sx0
        // at 8, the only choice left is 9.
        d.sx1 = whole ? s.width : in(d.sx0 + 1, s.width);
        d.sy1 = whole ? s.height : in(d.sy0 + 1, s.height);
        d.flipX = random() % 4 == 0;
        d.flipY = random() % 4 == 0;
    }
    const unsigned size = random() % 5;
    // Both are 0 for a fill, so the branch for a draw at its own size has to check for a source
    // first; a fill with that pick gets a random size below.
    const int partW = d.sx1 - d.sx0, partH = d.sy1 - d.sy0;
    if (d.source >= 0 && size <= 1) {
        d.w = partW;  // at its own size
        d.h = partH;
    } else if (size == 4) {
        d.w = in(frameW, frameW * 3);  // larger than the frame: scaled as drawn, not kept
        d.h = in(frameH, frameH * 3);
    } else {
        d.w = in(1, frameW);
        d.h = in(1, frameH);
    }
    // Up to half of the rectangle may hang off the left or top, yet at least one pixel stays
    // inside the frame. With w = 10, x is -5 at the lowest and columns 0 to 4 still show.
    d.x = in(-d.w / 2, frameW - 1);
    d.y = in(-d.h / 2, frameH - 1);
    d.prepared = random() % 3 == 0;
    return d;
}

// The quad the renderer is given for a draw: corners bottom left, bottom right, top right, top left, in
// the engine's coordinates (y upwards), the picture's rows from the top.
void quadOf(const Draw& d, const std::vector<Source>& sources, int frameH, engine::Vertex quad[4]) {
    // A fill keeps all texture coordinates at 0.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    if (d.source >= 0) {
        const Source& s = sources[static_cast<size_t>(d.source)];
        // Coordinates are fractions at the pixels' edges, not their centres: columns 3 to 6 of a
        // picture 9 wide become 1/3 and 2/3.
        uLeft = static_cast<float>(d.sx0) / static_cast<float>(s.width);
        uRight = static_cast<float>(d.sx1) / static_cast<float>(s.width);
        vTop = static_cast<float>(d.sy0) / static_cast<float>(s.height);
        vBottom = static_cast<float>(d.sy1) / static_cast<float>(s.height);
        // A flip swaps texture coordinates and leaves the corners where they are, so the rectangle
        // itself stays upright with left below right.
        if (d.flipX) std::swap(uLeft, uRight);
        if (d.flipY) std::swap(vTop, vBottom);
    }
    const float left = static_cast<float>(d.x), right = static_cast<float>(d.x + d.w);
    // Turns y over: in a frame 30 high, a draw at y = 4 with h = 10 has its bottom at 16 and its
    // top at 26. frameH must be the height of the surface drawn into, which is the target's height
    // for draws into the target.
    const float bottom = static_cast<float>(frameH - d.y - d.h), top = static_cast<float>(frameH - d.y);
    const engine::Color4B& c = d.colour;
    quad[0] = {left, bottom, c.r, c.g, c.b, c.a, uLeft, vBottom};
    quad[1] = {right, bottom, c.r, c.g, c.b, c.a, uRight, vBottom};
    quad[2] = {right, top, c.r, c.g, c.b, c.a, uRight, vTop};
    quad[3] = {left, top, c.r, c.g, c.b, c.a, uLeft, vTop};
}

// The draw one pixel at a time: the fill or the picture's pixel (sampled from the picture scaled,
// mirrored and tinted as drawn, when it is not at its own size) blended by the plain loop.
void plainDraw(std::vector<Pixel>& frame, int frameW, int frameH, const std::vector<Source>& sources,
               const Draw& d) {
    if (d.colour.a == 0) return;
    const engine::Color4B& c = d.colour;
    // Clips to the frame by starting and ending the loops inside it. The offsets below still count
    // from d.x and d.y, so a draw hanging off the left shows its later columns instead of being
    // shifted.
    for (int row = std::max(d.y, 0); row < std::min(d.y + d.h, frameH); ++row) {
        for (int col = std::max(d.x, 0); col < std::min(d.x + d.w, frameW); ++col) {
            Pixel& dest = frame[static_cast<size_t>(row) * frameW + col];
            if (d.source < 0) {
                pixels::blendColourRowPlain(&dest, 1, pixels::pack(c.r, c.g, c.b, c.a));
                continue;
            }
            const Source& s = sources[static_cast<size_t>(d.source)];
            const int partW = d.sx1 - d.sx0, partH = d.sy1 - d.sy0;
            Pixel from = 0;
            // A picture at its own size is tinted and faded in one blend. A flipped one goes
            // through the scaling below even when the sizes match.
            if (partW == d.w && partH == d.h && !d.flipX && !d.flipY) {
                from = s.at(d.sx0 + col - d.x, d.sy0 + row - d.y);
                const uint8_t modulation[4] = {c.r, c.g, c.b, c.a};
                pixels::blendRowPlain(&dest, &from, 1, modulation);
                continue;
            }
            // Rebuilding the whole picture for each pixel is slow but keeps no state between
            // pixels, and the pictures are small. The part is then addressed as a corner inside
            // it, with the full width as row stride.
            std::vector<Pixel> whole(static_cast<size_t>(s.width) * s.height);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) whole[static_cast<size_t>(y) * s.width + x] = s.at(x, y);
            // Asks for a single pixel of the scaled part, at the column and row counted from the
            // draw's corner. With d.x = -5, frame column 0 takes column 5 of the scaled picture.
            const pixels::ScaleJob job{whole.data() + static_cast<size_t>(d.sy0) * s.width + d.sx0,
                                       s.width,
                                       partW,
                                       partH,
                                       d.w,
                                       d.h,
                                       d.flipX,
                                       d.flipY,
                                       {c.r, c.g, c.b},
                                       col - d.x,
                                       row - d.y,
                                       1,
                                       1};
            pixels::scale(job, &from, 1);
            // The tint went in while scaling, so only the opacity is applied here; passing the
            // colour again would tint twice.
            const uint8_t fade[4] = {kFull, kFull, kFull, c.a};
            pixels::blendRowPlain(&dest, &from, 1, fade);
        }
    }
}

// Frames of draws, each frame the last one's draws again with some changed (another tint, opacity,
// size or flip) and some new, so that kept copies are hit, missed and dropped.
std::vector<std::vector<Draw>> randomFrames(std::mt19937& random, const std::vector<Source>& sources,
                                            int frameW, int frameH) {
    constexpr int kFrames = 4, kDraws = 14;
    std::vector<std::vector<Draw>> frames;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<Draw> draws;
        for (int i = 0; i < kDraws; ++i) {
            // Once a frame has a draw and there is a frame before it, 2 picks in 10 repeat a draw
            // of this frame, 5 take one from the last frame and 3 are new. In the first frame,
            // whatever is not a repeat is new.
            const unsigned pick = random() % 10;
            if (!draws.empty() && pick < 2) {
                draws.push_back(draws[random() % draws.size()]);  // the same again in this frame
            } else if (!frames.empty() && pick < 7) {
                Draw again = frames.back()[random() % frames.back().size()];
                // At most one thing changes, and 0 leaves the draw exactly as it was, the case in
                // which a kept copy can be used again.
                const unsigned change = random() % 6;
                // The value XORed in is 1 to 255, never 0, so red is certain to differ.
                if (change == 1) again.colour.r = static_cast<uint8_t>(again.colour.r ^ (1 + random() % 255));
                if (change == 2) again.colour.a = static_cast<uint8_t>(random() & 0xff);
                if (change == 3) again.flipX = !again.flipX;
                // Adds -1, 0 or 1, with 1 as the least width. One pixel is enough to turn a draw
                // at its own size into a scaled one.
                if (change == 4) again.w = std::max(1, again.w + static_cast<int>(random() % 3) - 1);
                if (change == 5) again.prepared = !again.prepared;
                draws.push_back(again);
            } else {
                draws.push_back(randomDraw(random, sources, frameW, frameH));
            }
        }
        frames.push_back(draws);
    }
    return frames;
}

// The parameter chooses the renderer: true for the one that decodes ahead, false for the plain
// offscreen one.
class RendererPlainPathTest : public ::testing::TestWithParam<bool> {};

// For each seed, builds the sources and frames, then gives every draw both to the renderer and to
// plainDraw and compares the results after each frame. The renderer lives through all frames of a
// seed, so copies it kept from earlier frames are tested too.
TEST_P(RendererPlainPathTest, RandomDrawsLeaveThePixelsOfThePlainPerPixelBlend) {
    const bool ahead = GetParam();
    constexpr unsigned kSeeds = 60;
    const unsigned first =
        std::getenv("GS_RENDER_SEED") != nullptr
            ? static_cast<unsigned>(std::strtoul(std::getenv("GS_RENDER_SEED"), nullptr, 10))
            : 1;
    // A seed from the environment is run alone; otherwise seeds 1 to 60 are run.
    const unsigned count = std::getenv("GS_RENDER_SEED") != nullptr ? 1 : kSeeds;
    testsupport::TempDir dir("gs-plain-path");
    ASSERT_FALSE(dir.path().empty());
    for (unsigned seed = first; seed < first + count; ++seed) {
        // This one generator feeds everything below, so adding, removing or moving a call to it
        // changes what a seed stands for. None of the calls depends on the renderer chosen.
        std::mt19937 random(seed);
        const int frameW = 24 + static_cast<int>(random() % 40),
                  frameH = 24 + static_cast<int>(random() % 40);
        std::vector<Source> sources = makeSources(random);
        // Last, a render target: its pixels are what each frame draws into it first.
        const int targetW = 5 + static_cast<int>(random() % 8), targetH = 5 + static_cast<int>(random() % 8);
        // Taken before the target is added, so it is the target's index in sources and, as its
        // texture is also added last, in textures.
        const size_t target = sources.size();
        sources.push_back(Source{"render target", targetW, targetH,
                                 std::vector<uint8_t>(static_cast<size_t>(targetW) * targetH * 4, 0)});
        const std::vector<std::vector<Draw>> frames = randomFrames(random, sources, frameW, frameH);

        auto renderer = ahead ? engine::SdlRenderer::createOffscreenDecodingAhead(frameW, frameH)
                              : engine::SdlRenderer::createOffscreen(frameW, frameH);
        ASSERT_NE(renderer, nullptr);
        // Pictures from files (decoded on threads when ahead) and the same given as pixels.
        std::vector<void*> textures;
        for (size_t i = 0; i < target; ++i) {
            void* texture = nullptr;
            const std::string path = dir.path() + "/source" + std::to_string(i) + ".png";
            // If the file cannot be written, the picture is given as pixels like in the other
            // mode, and the comparison still holds.
            if (ahead && writePng(path, sources[i])) {
                int w = 0, h = 0;
                texture = renderer->loadTexture(path, w, h);
                EXPECT_EQ(w, sources[i].width);
                EXPECT_EQ(h, sources[i].height);
            } else {
                texture =
                    renderer->createTexture(sources[i].rgba.data(), sources[i].width, sources[i].height);
            }
            ASSERT_NE(texture, nullptr);
            textures.push_back(texture);
        }
        textures.push_back(renderer->createRenderTarget(targetW, targetH));
        ASSERT_NE(textures.back(), nullptr);
        const engine::Color4B clear(static_cast<uint8_t>(random() & 0xff),
                                    static_cast<uint8_t>(random() & 0xff),
                                    static_cast<uint8_t>(random() & 0xff), kFull);
        std::vector<Pixel> plain;
        for (size_t f = 0; f < frames.size(); ++f) {
            // The expected frame starts from the clear colour each time and carries nothing over,
            // while the renderer may.
            plain.assign(static_cast<size_t>(frameW) * frameH,
                         pixels::pack(clear.r, clear.g, clear.b, kFull));
            renderer->beginFrame(clear);
            std::string drawn;
            // Most frames draw the target anew: cleared (often to nothing), then perhaps a fill.
            if (f == 0 || random() % 3 != 0) {
                // Half of the wipes have alpha 0 but still a random colour, and the expected
                // pixels keep that colour under the alpha.
                const engine::Color4B wipe(
                    static_cast<uint8_t>(random() & 0xff), static_cast<uint8_t>(random() & 0xff),
                    static_cast<uint8_t>(random() & 0xff),
                    random() % 2 == 0 ? uint8_t{0} : static_cast<uint8_t>(random() & 0xff));
                std::vector<Pixel> into(static_cast<size_t>(targetW) * targetH,
                                        pixels::pack(wipe.r, wipe.g, wipe.b, wipe.a));
                // The target is set before beginFrame so that the wipe clears the target and not
                // the window's frame, which was begun above.
                renderer->setRenderTarget(textures[target]);
                renderer->beginFrame(wipe);
                drawn += "\n  target cleared to " + std::to_string(wipe.r) + "," + std::to_string(wipe.g) +
                         "," + std::to_string(wipe.b) + "," + std::to_string(wipe.a);
                if (random() % 3 != 0) {
                    // Only the place, size and colour of this draw are used: making it a fill also
                    // rules out drawing the target into itself.
                    Draw fill = randomDraw(random, sources, targetW, targetH);
                    fill.source = -1;
                    fill.prepared = false;
                    // The size is cut after the place was chosen, so the fill may miss the target
                    // altogether: 15 wide at x = -7, cut to 5, it ends before column 0. Both sides
                    // must then leave the target alone.
                    fill.w = std::min(fill.w, targetW);
                    fill.h = std::min(fill.h, targetH);
                    engine::Vertex quad[4];
                    quadOf(fill, sources, targetH, quad);
                    renderer->drawQuad(nullptr, quad);
                    plainDraw(into, targetW, targetH, sources, fill);
                    drawn += "; into it " + fill.describe();
                }
                renderer->setRenderTarget(nullptr);
                // Must come before the frame's draws, as plainDraw reads the target's pixels from
                // here. When a frame skips the redraw, both sides keep the pixels of the last one.
                std::memcpy(sources[target].rgba.data(), into.data(), into.size() * sizeof(Pixel));
            }
            for (const Draw& d : frames[f]) {
                engine::Vertex quad[4];
                quadOf(d, sources, frameH, quad);
                void* texture = d.source >= 0 ? textures[static_cast<size_t>(d.source)] : nullptr;
                // Fills have no texture and are never prepared. The draw follows at once, so it
                // may come before work done ahead has finished.
                if (d.prepared && texture != nullptr) renderer->prepareQuad(texture, quad);
                renderer->drawQuad(texture, quad);
                plainDraw(plain, frameW, frameH, sources, d);
                drawn += "\n  " + d.describe();
            }
            renderer->endFrame();
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(renderer->readPixels(rgba, w, h));
            ASSERT_EQ(w, frameW);
            ASSERT_EQ(h, frameH);
            int wrong = 0, firstX = -1, firstY = -1;
            for (int i = 0; i < w * h; ++i) {
                uint8_t want[4];
                std::memcpy(want, &plain[static_cast<size_t>(i)], sizeof want);
                // A shown frame has no alpha of its own.
                if (std::memcmp(want, rgba.data() + static_cast<size_t>(i) * 4, 3) != 0 && wrong++ == 0) {
                    // Reached for the first differing pixel only, while wrong goes on counting the
                    // rest. In a frame 30 wide, i = 65 is column 5 of row 2.
                    firstX = i % w;
                    firstY = i / w;
                }
            }
            if (wrong != 0) {
                // The message lists the draws of the failing frame alone; what earlier frames left
                // behind comes back by replaying the seed.
                ADD_FAILURE() << "seed " << seed << (ahead ? " (decoding ahead)" : "") << ", frame " << f
                              << " of " << frameW << "x" << frameH << ": " << wrong
                              << " pixels differ from the plain path, the "
                              << "first at " << firstX << "," << firstY
                              << " (replay with GS_RENDER_SEED=" << seed << "); sources:" <<
                    [&] {
                        std::string kinds;
                        for (const Source& s : sources)
                            kinds +=
                                " " + s.kind + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
                        return kinds;
                    }()
                              << "; draws:" << drawn;
                // Stops at the first bad frame, so later seeds are not tried and one fault is
                // reported once.
                return;
            }
        }
        for (void* texture : textures) renderer->destroyTexture(texture);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererPlainPathTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must differ from each other.
                             return param.param ? std::string("DecodingAhead") : std::string("Offscreen");
                         });

}  // namespace
