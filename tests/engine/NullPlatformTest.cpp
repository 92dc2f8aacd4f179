// The null platform of the unit tests: picture sizes as the real renderer reads them, text by its fixed
// rule, and frames back to back.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FileBytes.h"
#include "engine/nodes/Label.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

// Built from the source directory the build passes in, so the tests find the assets from any
// working directory.
const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";

TEST(NullPlatformTest, EveryShippedPictureHasTheSizeTheOffscreenRendererReads) {
    engine::NullPlatform null(480, 800);
    std::unique_ptr<engine::HeadlessPlatform> headless = engine::HeadlessPlatform::create(480, 800);
    // Fatal rather than an expectation, because the loop goes on to use the pointer.
    ASSERT_NE(headless, nullptr);
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        // The two pairs start from different values, so a renderer that left its sizes unset could
        // not match the other by chance.
        int realWidth = 0, realHeight = 0, width = -1, height = -1;
        void* real = headless->renderer().loadTexture(entry.path().string(), realWidth, realHeight);
        ASSERT_NE(real, nullptr);
        headless->renderer().destroyTexture(real);
        EXPECT_NE(null.renderer().loadTexture(entry.path().string(), width, height), nullptr);
        EXPECT_EQ(width, realWidth);
        EXPECT_EQ(height, realHeight);
    }
    // With no pictures found the loop would pass without checking anything.
    EXPECT_GT(pictures, 0);
}

// A side of libpng's limit loads, one pixel more does not, in width and in height alike; the null
// renderer and the window's renderer agree on each, and neither decodes the pixels to tell.
TEST(NullPlatformTest, PictureSidesUpToLibpngsLimitLoadAndOneMoreDoesNot) {
    const std::string bytes = readBytes(kAssets + "/game2/background_top.png");
    // The PNG signature takes 8 bytes and the header chunk 25: length 4, type 4, body 13 and
    // checksum 4. The edits below need all 33.
    ASSERT_GT(bytes.size(), 33u);
    // Returns a copy of the picture with only its stated size changed. The pixel data stays that
    // of the original, so a result depends on the header alone.
    const auto withSize = [&](uint32_t width, uint32_t height) {
        std::string out = bytes;
        const auto put = [&](size_t at, uint32_t value) {
            // PNG numbers are stored most significant byte first: 1000001 becomes 00 0F 42 41.
            for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (24 - 8 * i));
        };
        // Width and height are the first two fields of the header's body, at bytes 16 and 20. The
        // checksum at 29 covers the 17 bytes from 12 on and has to be renewed after both, or the
        // header would be refused for that instead of for its size.
        put(16, width);
        put(20, height);
        // The header chunk's type and body, then its checksum.
        put(29, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(out.data() + 12), 17)));
        return out;
    };
    // With both sides at the limit the pixels would take 1000000 x 1000000 x 4 bytes, about 4 TB,
    // so that case can only load if they are not decoded.
    constexpr uint32_t kLimit = 1000000;
    struct Case {
        const char* name;
        uint32_t width;
        uint32_t height;
        bool loads;
    } cases[] = {
        {"as wide as the limit", kLimit, 1, true},
        {"one pixel too wide", kLimit + 1, 1, false},
        {"as tall as the limit", 1, kLimit, true},
        {"one pixel too tall", 1, kLimit + 1, false},
        {"both sides at the limit", kLimit, kLimit, true},
        {"no width", 0, 1, false},
        {"no height", 1, 0, false},
        {"a side beyond 31 bits", 0x80000000u, 1, false},
    };
    engine::NullRenderer null(480, 800);
    std::unique_ptr<engine::HeadlessPlatform> headless = engine::HeadlessPlatform::create(480, 800);
    ASSERT_NE(headless, nullptr);
    // The process id keeps test runs at the same time from overwriting each other's file.
    const std::string path =
        (fs::temp_directory_path() / ("picture-sides-" + std::to_string(::getpid()) + ".png")).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, withSize(c.width, c.height));
        // The cast gives both entries the same pointer type, which a braced list in a loop needs.
        for (engine::Renderer* renderer : {static_cast<engine::Renderer*>(&null), &headless->renderer()}) {
            // The 7 marks the outputs as untouched: a failed load must leave the caller's sizes as
            // they were.
            int width = 7, height = 7;
            void* texture = renderer->loadTexture(path, width, height);
            EXPECT_EQ(texture != nullptr, c.loads);
            EXPECT_EQ(width, c.loads ? static_cast<int>(c.width) : 7);
            EXPECT_EQ(height, c.loads ? static_cast<int>(c.height) : 7);
            if (texture != nullptr) renderer->destroyTexture(texture);
        }
    }
    std::remove(path.c_str());
}

TEST(NullPlatformTest, FilesThatAreNoPictureLoadAsNone) {
    const std::string png = kAssets + "/game2/background_top.png";
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size fields end at byte 24, and the cases cut and patch the bytes before that. The cut
    // at 20 keeps the width but loses the height; the zero width overwrites bytes 16 to 19.
    ASSERT_GT(bytes.size(), 24u);
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"text", "not a picture at all, but long enough"},
        {"cut inside the header", bytes.substr(0, 20)},
        {"zero width", bytes.substr(0, 16) + std::string(4, '\0') + bytes.substr(20)},
    };
    engine::NullRenderer renderer(480, 800);
    const std::string path =
        (fs::temp_directory_path() / ("null-renderer-picture-" + std::to_string(::getpid()) + ".png"))
            .string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the load reads it.
        std::ofstream(path, std::ios::binary) << c.content;
        int width = 7, height = 7;
        EXPECT_EQ(renderer.loadTexture(path, width, height), nullptr);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 7);
    }
    std::remove(path.c_str());
    int width = 0, height = 0;
    EXPECT_EQ(renderer.loadTexture(kAssets + "/missing.png", width, height), nullptr);
}

// A character is half the font size wide and a line is as tall as the font size. "abcd" at 20
// gives 4 x 10 = 40 by 20. With a newline the longest line counts: 6 x 5 = 30 by two lines of 10.
// A width of 60 holds 6 characters of 10, so 8 of them need two lines, 60 by 40. A maximum width
// of 0 means no wrapping.
TEST(NullPlatformTest, TextIsMeasuredByAFixedRule) {
    const std::string font = kAssets + "/fonts/minijz.ttf";
    struct Case {
        const char* name;
        std::string text, font;
        float fontSize, maxLineWidth;
        engine::Size size;
    } cases[] = {
        {"half the font size per character", "abcd", font, 20, 0, {40, 20}},
        {"lines break at newlines", "ab\nabcdef", font, 10, 0, {30, 20}},
        {"wrapping at the width", "abcdefgh", font, 20, 60, {60, 40}},
        {"empty text", "", font, 20, 0, {0, 0}},
        {"a missing font", "abcd", kAssets + "/fonts/missing.ttf", 20, 0, {0, 0}},
        {"no font size", "abcd", font, 0, 10, {0, 0}},
    };
    engine::NullTextRasterizer text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text.measure(c.text, c.font, c.fontSize, c.maxLineWidth), c.size);
        engine::TextImage image;
        // Rendering must agree with measuring. Where the measured size is empty it reports false
        // and leaves an empty image; otherwise there are 4 bytes per pixel, such as 40 x 20 x 4 =
        // 3200.
        const bool drawn =
            text.render(c.text, c.font, c.fontSize, c.maxLineWidth, engine::TextHAlignment::LEFT, image);
        EXPECT_EQ(drawn, c.size.width > 0);
        EXPECT_EQ(image.width, static_cast<int>(c.size.width));
        EXPECT_EQ(image.height, static_cast<int>(c.size.height));
        EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
    }
}

TEST(NullPlatformTest, SurfacesThatAreNotShownAreSilentAndKeepNoClock) {
    engine::NullPlatform null(480, 800);
    std::unique_ptr<engine::HeadlessPlatform> headless = engine::HeadlessPlatform::create(480, 800);
    ASSERT_NE(headless, nullptr);
    for (engine::Platform* platform :
         {static_cast<engine::Platform*>(&null), static_cast<engine::Platform*>(headless.get())}) {
        EXPECT_FALSE(platform->showsEveryFrame());
        std::string why;
        // No backend would normally call for a reason, so the empty text is what tells intended
        // silence from a failed start.
        EXPECT_EQ(platform->createAudioBackend(why), nullptr);
        EXPECT_EQ(why, "") << "silence is the rule, not a failure";
        // The run plays their frames back to back (tests/app/PlatformRunTest): no clock, no waiting.
        EXPECT_EQ(platform->now(), 0);
        // The call has to return at once; if it really waited, the test would stall here.
        platform->sleep(3600);
        EXPECT_EQ(platform->now(), 0);
        std::vector<engine::InputEvent> events;
        platform->pollEvents(events);
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
