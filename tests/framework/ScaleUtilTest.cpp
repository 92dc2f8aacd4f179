// Fitting pictures to the screen, including pictures that did not load.
#include <gtest/gtest.h>

#include "framework/ScaleUtil.h"

namespace {

// Feeds screen and picture sizes to ScaleUtil and compares the scale that makes a picture cover
// the screen.
struct CoverCase {
    const char* what;
    engine::Size screen;
    engine::Size picture;
    float scale;
};

// In the first row 720/640 is 1.125 and 1280/960 is 1.3333, so the height wins. In the last row
// the width alone would give 1.125, yet one empty side makes the whole result 1.
const CoverCase coverCases[] = {
    {"the height governs", {720, 1280}, {640, 960}, 1.3333334f},
    {"the width governs", {720, 800}, {480, 800}, 1.5f},
    {"an exact fit", {480, 800}, {480, 800}, 1.0f},
    {"a picture larger than the screen shrinks", {480, 800}, {960, 1000}, 0.8f},
    {"a picture that did not load keeps scale 1", {720, 1280}, {0, 0}, 1.0f},
    {"a picture without height keeps scale 1", {720, 1280}, {640, 0}, 1.0f},
};

TEST(ScaleUtilTest, CoverScaleIsTheLargerRatio) {
    for (const CoverCase& c : coverCases) {
        EXPECT_EQ(ScaleUtil::coverScale(c.screen, c.picture), c.scale) << c.what;
    }
}

TEST(ScaleUtilTest, RatioFallsBackToOneForAnEmptyExtent) {
    EXPECT_EQ(ScaleUtil::ratio(96.0f, 64.0f), 1.5f);
    // Zero and negative extents both skip the division.
    EXPECT_EQ(ScaleUtil::ratio(96.0f, 0.0f), 1.0f);
    EXPECT_EQ(ScaleUtil::ratio(96.0f, -3.0f), 1.0f);
}

}  // namespace
