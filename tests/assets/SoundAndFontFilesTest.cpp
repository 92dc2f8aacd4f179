// Checks the fonts and the sound effects: each opens, the fonts draw Chinese and Latin, the sounds are short
// and audible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AssetCatalogue.h"
#include "FileBytes.h"

namespace {

using assets_test::assetsRoot;

// Opens the font and sound files below the assets root and tests their content. The font tests
// loop over their files and report the path in each message, while the sounds are parameters of
// one test, so every sound passes or fails under its own name.
TEST(Fonts, EveryFontOpens) {
    for (const auto& rel : assets_test::allFonts()) {
        EXPECT_TRUE(assets_test::fontOpens(assetsRoot() + "/" + rel)) << rel;
    }
}

// The three minijz.ttf paths are one face: the star game, game 2, the 2048 screen and the engine's system
// font must measure texts alike.
TEST(Fonts, TheThreeChineseFontPathsHoldTheSameFace) {
    // Compares bytes, not glyphs, so replacing one copy means replacing all three. The check for
    // an empty first file comes first because three empty results would compare equal.
    const std::string first = readBytes(assetsRoot() + "/fonts/minijz.ttf");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(readBytes(assetsRoot() + "/glimmo/minijz.ttf"), first);
    EXPECT_EQ(readBytes(assetsRoot() + "/game2/fonts/minijz.ttf"), first);
}

// Only font and text decide the result; shows merely words the failure message, together with the
// characters that fontCovers reports in missing.
TEST(Fonts, CoverWhatTheirLabelsShow) {
    struct Case {
        const char* font;
        const char* text;
        const char* shows;
    } cases[] = {
        {"fonts/minijz.ttf", "0123456789-/", "numbers of game-2 tiles and the keypad entry (system font)"},
        {"fonts/minijz.ttf", "关卡最高分目标游戏结束分数新游戏退出", "Chinese captions"},
        {"fonts/minijz.ttf", "Level Best Target Game Over SCORE Quit!:", "English captions"},
        {"fonts/ClearSans-Bold.ttf", "0123456789", "2048 tile and score numbers"},
    };
    for (const auto& c : cases) {
        std::string missing;
        EXPECT_TRUE(assets_test::fontCovers(assetsRoot() + "/" + c.font, c.text, &missing))
            << c.font << " cannot show " << c.shows << ": " << missing;
    }
}

TEST(Fonts, ShipWithTheirLicences) {
    for (const char* rel :
         {"fonts/LICENSE-Apache-2.0.txt", "fonts/minijz-COPYRIGHT.txt", "fonts/ClearSans-COPYRIGHT.txt"}) {
        EXPECT_GT(readBytes(assetsRoot() + "/" + rel).size(), 100u) << rel;
    }
}

// Limits for one effect. Peaks are absolute sample values, so with 1.0 as full scale 0.1 is 20 dB
// below it. The peak limits are exclusive, the durations inclusive.
constexpr double kShortestEffectSeconds = 0.05;
constexpr double kLongestEffectSeconds = 2.0;
constexpr float kAudiblePeak = 0.1f;
constexpr float kClippingPeak = 0.99f;

class EverySound : public testing::TestWithParam<std::string> {};

TEST_P(EverySound, DecodesShortAudibleAndUnclipped) {
    const auto sound = assets_test::loadSound(assetsRoot() + "/" + GetParam());
    // No samples means the decoding failed; stopping here avoids misleading reports about length
    // and loudness.
    ASSERT_FALSE(sound.samples.empty()) << GetParam() << " does not decode";
    EXPECT_GE(sound.seconds(), kShortestEffectSeconds) << GetParam();
    EXPECT_LE(sound.seconds(), kLongestEffectSeconds) << GetParam();
    float peak = 0.0f;
    for (float s : sound.samples) {
        // The absolute value lets negative swings count: samples of -0.5 and 0.2 give a peak of
        // 0.5.
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, kAudiblePeak) << GetParam() << " is nearly silent";
    EXPECT_LT(peak, kClippingPeak) << GetParam() << " clips";
}

INSTANTIATE_TEST_SUITE_P(Assets, EverySound, testing::ValuesIn(assets_test::allSounds()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // Drops folder and extension, so file stems must be unique across
                             // folders and use only letters, digits and underscores to be valid
                             // test names.
                             std::string name = std::filesystem::path(param.param).stem().string();
                             return name;
                         });

}  // namespace
