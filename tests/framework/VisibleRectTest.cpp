// Screen metrics against the 480 x 800 design size, the same in all three copies.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "framework/G2VisibleRect.h"
#include "framework/G3VisibleRect.h"
#include "framework/VisibleRect.h"

namespace {

// Sets the director's window size and checks the metrics that the three VisibleRect classes derive
// from it.
struct Case {
    float width, height;
    float scale, scaleX;
};

// scaleX is width / 480, and scale is the mean of that and height / 800. For 720 x 1280 these are
// 1.5 and 1.6, giving 1.55; for 600 x 800 they are 1.25 and 1, giving 1.125.
const Case cases[] = {
    {480, 800, 1.0f, 1.0f},    {720, 1280, 1.55f, 1.5f},
    {240, 400, 0.5f, 0.5f},    {1080, 1920, (2.25f + 2.4f) / 2.0f, 2.25f},
    {600, 800, 1.125f, 1.25f},
};

TEST(VisibleRectTest, ScalesFollowTheWindowSize) {
    for (const Case& c : cases) {
        engine::Director::getInstance()->setWinSize(engine::Size(c.width, c.height));
        EXPECT_EQ(VisibleRect::getScreenSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(VisibleRect::getScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(VisibleRect::getScaleX(), c.scaleX) << c.width << "x" << c.height;
        EXPECT_EQ(G2VisibleRect::getScale(), c.scale);
        EXPECT_EQ(G2VisibleRect::getScaleX(), c.scaleX);
        EXPECT_EQ(G2VisibleRect::getScreenSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(G3VisibleRect::getScale(), c.scale);
        EXPECT_EQ(G3VisibleRect::getScreenSize(), engine::Size(c.width, c.height));
    }
    // The director is shared, so the design size is put back for tests that run later.
    engine::Director::getInstance()->setWinSize(engine::Size(480, 800));
}

}  // namespace
