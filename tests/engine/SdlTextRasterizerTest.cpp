// Text measured and rendered by the SDL_ttf rasterizer: the measured size is always the rendered one,
// wrapping keeps within the width, font sizes round to whole pixels, and a missing font is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

namespace {

// GS_SOURCE_DIR anchors the path in the source tree, so the font is named without reference to the
// working directory. The string is built once at static initialization and shared by the tests
// below.
const std::string kFont = std::string(GS_SOURCE_DIR) + "/assets/fonts/minijz.ttf";

// Every case goes through measure and then render with the same text, font, size and wrap width.
// The alignment is passed to render alone, so it may shift lines inside the picture but must not
// change its size.
TEST(SdlTextRasterizerTest, TheMeasuredSizeIsTheRenderedSize) {
    engine::SdlTextRasterizer text;
    struct Case {
        // Printed in place of the text when a check fails, since some texts are raw or broken
        // UTF-8 bytes.
        const char* name;
        std::string text;
        float size;
        // Zero means no wrapping: lines then end only where the text itself breaks them.
        float maxLineWidth;
        engine::TextHAlignment alignment;
    } cases[] = {
        {"one line", "Score 12345", 24, 0, engine::TextHAlignment::LEFT},
        {"Chinese", "\xe5\xbc\x80\xe5\xa7\x8b\xe6\xb8\xb8\xe6\x88\x8f", 30, 0,
         engine::TextHAlignment::CENTER},
        {"line breaks", "first\nsecond line\nthird", 20, 0, engine::TextHAlignment::RIGHT},
        {"wrapped", "a fairly long sentence that must wrap onto several lines", 20, 120,
         engine::TextHAlignment::CENTER},
        {"a fractional size", "2048", 17.6f, 0, engine::TextHAlignment::LEFT},
        {"a wrap far past any picture", "Score 12345", 24, 1.0e12f, engine::TextHAlignment::LEFT},
        {"a wrap that is no number", "Score 12345", 24, std::nanf(""), engine::TextHAlignment::LEFT},
        {"spaces around", "  6 combo  ", 36, 0, engine::TextHAlignment::LEFT},
        {"one space", " ", 24, 0, engine::TextHAlignment::LEFT},
        {"a glyph the font lacks", "star \xf0\x9f\x8c\x9f", 24, 0, engine::TextHAlignment::LEFT},
        {"broken UTF-8",
         "ab\xff\xfe"
         "cd",
         24, 0, engine::TextHAlignment::LEFT},
    };
    for (const Case& c : cases) {
        const engine::Size measured = text.measure(c.text, kFont, c.size, c.maxLineWidth);
        engine::TextImage image;
        // ASSERT rather than EXPECT, because the checks below read the image. A failed render
        // therefore ends the whole test, leaving later cases unrun.
        ASSERT_TRUE(text.render(c.text, kFont, c.size, c.maxLineWidth, c.alignment, image)) << c.name;
        EXPECT_EQ(measured.width, image.width) << c.name;
        EXPECT_EQ(measured.height, image.height) << c.name;
        // This holds even for a single space, for a glyph the font lacks and for broken UTF-8:
        // non-empty text in a usable font must still give a picture with some width.
        EXPECT_GT(image.width, 0) << c.name;
        // Four bytes a pixel with no padding between rows: a 10 by 5 picture needs exactly 200
        // bytes. The cast comes first so that the product is worked out in size_t.
        EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4) << c.name;
        // The guard skips the width bound for 0, which means no limit, and for the NaN case, since
        // any comparison with NaN is false. The 1.0e12 case does enter and passes easily.
        if (c.maxLineWidth > 0) {
            EXPECT_LE(image.width, c.maxLineWidth) << c.name;
        }
        // Measuring again after a render of other text gives the same answer.
        text.measure("something else", kFont, 12, 0);
        EXPECT_EQ(text.measure(c.text, kFont, c.size, c.maxLineWidth), measured) << c.name;
    }
}

// One font drawn at sizes that come and go draws every text exactly as a font opened only at that size.
TEST(SdlTextRasterizerTest, AFontDrawnAtManySizesInTurnDrawsAsOneOpenedAtEachSize) {
    // A second font file, so that the shared rasterizer has to switch between fonts as well as
    // between sizes.
    const std::string clearSans = std::string(GS_SOURCE_DIR) + "/assets/fonts/ClearSans-Bold.ttf";
    struct Case {
        std::string font;
        std::string text;
        float size;
        float maxLineWidth;
        engine::TextHAlignment alignment;
    };
    // The order matters: neighbouring cases never share a size, and some sizes return after others
    // have come between. The first font goes 24, 48, 13, 20, 24, 36, 13, and the second 60, 17.6,
    // 60.
    const std::vector<Case> cases = {
        {kFont, "Score 12345", 24, 0, engine::TextHAlignment::LEFT},
        {kFont, "\xe5\xbc\x80\xe5\xa7\x8b\xe6\xb8\xb8\xe6\x88\x8f", 48, 0, engine::TextHAlignment::CENTER},
        {clearSans, "2048", 60, 0, engine::TextHAlignment::LEFT},
        {kFont, "Score 12345", 13, 0, engine::TextHAlignment::LEFT},
        {kFont, "a fairly long sentence that must wrap", 20, 120, engine::TextHAlignment::RIGHT},
        {clearSans, "2048", 17.6f, 0, engine::TextHAlignment::LEFT},
        {kFont, "Score 12345", 24, 0, engine::TextHAlignment::LEFT},
        {kFont, "first\nsecond line", 36, 0, engine::TextHAlignment::CENTER},
        {clearSans, "131072", 60, 0, engine::TextHAlignment::LEFT},
        {kFont, "\xe5\xbc\x80\xe5\xa7\x8b 7", 13, 0, engine::TextHAlignment::LEFT},
    };
    engine::SdlTextRasterizer shared;
    // In the second round every case meets a rasterizer that has already drawn all the others, so
    // a leftover from any size or font would show, even in the first case.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            // Created afresh for each case, so it has seen one font at one size when it draws the
            // reference picture.
            engine::SdlTextRasterizer alone;
            engine::TextImage expected, got;
            ASSERT_TRUE(alone.render(c.text, c.font, c.size, c.maxLineWidth, c.alignment, expected))
                << c.text;
            // The shared rasterizer last drew the previous case at another size, so this measure
            // is the call that has to bring the right size back. The render below then follows at
            // a size already in use.
            EXPECT_EQ(shared.measure(c.text, c.font, c.size, c.maxLineWidth),
                      alone.measure(c.text, c.font, c.size, c.maxLineWidth))
                << c.text << " at " << c.size;
            ASSERT_TRUE(shared.render(c.text, c.font, c.size, c.maxLineWidth, c.alignment, got)) << c.text;
            EXPECT_EQ(got.width, expected.width) << c.text << " at " << c.size;
            EXPECT_EQ(got.height, expected.height) << c.text << " at " << c.size;
            // Compared as a plain truth value, so a failure prints the text and size rather than
            // pixel bytes.
            EXPECT_TRUE(got.rgba == expected.rgba) << c.text << " at " << c.size;
        }
    }
}

TEST(SdlTextRasterizerTest, LinesGrowDownwardsAndWrappingMakesMoreOfThem) {
    engine::SdlTextRasterizer text;
    const engine::Size one = text.measure("line", kFont, 20, 0);
    const engine::Size three = text.measure("line\nline\nline", kFont, 20, 0);
    // The width is that of the widest line, so repeating the same line leaves it unchanged.
    EXPECT_EQ(three.width, one.width);
    // Up to three pixels may be missing from three full line heights: if one line were 24 high,
    // three would have to reach at least 69.
    EXPECT_GE(three.height, 3 * one.height - 3);
    const std::string sentence = "one two three four five six seven";
    EXPECT_GT(text.measure(sentence, kFont, 20, 80).height, text.measure(sentence, kFont, 20, 0).height);
}

// 11.6 and 12.4 both round to 12 and must measure the same. Size 13 must differ, which shows that
// the size does take effect and the equalities are not empty.
TEST(SdlTextRasterizerTest, SizesRoundToWholePixels) {
    engine::SdlTextRasterizer text;
    const engine::Size twelve = text.measure("Hello", kFont, 12, 0);
    EXPECT_EQ(text.measure("Hello", kFont, 11.6f, 0), twelve);
    EXPECT_EQ(text.measure("Hello", kFont, 12.4f, 0), twelve);
    EXPECT_NE(text.measure("Hello", kFont, 13, 0), twelve);
}

// The two kinds of nothing are told apart by what render returns: false for a font that cannot be
// found, true for empty text, which counts as drawn successfully with an empty picture.
TEST(SdlTextRasterizerTest, MissingFontsAndEmptyTextDrawNothing) {
    engine::SdlTextRasterizer text;
    engine::TextImage image;
    EXPECT_EQ(text.measure("Hello", "/no/such/font.ttf", 12, 0), engine::Size());
    EXPECT_FALSE(text.render("Hello", "/no/such/font.ttf", 12, 0, engine::TextHAlignment::LEFT, image));
    EXPECT_EQ(image.width, 0);
    // A size of zero measures as empty even though the font file exists.
    EXPECT_EQ(text.measure("Hello", kFont, 0, 0), engine::Size());
    EXPECT_EQ(text.measure("", kFont, 12, 0), engine::Size());
    EXPECT_TRUE(text.render("", kFont, 12, 0, engine::TextHAlignment::LEFT, image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
}

}  // namespace
