// The off-screen renderer of the headless runner: what it draws is what a window shows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "TempDir.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Renderer.h"

namespace {

// Draws small frames on off-screen renderers and compares the pixels read back with computed
// values, with SDL's own software drawing or with a second renderer. A frame goes through
// beginFrame, the draws, endFrame and then readPixels, which gives RGBA rows from the top although
// quads are placed with y running upwards. Some helpers make a new renderer for one frame, so
// nothing carries over. Other tests keep one renderer over many frames, because they check what it
// retains: scaled copies, prepared quads, decoded pixels and render targets. PNG files are
// written, damaged on purpose and loaded again to check what is refused and when.
engine::Vertex corner(float x, float y, const engine::Color4B& c) { return {x, y, c.r, c.g, c.b, c.a, 0, 0}; }

// The red byte of the pixel at the centre of a 4 x 4 frame after one full-frame quad over black.
int centreRedAfterSolidQuad(const engine::Color4B& colour) {
    auto renderer = engine::SdlRenderer::createOffscreen(4, 4);
    EXPECT_NE(renderer, nullptr);
    // The expectation above does not stop the function, so it must leave before using the null
    // pointer. The -1 lies below every low bound in the table, so the caller's check fails as
    // well.
    if (renderer == nullptr) return -1;
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    // The corners run lower left, lower right, upper right, upper left, the order used for quads
    // throughout these tests. Their texture coordinates stay 0, as the quad is drawn without a
    // texture.
    const engine::Vertex quad[4] = {corner(0, 0, colour), corner(4, 0, colour), corner(4, 4, colour),
                                    corner(0, 4, colour)};
    renderer->drawQuad(nullptr, quad);
    renderer->endFrame();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, width, height));
    // The size is checked before indexing, because a smaller frame would put the centre pixel
    // outside the vector.
    if (width != 4 || height != 4) return -1;
    // Row 2, column 2 of a frame 4 wide is pixel 10, so its red byte is at index 40.
    return rgba[(2 * 4 + 2) * 4];
}

TEST(SdlRendererTest, AnUntexturedQuadBlendsWithWhatIsBelowIt) {
    // Over black the red byte is 255 * alpha / 255, so white at alpha 150 should give about 150.
    // The range of 148 to 152 leaves room for rounding, while the opaque and clear cases must be
    // exact.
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

// The pixels of one frame of width x height drawn by draw over black, rows from the top.
template <typename Draw>
std::vector<uint8_t> frameOf(int width, int height, Draw draw) {
    // A new renderer for every call keeps textures and scaled copies of one frame from affecting
    // the next.
    auto renderer = engine::SdlRenderer::createOffscreen(width, height);
    std::vector<uint8_t> rgba;
    if (renderer == nullptr) {
        // ASSERT macros need a function that returns void, so the failure is recorded by hand and
        // an empty vector returned. Callers that index the pixels have to check for it first.
        ADD_FAILURE() << "no off-screen renderer";
        return rgba;
    }
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    // An ASSERT that fails inside the caller's lambda returns from the lambda alone. The frame is
    // still ended and read back, showing whatever was drawn up to then.
    draw(*renderer);
    renderer->endFrame();
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    return rgba;
}

// An opaque picture whose red byte is its column and green byte its row, both scaled to 0..255, so a
// drawn pixel tells which part of the picture it shows.
std::vector<uint8_t> positionPicture(int width, int height) {
    // Both sides must be at least 2, since the scaling below divides by width - 1 and height - 1.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Dividing by width - 1 makes the last column reach exactly 255. In a picture 8 wide,
            // column 3 gets 3 * 255 / 7 = 109 and column 7 gets 255.
            pixel[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            pixel[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            // Blue is 255 throughout, so over a black frame it tells whether a pixel is covered by
            // the picture at all.
            pixel[2] = 255;
            pixel[3] = 255;
        }
    }
    return rgba;
}

TEST(SdlRendererTest, APictureWiderThanTheScreenIsDrawnWholeAtItsCorners) {
    constexpr int kScreenWidth = 720;
    constexpr int kScreenHeight = 1280;
    // The star game's praise picture (1200 x 360) 0.1 s after a pop at 720 x 1280, where the scene
    // graph puts its corners.
    constexpr int kPictureWidth = 1200;
    // The quad below is 1404 x 421.2, which is this picture scaled by 1.17 in both directions.
    constexpr int kPictureHeight = 360;
    constexpr float kLeft = -342.000061f, kRight = 1062.0f, kBottom = 272.399994f, kTop = 693.599976f;
    // A difference of 4 in 255 is about 22 screen pixels across the 1404 wide quad and about 7
    // down its height of 421. A picture squeezed to the screen's width would be off by far more:
    // its left edge would show red near 0 instead of 62.
    constexpr int kTolerance = 4;
    const std::vector<uint8_t> picture = positionPicture(kPictureWidth, kPictureHeight);
    const std::vector<uint8_t> rgba = frameOf(kScreenWidth, kScreenHeight, [&](engine::Renderer& renderer) {
        // The texture is made inside the lambda because it belongs to the renderer that frameOf
        // creates for this frame.
        void* texture = renderer.createTexture(picture.data(), kPictureWidth, kPictureHeight);
        ASSERT_NE(texture, nullptr);
        // The lower corners take v = 1 and the upper ones v = 0, as picture rows count from the
        // top while y runs upwards.
        const engine::Vertex quad[4] = {{kLeft, kBottom, 255, 255, 255, 255, 0, 1},
                                        {kRight, kBottom, 255, 255, 255, 255, 1, 1},
                                        {kRight, kTop, 255, 255, 255, 255, 1, 0},
                                        {kLeft, kTop, 255, 255, 255, 255, 0, 0}};
        renderer.drawQuad(texture, quad);
    });
    // An empty result means that no renderer could be made, and the indexing below would then read
    // outside the vector.
    ASSERT_FALSE(rgba.empty());
    // The screen cuts the picture left and right; these are the corners of what is left, one pixel in.
    const int top = static_cast<int>(kScreenHeight - kTop) + 1;
    // Screen rows count from the top, so y is turned over: 1280 - 272.4 = 1007.6, cut to 1007 and
    // moved in by one to 1006. The upper row is 586.4, cut to 586 and moved in to 587.
    const int bottom = static_cast<int>(kScreenHeight - kBottom) - 1;
    const struct Corner {
        const char* what;
        int x, y;
    } corners[] = {
        {"upper left", 1, top},
        {"upper right", kScreenWidth - 2, top},
        {"lower left", 1, bottom},
        {"lower right", kScreenWidth - 2, bottom},
    };
    for (const Corner& c : corners) {
        // A pixel is sampled at its centre, hence the 0.5. At x = 1 this gives (1.5 + 342) / 1404
        // = 0.245, a red of about 62, and at x = 718 it gives 0.755, about 193.
        const float u = (c.x + 0.5f - kLeft) / (kRight - kLeft);
        // Here v is measured downwards from the quad's top edge at row 586.4. Row 587 gives 1.1 /
        // 421.2 = 0.003, a green near 1, and row 1006 gives 0.997, near 254.
        const float v = (c.y + 0.5f - (kScreenHeight - kTop)) / (kTop - kBottom);
        const uint8_t* pixel = &rgba[(static_cast<size_t>(c.y) * kScreenWidth + c.x) * 4];
        EXPECT_NEAR(pixel[0], u * 255, kTolerance) << c.what;
        EXPECT_NEAR(pixel[1], v * 255, kTolerance) << c.what;
        // Blue is the same all over the picture and 0 in the cleared frame, so it needs no
        // tolerance: any other value means that the corner is not fully covered.
        EXPECT_EQ(pixel[2], 255) << c.what;
    }
}

TEST(SdlRendererTest, OpaquePicturesCoverAndEverythingElseBlends) {
    constexpr int kSize = 8;
    // The two alphas multiply: pictureAlpha comes from the texture's pixels, quadAlpha from the
    // colour it is drawn with. Either one below 255 has to let the white show, even when the other
    // is 255.
    struct Case {
        const char* what;
        uint8_t pictureAlpha, quadAlpha;
    } cases[] = {
        {"an opaque picture at full opacity covers", 255, 255},
        {"an opaque picture fading lets the white through", 255, 128},
        {"a see-through picture at full opacity blends", 128, 255},
        {"a clear picture leaves the white", 0, 255},
    };
    for (const Case& c : cases) {
        // Green and blue stay 0 in the picture, so any green in the result comes from the white
        // underneath.
        std::vector<uint8_t> red(kSize * kSize * 4, 0);
        for (size_t i = 0; i < red.size(); i += 4) {
            red[i] = 255;
            red[i + 3] = c.pictureAlpha;
        }
        const std::vector<uint8_t> rgba = frameOf(kSize, kSize, [&](engine::Renderer& renderer) {
            void* picture = renderer.createTexture(red.data(), kSize, kSize);
            ASSERT_NE(picture, nullptr);
            const engine::Rect whole(0, 0, kSize, kSize);
            // The white goes down first and covers the whole frame, so the picture drawn next has
            // something to blend with in every pixel.
            renderer.drawRect(nullptr, engine::AffineTransform::identity(), whole,
                              engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, 255));
            renderer.drawRect(picture, engine::AffineTransform::identity(), whole,
                              engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, c.quadAlpha));
        });
        ASSERT_FALSE(rgba.empty()) << c.what;
        // The pixel at row 4, column 4 lies well inside the rectangle, away from its edges.
        const uint8_t* centre = &rgba[((kSize / 2) * kSize + kSize / 2) * 4];
        // A red picture over white: green shows how much of the white is left, none under an opaque
        // cover, all under a clear one.
        const int expectedGreen = 255 - c.pictureAlpha * c.quadAlpha / 255;
        // The expected green is 0 for 255 and 255, 127 for 255 and 128, 127 for 128 and 255, and
        // 255 for a picture of alpha 0. The 2 allows for rounding in the blend.
        EXPECT_NEAR(centre[1], expectedGreen, 2) << c.what;
    }
}

TEST(SdlRendererTest, AShotHoldsTheFrameExactlyAndIsTheSameFileEveryTime) {
    constexpr int kSize = 64;
    const std::vector<uint8_t> picture = positionPicture(kSize, kSize);
    testsupport::TempDir folder("renderer-files-1");
    const std::string dir = folder.path();
    // An empty file name draws the picture from memory, any other name loads it from that file.
    // Both ways share the same rectangle, so the two frames differ in their source alone.
    const auto drawPicture = [&](engine::Renderer& renderer, const std::string& file) {
        int width = 0, height = 0;
        void* texture = file.empty() ? renderer.createTexture(picture.data(), kSize, kSize)
                                     : renderer.loadTexture(file, width, height);
        // On failure this leaves the lambda but not the test, so the frame stays black and the
        // later comparison fails too.
        ASSERT_NE(texture, nullptr);
        renderer.drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, kSize, kSize),
                          engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, 255));
    };
    auto renderer = engine::SdlRenderer::createOffscreen(kSize, kSize);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    drawPicture(*renderer, "");
    renderer->endFrame();
    // The shot is taken after endFrame, when the frame is complete, and twice from the same frame,
    // so that the two files can be compared byte for byte.
    ASSERT_TRUE(renderer->savePng(dir + "/first.png"));
    ASSERT_TRUE(renderer->savePng(dir + "/second.png"));
    EXPECT_EQ(readBytes(dir + "/first.png"), readBytes(dir + "/second.png"));
    // The folder does not exist, so the file cannot be created. The failure has to come back as
    // false.
    EXPECT_FALSE(renderer->savePng(dir + "/no/such/folder/shot.png"));

    // The saved file goes through a second renderer at its own size of 64 x 64. No scaling is
    // involved and the picture is opaque, so every byte must survive drawing, saving, loading and
    // drawing again.
    const std::vector<uint8_t> shown =
        frameOf(kSize, kSize, [&](engine::Renderer& again) { drawPicture(again, dir + "/first.png"); });
    EXPECT_TRUE(shown == picture) << "the shot read back differs from the frame";
}

// Offsets within a PNG file as the renderer writes it: the signature, then IHDR, then the first IDAT.
constexpr size_t kFirstDataChunk = 8 + 12 + 13;
// A chunk starts with four bytes of length and four of type, its data follow, and a four-byte
// checksum closes it.
constexpr size_t kChunkDataOffset = 8;

// PNG stores its numbers with the highest byte first: 0x01020304 is written as 01 02 03 04. The
// four bytes from at onwards must already exist, because the string is not grown.
void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // The cast to unsigned char matters where char is signed: a byte such as 0xff would otherwise
    // become -1 and set all the higher bits of the result.
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(SdlRendererTest, PicturesFromFilesAreSizedAtOnceAndDamagedOnesAreRefused) {
    // The frame and the picture have the same size, so the saved file is the picture itself, and
    // the loaded width and height can be checked against one constant.
    constexpr int kSize = 16;
    const std::vector<uint8_t> picture = positionPicture(kSize, kSize);
    testsupport::TempDir folder("renderer-files-2");
    const std::string dir = folder.path();
    {
        auto maker = engine::SdlRenderer::createOffscreen(kSize, kSize);
        ASSERT_NE(maker, nullptr);
        maker->beginFrame(engine::Color4B(0, 0, 0, 255));
        maker->drawRect(maker->createTexture(picture.data(), kSize, kSize),
                        engine::AffineTransform::identity(), engine::Rect(0, 0, kSize, kSize),
                        engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, 255));
        maker->endFrame();
        // The file under test comes from savePng rather than from a stored asset, so the offsets
        // above apply to it.
        ASSERT_TRUE(maker->savePng(dir + "/whole.png"));
    }
    const std::string whole = readBytes(dir + "/whole.png");
    // The four bytes after the first length field must name the data chunk. If another chunk stood
    // here, the edits below would damage the wrong part of the file.
    ASSERT_EQ(whole.substr(kFirstDataChunk + 4, 4), "IDAT");
    // The length field counts the data alone, without the type or the checksum, so the checksum
    // begins at dataAt + dataLength.
    const size_t dataLength = bigEndianAt(whole, kFirstDataChunk);
    const size_t dataAt = kFirstDataChunk + kChunkDataOffset;

    // A byte of the compressed pixels changed, with the chunk's checksum made to match again: nothing
    // short of inflating the pixels tells that the picture is damaged.
    std::string resealed = whole;
    // An exclusive or with a constant that is not zero is sure to change the byte, whatever it
    // was.
    resealed[dataAt + dataLength - 1] = static_cast<char>(resealed[dataAt + dataLength - 1] ^ 0x5a);
    // A chunk's checksum covers its type and data but not its length. The sum therefore starts
    // four bytes into the chunk and runs over 4 + dataLength bytes.
    const auto* chunk = reinterpret_cast<const Bytef*>(resealed.data() + kFirstDataChunk + 4);
    putBigEndian(resealed, dataAt + dataLength, static_cast<uint32_t>(crc32(0L, chunk, 4 + dataLength)));
    std::string scribbled = whole;
    // This byte changes in the same way, but the stored checksum is left alone, so reading the
    // chunks is enough to notice the damage.
    scribbled[dataAt + dataLength / 2] = static_cast<char>(scribbled[dataAt + dataLength / 2] ^ 0x5a);
    // The closing IEND chunk carries no data and is therefore 12 bytes long: length, type and
    // checksum.
    std::string noEnd = whole.substr(0, whole.size() - 12);
    std::string hugeHeader = whole;
    // The width begins 16 bytes into the file, after the signature and the header chunk's length
    // and type. This is its highest byte, so a width of 16 becomes 0x7f000010.
    hugeHeader[8 + 8] = 0x7f;  // a width of about two billion pixels, its checksum made to match
    const auto* header = reinterpret_cast<const Bytef*>(hugeHeader.data() + 8 + 4);
    // The header's checksum stands after its 13 bytes of data, at offset 29, and covers the 17
    // bytes of type and data that begin at offset 12.
    putBigEndian(hugeHeader, 8 + 8 + 13, static_cast<uint32_t>(crc32(0L, header, 4 + 13)));

    // The two flags are separate because loading and decoding can end differently: a file may give
    // a texture with the right size and still have no pixels to draw.
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        bool drawsPicture;
    } cases[] = {
        {"a sound picture loads and draws", whole, true, true},
        {"a picture cut short is refused", whole.substr(0, whole.size() / 2), false, false},
        {"a picture without its closing chunk is refused", noEnd, false, false},
        {"a scribbled byte breaks the checksum and is refused", scribbled, false, false},
        {"a header beyond libpng's sizes is refused", hugeHeader, false, false},
        {"pixels that cannot be inflated load by size but draw nothing", resealed, true, false},
        {"noise is refused", std::string(200, 'x'), false, false},
    };
    // The expected empty frame has alpha 255 in every pixel, since frameOf clears to opaque black.
    // A vector of plain zeros would not match it.
    const std::vector<uint8_t> black = [&] {
        std::vector<uint8_t> rgba(picture.size(), 0);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return rgba;
    }();
    for (const Case& c : cases) {
        const std::string path = dir + "/case.png";
        // Every case is written to the same path. The renderer made by frameOf is new each time,
        // so it cannot answer from what it knew of the previous case.
        writeBytes(path, c.bytes);
        const std::vector<uint8_t> shown = frameOf(kSize, kSize, [&](engine::Renderer& renderer) {
            int width = 0, height = 0;
            void* texture = renderer.loadTexture(path, width, height);
            EXPECT_EQ(texture != nullptr, c.loads) << c.what;
            // A refused file draws nothing, so the frame stays black, which is what the table
            // expects of it.
            if (texture == nullptr) return;
            // The size must be right even for the file whose pixels cannot be inflated, because it
            // is given at loading, before the damage is found.
            EXPECT_EQ(width, kSize) << c.what;
            EXPECT_EQ(height, kSize) << c.what;
            renderer.drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, kSize, kSize),
                              engine::Renderer::kFullTexture, engine::Color4B(255, 255, 255, 255));
            // The texture goes before frameOf ends the frame, so a draw already asked for has to
            // survive the loss of its texture.
            renderer.destroyTexture(texture);
        });
        EXPECT_TRUE(shown == (c.drawsPicture ? picture : black)) << c.what;
    }
}

// A picture with colour and alpha changing across it, so that a misplaced, mirrored or wrongly scaled
// copy shows.
std::vector<uint8_t> gradientPicture(int width, int height) {
    // The colours come from the position picture and only the alpha is replaced. In a picture 20
    // wide it rises from 64 in column 0 to 64 + 19 * 191 / 20 = 245 in the last. It stays below
    // 255 at any width, so every pixel blends.
    std::vector<uint8_t> rgba = positionPicture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = static_cast<uint8_t>(64 + (x * 191) / width);
    return rgba;
}

// The quad as SDL's own software renderer draws it over black, y flipped as the engine's y runs upwards.
std::vector<uint8_t> drawnBySdl(int width, int height, const std::vector<uint8_t>& picture, int pictureWidth,
                                int pictureHeight, const engine::Vertex quad[4]) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws straight into the surface's memory, so the surface has to
    // outlive it and is freed last.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // This mode applies to geometry without a texture. A texture carries a blend mode of its own,
    // which is set further down.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = nullptr;
    // An empty picture stands for a plain coloured quad: the texture stays null and the vertex
    // colours are used alone.
    if (!picture.empty()) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pictureWidth,
                                    pictureHeight);
        SDL_UpdateTexture(texture, nullptr, picture.data(), pictureWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Linear scaling is asked for explicitly, as SDL would otherwise take the nearest pixel
        // and the scaled cases could not be compared.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // SDL's y runs downwards, so with a height of 48 a corner at y = 5 goes to 43. The texture
        // coordinates need no change, as v already counts from the picture's top.
        vertices[i].position = {quad[i].x, static_cast<float>(height) - quad[i].y};
        vertices[i].color = {quad[i].r, quad[i].g, quad[i].b, quad[i].a};
        vertices[i].tex_coord = {quad[i].u, quad[i].v};
    }
    // Two triangles make the quad, sharing the diagonal from the lower right corner (1) to the
    // upper left one (3).
    const int indices[6] = {0, 1, 3, 1, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    // SDL may only queue the geometry. The surface is read directly below, so the queue has to be
    // carried out first.
    SDL_RenderFlush(renderer);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4,
    // while the result is packed without gaps.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * width * 4],
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(width) * 4);
    // The alpha is set to opaque, so the comparison with our frame rests on its colours and
    // requires our own alpha to be close to 255.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // The texture belongs to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    if (texture != nullptr) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return rgba;
}

TEST(SdlRendererTest, UprightRectanglesLookAsSdlsOwnDrawingWithinRounding) {
    constexpr int kWidth = 64, kHeight = 48, kPicture = 20;
    constexpr int kRounding = 4;  // SDL's blend and scaling round differently in places
    // One picture has alpha below 255 everywhere and the other is opaque, so the cases cover both
    // blending and plain covering.
    const std::vector<uint8_t> picture = gradientPicture(kPicture, kPicture);
    const std::vector<uint8_t> opaque = positionPicture(kPicture, kPicture);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* picture;
        // These are the edges of the rectangle, not an origin with a size: left 7 and right 19
        // make the scaled-down case 12 pixels wide for a picture of 20.
        float left, bottom, right, top;
        // Swapping the pairs mirrors the picture. The usual 0, 1, 1, 0 puts its last row at the
        // bottom, while 1, 0, 0, 1 turns it over in both directions.
        float u0, v0, u1, v1;  // at the left and bottom corner, at the right and top one
        engine::Color4B colour;
    } cases[] = {
        {"an opaque colour", nullptr, 3, 5, 40, 30, 0, 1, 1, 0, {200, 40, 90, 255}},
        {"a see-through colour", nullptr, 3.5f, 5.25f, 40.75f, 30, 0, 1, 1, 0, {200, 40, 90, 100}},
        {"an opaque picture at its size", &opaque, 10, 10, 30, 30, 0, 1, 1, 0, {255, 255, 255, 255}},
        {"a see-through picture, tinted", &picture, 10, 10, 30, 30, 0, 1, 1, 0, {255, 128, 64, 200}},
        {"a picture scaled up", &picture, 2, 3, 55, 45, 0, 1, 1, 0, {255, 255, 255, 255}},
        {"a picture scaled down and tinted", &picture, 7, 9, 19, 17, 0, 1, 1, 0, {90, 255, 255, 255}},
        {"a picture mirrored both ways", &picture, 5, 4, 45, 40, 1, 0, 0, 1, {255, 255, 255, 180}},
        {"part of a picture, past the edge",
         &opaque,
         -13,
         -7,
         50,
         40,
         0.25f,
         0.75f,
         0.75f,
         0.25f,
         {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        const engine::Vertex quad[4] = {
            {c.left, c.bottom, c.colour.r, c.colour.g, c.colour.b, c.colour.a, c.u0, c.v0},
            {c.right, c.bottom, c.colour.r, c.colour.g, c.colour.b, c.colour.a, c.u1, c.v0},
            {c.right, c.top, c.colour.r, c.colour.g, c.colour.b, c.colour.a, c.u1, c.v1},
            {c.left, c.top, c.colour.r, c.colour.g, c.colour.b, c.colour.a, c.u0, c.v1}};
        // Both sides draw the same four vertices over opaque black. The texture is made anew on
        // each side, from the same bytes.
        const std::vector<uint8_t> ours = frameOf(kWidth, kHeight, [&](engine::Renderer& renderer) {
            void* texture = c.picture != nullptr
                                ? renderer.createTexture(c.picture->data(), kPicture, kPicture)
                                : nullptr;
            renderer.drawQuad(texture, quad);
        });
        const std::vector<uint8_t> theirs =
            drawnBySdl(kWidth, kHeight, c.picture != nullptr ? *c.picture : std::vector<uint8_t>(), kPicture,
                       kPicture, quad);
        // The loop below indexes both vectors by the size of one, so the sizes have to agree
        // before it runs.
        ASSERT_EQ(ours.size(), theirs.size()) << c.what;
        // The largest difference in any single byte is what counts. An average would hide one
        // wrong row or column at an edge.
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - theirs[i]));
        EXPECT_LE(worst, kRounding) << c.what;
    }
}

TEST(SdlRendererTest, AScaledCopyIsKeptWhileItsSizeHoldsAndFollowsARenderTargetsChanges) {
    constexpr int kSize = 32;
    // One renderer serves the whole test, because the copies it keeps from one frame to the next
    // are what is being counted.
    auto renderer = engine::SdlRenderer::createOffscreen(kSize, kSize);
    ASSERT_NE(renderer, nullptr);
    const std::vector<uint8_t> picture = positionPicture(8, 8);
    void* texture = renderer->createTexture(picture.data(), 8, 8);
    // A size of 0 gives a frame that leaves the picture out but is otherwise begun and ended as
    // usual.
    const auto frameDrawing = [&](float size) {
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        if (size > 0)
            renderer->drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, size, size),
                               engine::Renderer::kFullTexture, engine::Color4B::WHITE);
        renderer->endFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        renderer->readPixels(rgba, w, h);
        return rgba;
    };
    // A picture of 8 x 8 drawn at 20 x 20 has to be scaled, so this frame leaves one copy behind.
    const std::vector<uint8_t> first = frameDrawing(20);
    EXPECT_EQ(renderer->scaledCopies(), 1u);
    EXPECT_EQ(frameDrawing(20), first) << "the kept copy draws what the first frame drew";
    EXPECT_EQ(renderer->scaledCopies(), 1u);
    // Both frames ask for a new size. If the copies at 20 and 21 were still kept after the second
    // one, the count would be 3.
    frameDrawing(21);
    frameDrawing(22);
    EXPECT_EQ(renderer->scaledCopies(), 1u) << "a size that changes every frame keeps only the frame's own";
    // An empty frame is enough to let the last copy go. The texture itself stays valid until it is
    // destroyed below.
    frameDrawing(0);
    EXPECT_EQ(renderer->scaledCopies(), 0u) << "a frame that does not draw it drops it";
    renderer->destroyTexture(texture);

    // A render target drawn scaled, then drawn into again: the next frame shows what it holds now.
    void* target = renderer->createRenderTarget(kSize, kSize);
    ASSERT_NE(target, nullptr);
    // The result is three bytes of the frame, red, green and blue, taken where the target was
    // drawn at half its size. Alpha is left out.
    const auto targetIn = [&](const engine::Color4B& colour) {
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        renderer->setRenderTarget(target);
        // With the target set, this second beginFrame clears the target and not the frame already
        // begun. Setting the target back to null continues that frame.
        renderer->beginFrame(engine::Color4B(0, 0, 0, 0));
        renderer->drawRect(nullptr, engine::AffineTransform::identity(), engine::Rect(0, 0, kSize, kSize),
                           engine::Renderer::kFullTexture, colour);
        renderer->setRenderTarget(nullptr);
        renderer->drawRect(target, engine::AffineTransform::identity(),
                           engine::Rect(0, 0, kSize / 2, kSize / 2), engine::Renderer::kFullTexture,
                           engine::Color4B::WHITE);
        renderer->endFrame();
        // The sampled pixel is row 28, column 4, so its bytes start at (28 * 32 + 4) * 4 = 3600.
        // The target covers the lower left 16 x 16, which is rows 16 to 31 from the top.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        renderer->readPixels(rgba, w, h);
        // The lower left corner, where the target is drawn.
        return std::vector<uint8_t>(rgba.begin() + ((kSize - 4) * kSize + 4) * 4,
                                    rgba.begin() + ((kSize - 4) * kSize + 4) * 4 + 3);
    };
    EXPECT_EQ(targetIn(engine::Color4B(255, 0, 0, 255)), (std::vector<uint8_t>{255, 0, 0}));
    // The target is the same and so is its drawn size. A copy kept from the call before, chosen by
    // size alone, would still show red here.
    EXPECT_EQ(targetIn(engine::Color4B(0, 0, 255, 255)), (std::vector<uint8_t>{0, 0, 255}));
    renderer->destroyTexture(target);
}

// Writes RGBA rows (from the top) as a PNG file with its alpha, as the assets are.
bool writeRgbaPng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so the clean-up for a failed write
    // stands here. Both pointers are set before the setjmp and not changed after it, so they still
    // hold their values after a jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The header has to be in the file before the first row is written.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4));
    // This writes what is left of the compressed rows and the closing chunk. Without it the file
    // would count as cut short.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a failure there makes the whole
    // write fail.
    return std::fclose(file) == 0;
}

// The quad drawRect gives the renderer for rect and uv with an identity transform.
struct QuadOf {
    // The order is the one used by the other quads here: lower left, lower right, upper right,
    // upper left.
    engine::Vertex vertices[4];
    // The rectangle's lower edge takes the larger v and its upper edge the smaller one, because v
    // counts from the picture's top while y runs upwards. Having the vertices at hand lets a test
    // pass the same quad to prepareQuad and to drawQuad.
    QuadOf(const engine::Rect& rect, const engine::Rect& uv, const engine::Color4B& c) {
        const float xs[4] = {rect.getMinX(), rect.getMaxX(), rect.getMaxX(), rect.getMinX()};
        const float ys[4] = {rect.getMinY(), rect.getMinY(), rect.getMaxY(), rect.getMaxY()};
        const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMaxX(), uv.getMinX()};
        const float vs[4] = {uv.getMaxY(), uv.getMaxY(), uv.getMinY(), uv.getMinY()};
        for (int i = 0; i < 4; ++i) vertices[i] = {xs[i], ys[i], c.r, c.g, c.b, c.a, us[i], vs[i]};
    }
};

struct Drawn {
    std::vector<uint8_t> rgba;
    // The number of scaled copies the renderer still held once the frame had ended.
    size_t copies = 0;
};

// One frame of a picture file drawn by a quad over a part-drawn frame, by a renderer that decodes ahead
// or not; before it, the renderer is asked to prepare the quads in prepare (ahead only) and, when
// drawnFirst, draws the picture once at its own size.
Drawn drawFile(bool ahead, const std::string& path, const QuadOf& quad, const std::vector<QuadOf>& prepare,
               bool drawnFirst) {
    constexpr int kFrameWidth = 48, kFrameHeight = 40;
    // Both kinds of renderer go through the same steps below, so a difference in the result can
    // only come from decoding ahead.
    auto renderer = ahead ? engine::SdlRenderer::createOffscreenDecodingAhead(kFrameWidth, kFrameHeight)
                          : engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight);
    Drawn drawn;
    if (renderer == nullptr) {
        ADD_FAILURE() << "no off-screen renderer";
        return drawn;
    }
    // Guards the comparison: if the second kind did not prepare ahead after all, the tests would
    // compare two equal renderers and prove nothing.
    EXPECT_EQ(renderer->preparesAhead(), ahead);
    int width = 0, height = 0;
    void* texture = renderer->loadTexture(path, width, height);
    EXPECT_NE(texture, nullptr);
    // Drawing the picture at its own size makes the renderer decode it before it is asked to
    // prepare anything. Without this, the preparing may meet a picture that is still being
    // decoded.
    if (drawnFirst) {
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        renderer->drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, width, height),
                           engine::Renderer::kFullTexture, engine::Color4B::WHITE);
        renderer->endFrame();
    }
    // The quads are prepared between loading and the frame, outside any beginFrame and endFrame.
    for (const QuadOf& early : prepare) renderer->prepareQuad(texture, early.vertices);
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    // A coloured strip covers the left 20 columns and leaves the rest black, so a picture with
    // alpha blends with two different backgrounds in one frame.
    renderer->drawRect(nullptr, engine::AffineTransform::identity(), engine::Rect(0, 0, 20, 40),
                       engine::Renderer::kFullTexture, engine::Color4B(30, 90, 200, 255));
    renderer->drawQuad(texture, quad.vertices);
    renderer->endFrame();
    // This overwrites width and height, which held the picture's size until now, with the size of
    // the frame.
    EXPECT_TRUE(renderer->readPixels(drawn.rgba, width, height));
    // The copies are counted before the texture is destroyed, while they can still exist.
    drawn.copies = renderer->scaledCopies();
    renderer->destroyTexture(texture);
    return drawn;
}

TEST(SdlRendererTest, AQuadPreparedAheadDrawsExactlyWhatItDrawsUnprepared) {
    constexpr int kPictureWidth = 24, kPictureHeight = 18;
    testsupport::TempDir folder("renderer-prepared");
    const std::string path = folder.path() + "/prepared.png";
    // The picture has alpha below 255 throughout, so a copy that was scaled or tinted in another
    // way shows in the blended result.
    ASSERT_TRUE(
        writeRgbaPng(path, gradientPicture(kPictureWidth, kPictureHeight), kPictureWidth, kPictureHeight));
    const engine::Color4B white = engine::Color4B::WHITE;
    const engine::Rect whole = engine::Renderer::kFullTexture;
    struct Case {
        const char* what;
        // These rectangles are an origin with a size, unlike the edges in the table of the SDL
        // comparison. A negative size in uv turns the picture over.
        engine::Rect rect, uv;
        engine::Color4B colour;
    } cases[] = {
        {"smaller than the picture", {3, 2, 17, 11}, whole, white},
        {"larger, at fractional corners", {1.5f, 0.25f, 40.7f, 33.2f}, whole, white},
        {"mirrored", {2, 2, 30, 20}, {1, 0, -1, 1}, white},
        {"upside down", {2, 2, 30, 20}, {0, 1, 1, -1}, white},
        {"a part of the picture, larger", {5, 5, 30, 30}, {0.25f, 0.25f, 0.5f, 0.5f}, white},
        {"tinted and faded", {0, 0, 36, 27}, whole, engine::Color4B(200, 150, 90, 128)},
        {"at its own size: no copy", {4, 4, kPictureWidth, kPictureHeight}, whole, white},
        {"partly off the frame", {-10, 20, 40, 30}, whole, white},
        {"wholly off the frame", {60, 50, 30, 20}, whole, white},
        {"far larger than the frame", {-200, -200, 500, 500}, whole, white},
        {"clear", {0, 0, 36, 27}, whole, engine::Color4B(255, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuadOf quad(c.rect, c.uv, c.colour);
        // The reference decodes when it draws and prepares nothing. It is drawn once per case and
        // serves both orders of decoding below.
        const Drawn plain = drawFile(false, path, quad, {}, false);
        for (bool drawnFirst : {false, true}) {
            SCOPED_TRACE(drawnFirst ? "decoded before it was prepared" : "prepared while decoding");
            // The prepared quad is exactly the one drawn, so the copy made ahead is fit to be used
            // as it is.
            const Drawn prepared = drawFile(true, path, quad, {quad}, drawnFirst);
            EXPECT_TRUE(prepared.rgba == plain.rgba) << "a prepared copy draws other pixels";
            // Preparing must not change what is kept: a case that needs no copy, such as the
            // picture at its own size, has to end without one here as well.
            EXPECT_EQ(prepared.copies, plain.copies);
            // Prepared at other sizes (and twice at this one): the frame draws the same, and keeps only
            // what it drew.
            const QuadOf other(
                engine::Rect(c.rect.origin.x, c.rect.origin.y, c.rect.size.width + 3, c.rect.size.height + 1),
                c.uv, c.colour);
            // The other quad is 3 wider and 1 higher, so 17 x 11 becomes 20 x 12. It comes first
            // in the list, so a renderer that used whatever was prepared first would draw the
            // wrong copy.
            const Drawn elsewhere = drawFile(true, path, quad, {other, quad, quad}, drawnFirst);
            EXPECT_TRUE(elsewhere.rgba == plain.rgba) << "a copy prepared at another size was drawn";
            EXPECT_EQ(elsewhere.copies, plain.copies);
        }
    }
}

TEST(SdlRendererTest, PreparingAPictureThatCannotBeDecodedDrawsNothingAsWithoutPreparing) {
    constexpr int kSize = 16;
    testsupport::TempDir folder("renderer-files-3");
    const std::string dir = folder.path();
    ASSERT_TRUE(writeRgbaPng(dir + "/sound.png", gradientPicture(kSize, kSize), kSize, kSize));
    const std::string whole = readBytes(dir + "/sound.png");
    // The edit below relies on the first data chunk standing right after the header, and this file
    // was written by the helper above instead of savePng.
    ASSERT_EQ(whole.substr(kFirstDataChunk + 4, 4), "IDAT");
    // A byte of the compressed pixels changed and the chunk's checksum made to match: the file loads by
    // its size, and only decoding finds it damaged.
    const size_t dataLength = bigEndianAt(whole, kFirstDataChunk);
    const size_t dataAt = kFirstDataChunk + kChunkDataOffset;
    std::string resealed = whole;
    resealed[dataAt + dataLength - 1] = static_cast<char>(resealed[dataAt + dataLength - 1] ^ 0x5a);
    const auto* chunk = reinterpret_cast<const Bytef*>(resealed.data() + kFirstDataChunk + 4);
    // The new sum is stored after the data it covers, so the chunk passes its check although its
    // content has changed.
    putBigEndian(resealed, dataAt + dataLength, static_cast<uint32_t>(crc32(0L, chunk, 4 + dataLength)));
    writeBytes(dir + "/resealed.png", resealed);
    // The quad is 30 x 25 for a picture of 16 x 16, so a scaled copy would be needed if the pixels
    // could be had.
    const QuadOf quad(engine::Rect(2, 2, 30, 25), engine::Renderer::kFullTexture, engine::Color4B::WHITE);
    const Drawn plain = drawFile(false, dir + "/resealed.png", quad, {}, false);
    const Drawn prepared = drawFile(true, dir + "/resealed.png", quad, {quad}, false);
    EXPECT_TRUE(prepared.rgba == plain.rgba);
    // A failed decoding must not leave an empty or half-made copy behind to be counted or drawn.
    EXPECT_EQ(prepared.copies, 0u);
    // The sound file does draw, prepared or not: the damaged one drew nothing, not the same by chance.
    EXPECT_FALSE(drawFile(true, dir + "/sound.png", quad, {quad}, false).rgba == plain.rgba);
}

TEST(SdlRendererTest, ARenderTargetClearedToNothingLeavesTheFrameAsItIsUntilDrawnInto) {
    constexpr int kWidth = 48, kHeight = 40;
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    // The picture fills the whole frame and varies from pixel to pixel, so even a slight change
    // made by the target on top can be seen.
    const std::vector<uint8_t> picture = gradientPicture(kWidth, kHeight);
    void* texture = renderer->createTexture(picture.data(), kWidth, kHeight);
    void* target = renderer->createRenderTarget(kWidth, kHeight);
    ASSERT_NE(target, nullptr);
    // The frame: the picture, then (after reading it back) the target drawn over it in tiles that do
    // not divide the frame evenly, so that most are drawn at another size than their part.
    const auto frame = [&](const engine::Color4B& clear, bool drawInto, bool withTarget) {
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        // The target is cleared, and perhaps drawn into, within the frame that later shows it. The
        // switch back to null must come before the picture is drawn, or the picture would land in
        // the target.
        renderer->setRenderTarget(target);
        renderer->beginFrame(clear);
        if (drawInto)
            renderer->drawRect(nullptr, engine::AffineTransform::identity(), engine::Rect(0, 0, 12, 12),
                               engine::Renderer::kFullTexture, engine::Color4B(255, 0, 0, 255));
        renderer->setRenderTarget(nullptr);
        renderer->drawRect(texture, engine::AffineTransform::identity(), engine::Rect(0, 0, kWidth, kHeight),
                           engine::Renderer::kFullTexture, engine::Color4B::WHITE);
        if (withTarget) {
            // The tiles are 48 / 7 = 6.86 wide and 40 / 6 = 6.67 high, so their edges fall between
            // pixels. Row 0 is the lowest on the screen and takes v from 5/6 to 1, the lowest part
            // of the target.
            constexpr int kTilesX = 7, kTilesY = 6;
            const float tileWidth = static_cast<float>(kWidth) / kTilesX;
            const float tileHeight = static_cast<float>(kHeight) / kTilesY;
            for (int row = 0; row < kTilesY; ++row)
                for (int column = 0; column < kTilesX; ++column)
                    renderer->drawRect(
                        target, engine::AffineTransform::identity(),
                        engine::Rect(column * tileWidth, row * tileHeight, tileWidth, tileHeight),
                        engine::Rect(static_cast<float>(column) / kTilesX,
                                     1.0f - static_cast<float>(row + 1) / kTilesY, 1.0f / kTilesX,
                                     1.0f / kTilesY),
                        engine::Color4B(255, 200, 100, 180));
        }
        renderer->endFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        renderer->readPixels(rgba, w, h);
        return rgba;
    };
    // The reference leaves the target's tiles out altogether, and everything else in the frame is
    // the same.
    const std::vector<uint8_t> pictureOnly = frame(engine::Color4B(0, 0, 0, 0), false, false);
    // The order of the cases matters, as they share one renderer and one target. The last one
    // clears to nothing after the target has held something, so whatever marks it as empty must be
    // set again.
    struct Case {
        const char* what;
        engine::Color4B clear;
        bool drawInto;
        bool changesTheFrame;
    } cases[] = {
        {"cleared to nothing", engine::Color4B(0, 0, 0, 0), false, false},
        {"cleared to a colour of alpha 0", engine::Color4B(90, 40, 250, 0), false, false},
        {"cleared to nothing, then drawn into", engine::Color4B(0, 0, 0, 0), true, true},
        {"cleared to a colour that shows", engine::Color4B(0, 0, 0, 40), false, true},
        {"cleared to nothing again", engine::Color4B(0, 0, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> shown = frame(c.clear, c.drawInto, true);
        // This checks both directions: an empty target must leave every byte as it was, and one
        // with content must change at least one.
        EXPECT_EQ(shown != pictureOnly, c.changesTheFrame);
        if (!c.changesTheFrame) {
            // A target with nothing in it should not cost a scaled copy, even though its tiles
            // were drawn.
            EXPECT_EQ(renderer->scaledCopies(), 0u);
        }
        // The same frame again shows the same.
        EXPECT_TRUE(frame(c.clear, c.drawInto, true) == shown);
    }
    renderer->destroyTexture(target);
    renderer->destroyTexture(texture);
}

// A frame of draws of one picture: each at a rectangle, in a tint; none for a frame that does not draw it.
struct PictureDraw {
    // The rectangle is in frame coordinates with y upwards. The whole picture is drawn into it, as
    // drawFrame passes the full texture.
    engine::Rect rect;
    engine::Color4B colour;
};
using FrameOfDraws = std::vector<PictureDraw>;

// Unlike frameOf, this draws on a renderer that lives on, so what it kept from earlier frames can
// show. The texture must come from that same renderer, and an empty list gives a plain black
// frame.
std::vector<uint8_t> drawFrame(engine::SdlRenderer& renderer, void* texture, const FrameOfDraws& draws) {
    renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
    for (const PictureDraw& draw : draws) {
        const QuadOf quad(draw.rect, engine::Renderer::kFullTexture, draw.colour);
        renderer.drawQuad(texture, quad.vertices);
    }
    renderer.endFrame();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_TRUE(renderer.readPixels(rgba, width, height));
    return rgba;
}

TEST(SdlRendererTest, APictureFromAFileHoldsWhatItIsDrawnAtAndDrawsExactlyAsWhenFirstDecoded) {
    constexpr int kFrameWidth = 64, kFrameHeight = 48;
    constexpr int kPictureWidth = 40, kPictureHeight = 30;
    // Past every time the renderer keeps full-size pixels that frames no longer need.
    constexpr int kSettlingFrames = 90;
    testsupport::TempDir folder("renderer-held");
    const std::string path = folder.path() + "/held.png";
    ASSERT_TRUE(
        writeRgbaPng(path, gradientPicture(kPictureWidth, kPictureHeight), kPictureWidth, kPictureHeight));
    // The picture decoded at its own size takes 40 * 30 * 4 = 4800 bytes, the measure for the case
    // that has to keep it.
    const size_t fullBytes = static_cast<size_t>(kPictureWidth) * kPictureHeight * 4;
    const engine::Color4B white = engine::Color4B::WHITE;
    const PictureDraw small{{2, 3, 20, 15}, white};
    const PictureDraw larger{{1, 1, 60, 45}, white};
    // Same place and size as small, but in another tint. The table counts it as a copy of its own,
    // so the tint is part of what tells two copies apart.
    const PictureDraw tinted{{2, 3, 20, 15}, engine::Color4B(200, 120, 60, 255)};
    const PictureDraw whole{{5, 5, kPictureWidth, kPictureHeight}, white};
    // The size changes with every frame, from 10 x 8 at frame 0 to 21 x 19 at frame 11, so no copy
    // can be used twice.
    const auto growing = [](int frame) {
        return PictureDraw{{0, 0, 10.0f + static_cast<float>(frame), 8.0f + static_cast<float>(frame)},
                           engine::Color4B::WHITE};
    };
    struct Case {
        const char* what;
        std::vector<FrameOfDraws> frames;  // played in turn, then the last one held for kSettlingFrames
        size_t settledHeld;                // bytes held once settled
    };
    std::vector<FrameOfDraws> growth;
    for (int frame = 0; frame < 12; ++frame) growth.push_back({growing(frame)});
    growth.push_back({small});
    // Empty frames stand between some of the draws, so the picture goes out of use and comes back,
    // each time needing a size that may have been let go.
    std::vector<FrameOfDraws> backAndForth = {{small}, {}, {larger}, {small}, {larger}, {}, {}, {small}};
    // The sizes are width * height * 4. The case with three draws needs (300 * 2 + 2700) * 4 =
    // 13200 bytes, since the tinted copy counts as well. The last case holds one empty frame
    // rather than no frames, because the settling repeats the last entry and so needs one.
    const Case cases[] = {
        {"drawn smaller: only the copy", {{small}}, 20u * 15 * 4},
        {"drawn larger: only the copy", {{larger}}, 60u * 45 * 4},
        {"at two sizes and a tint in one frame: the three copies",
         {{small, larger, tinted}},
         (20u * 15 * 2 + 60u * 45) * 4},
        {"at its own size: the picture", {{whole}}, fullBytes},
        {"growing frame after frame, then still", growth, 20u * 15 * 4},
        {"smaller, larger and smaller again, with frames between", backAndForth, 20u * 15 * 4},
        {"drawn, then no longer: nothing", {{small}, {}}, 0},
        {"never drawn: nothing", {{}}, 0},
    };
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoding ahead" : "decoding when drawn");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto renderer = ahead
                                ? engine::SdlRenderer::createOffscreenDecodingAhead(kFrameWidth, kFrameHeight)
                                : engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight);
            ASSERT_NE(renderer, nullptr);
            int width = 0, height = 0;
            void* texture = renderer->loadTexture(path, width, height);
            ASSERT_NE(texture, nullptr);
            std::vector<FrameOfDraws> frames = c.frames;
            // The last frame is repeated 90 times, so a case with one frame plays 91. What is held
            // right after a change may still include full-size pixels, which is why the exact
            // amount is checked only at the end.
            frames.insert(frames.end(), kSettlingFrames, c.frames.back());
            for (size_t i = 0; i < frames.size(); ++i) {
                // Whatever it let go of, each frame is what a renderer meeting the picture afresh draws.
                auto fresh = engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight);
                // The fresh renderer decodes the file when it draws, so it is the reference for
                // both kinds of renderer under test.
                void* freshTexture = fresh->loadTexture(path, width, height);
                const std::vector<uint8_t> expected = drawFrame(*fresh, freshTexture, frames[i]);
                fresh->destroyTexture(freshTexture);
                // Stops at the first frame that differs, so the number in the message tells after
                // how many frames it went wrong.
                ASSERT_TRUE(drawFrame(*renderer, texture, frames[i]) == expected) << "frame " << i;
                const engine::SdlRenderer::PictureBytes bytes = renderer->pictureBytes();
                if (!frames[i].empty()) {
                    // While frames are still changing, more may be held than is drawn, but what is
                    // drawn must be among what is held.
                    EXPECT_LE(bytes.drawn, bytes.held) << "frame " << i;
                }
            }
            const engine::SdlRenderer::PictureBytes settled = renderer->pictureBytes();
            // Too much here means that unused copies or full-size pixels stay in memory. Too
            // little means that the picture has to be decoded again for every frame.
            EXPECT_EQ(settled.held, c.settledHeld);
            EXPECT_EQ(settled.drawn, c.settledHeld) << "what is held is what the frame draws";
            renderer->destroyTexture(texture);
        }
    }
}

TEST(SdlRendererTest, APictureWhoseFileIsDamagedAfterItsPixelsWentDrawsNothingAtANewSize) {
    constexpr int kFrameSize = 48, kPictureSize = 32;
    testsupport::TempDir folder("renderer-damaged-later");
    const std::string path = folder.path() + "/damaged-later.png";
    ASSERT_TRUE(writeRgbaPng(path, gradientPicture(kPictureSize, kPictureSize), kPictureSize, kPictureSize));
    auto renderer = engine::SdlRenderer::createOffscreen(kFrameSize, kFrameSize);
    ASSERT_NE(renderer, nullptr);
    int width = 0, height = 0;
    void* texture = renderer->loadTexture(path, width, height);
    ASSERT_NE(texture, nullptr);
    // 20 x 20 is not the picture's own size of 32 x 32, so the frame draws from a scaled copy and
    // the full-size pixels are not needed again.
    const FrameOfDraws kept = {{{0, 0, 20, 20}, engine::Color4B::WHITE}};
    const std::vector<uint8_t> first = drawFrame(*renderer, texture, kept);
    // The pixels went with the first frame; the file is then cut short.
    const std::string bytes = readBytes(path);
    {
        // The file is rewritten at half its length under the same path. The block closes the
        // stream, so the cut is on disk before the next frame is drawn.
        std::ofstream cut(path, std::ios::binary | std::ios::trunc);
        cut.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    EXPECT_TRUE(drawFrame(*renderer, texture, kept) == first) << "the size kept still draws from its copy";
    // A frame without draws gives the black reference for the last check. It also takes the
    // picture out of use for a frame.
    const std::vector<uint8_t> nothing = drawFrame(*renderer, texture, {});
    // No copy of 30 x 30 exists, so the renderer has to go back to the file, which is now cut
    // short. The draw must come to nothing, neither crashing nor stretching an older copy.
    EXPECT_TRUE(drawFrame(*renderer, texture, {{{0, 0, 30, 30}, engine::Color4B::WHITE}}) == nothing)
        << "a size that needs the file again draws nothing once the file cannot be read";
    renderer->destroyTexture(texture);
}

}  // namespace
