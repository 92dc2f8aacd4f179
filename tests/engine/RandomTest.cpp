// The engine's random integers and the affine transform arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Random.h"

namespace enginetest {
namespace {

TEST(RandomTest, UniformIntStaysInItsClosedRangeAndReachesBothEnds) {
    struct Case {
        int min, max;
    } cases[] = {{0, 1}, {1, 6}, {-3, 3}, {2, 2}, {0, 15}, {-2147483647 - 1, 2147483647}};
    for (const Case& c : cases) {
        // Seeding anew makes a case independent of what ran before it, and the seed is printed so
        // that a failure can be replayed.
        const uint64_t seed = 1234u + static_cast<uint64_t>(c.max);
        engine::Random::seed(seed);
        std::map<int, int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int value = engine::random(c.min, c.max);
            ASSERT_GE(value, c.min) << "seed " << seed;
            ASSERT_LE(value, c.max) << "seed " << seed;
            ++seen[value];
        }
        // Taken in 64 bits, as the span of the full int range is 4294967295, which an int cannot
        // hold.
        const long long span = static_cast<long long>(c.max) - c.min;
        // Only small ranges can be filled by 4000 draws. Each value must come up more than half as
        // often as an even spread would give: for 0 to 15 that is more than 125 times where 250
        // are expected.
        if (span < 16) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(span + 1)) << "seed " << seed;
            for (const auto& entry : seen) EXPECT_GT(entry.second, 4000 / (span + 1) / 2) << "seed " << seed;
        }
    }
}

TEST(RandomTest, AnEmptyOrReversedRangeGivesItsMinimum) {
    EXPECT_EQ(engine::random(5, 5), 5);
    // Both arguments stay in their places: the answer is the first one, 9, even though it is the
    // larger.
    EXPECT_EQ(engine::random(9, 3), 9);
}

TEST(RandomTest, TheSameSeedReplaysTheSameNumbers) {
    auto draw = [](uint64_t seed) {
        engine::Random::seed(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(engine::random(0, 1000));
        // A signed draw joins the list as whole millionths, which shows that it follows the same
        // seed as the integers.
        values.push_back(static_cast<int>(engine::Random::uniformSigned() * 1e6f));
        return values;
    };
    EXPECT_EQ(draw(1), draw(1));
    EXPECT_NE(draw(1), draw(2));
}

TEST(RandomTest, UniformSignedSpansMinusOneToOne) {
    engine::Random::seed(99);
    // Each starts at the opposite end, so the first draw replaces both.
    float low = 1, high = -1;
    for (int i = 0; i < 10000; ++i) {
        const float value = engine::Random::uniformSigned();
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // An even spread puts about 50 of the 10000 draws into each outer hundredth, so missing one
    // would point to a range that stops short.
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
}

TEST(AffineTransformTest, ConcatAppliesTheRightHandSideFirstAndInverseUndoes) {
    engine::AffineTransform scale;
    scale.a = 2;
    scale.d = 3;
    engine::AffineTransform move;
    move.tx = 10;
    move.ty = -5;
    const engine::Point2D p(1, 1);
    // The scale runs first: (1, 1) becomes (2, 3) and then moves to (12, -2). The other way round
    // it moves to (11, -4) and is then scaled to (22, -12).
    const engine::Point2D scaledThenMoved = move.concat(scale).apply(p);
    EXPECT_EQ(scaledThenMoved, engine::Point2D(12, -2));
    const engine::Point2D movedThenScaled = scale.concat(move).apply(p);
    EXPECT_EQ(movedThenScaled, engine::Point2D(22, -12));
    const engine::Point2D back = move.concat(scale).inverse().apply(scaledThenMoved);
    EXPECT_NEAR(back.x, 1, 1e-6f);
    EXPECT_NEAR(back.y, 1, 1e-6f);
    engine::AffineTransform collapsed;
    // With a at 0 the determinant is 0 and no true inverse exists. The result only has to be
    // finite, so that no infinity or NaN gets into later positions.
    collapsed.a = 0;
    const engine::Point2D finite = collapsed.inverse().apply(p);
    EXPECT_TRUE(std::isfinite(finite.x) && std::isfinite(finite.y));
}

TEST(AffineTransformTest, TheBoxOfARotatedRectangleHoldsAllItsCorners) {
    engine::AffineTransform quarterTurn;
    // These values send (x, y) to (y, -x). The corner (4, 2) lands on (2, -4), so the box runs
    // from 0 to 2 across and from -4 to 0 upwards.
    quarterTurn.a = 0;
    quarterTurn.b = -1;
    quarterTurn.c = 1;
    quarterTurn.d = 0;
    const engine::Rect box = quarterTurn.apply(engine::Rect(0, 0, 4, 2));
    EXPECT_EQ(box.origin, engine::Point2D(0, -4));
    EXPECT_EQ(box.size, engine::Size(2, 4));
    EXPECT_FLOAT_EQ(engine::Point2D(3, 4).length(), 5);
}

TEST(ColorTest, FloatColoursClampAndRoundToBytes) {
    // 1.5 is held at 255 and -0.2 at 0, while 0.5 * 255 = 127.5 rounds up to 128 and 0.2 gives 51.
    const engine::Color4B bytes = engine::Color4F(1.5f, -0.2f, 0.5f, 0.2f).toBytes();
    EXPECT_EQ(bytes, engine::Color4B(255, 0, 128, 51));
}

}  // namespace
}  // namespace enginetest
