// The virtual clock: whole frames of 1/60 s from the epoch, with no drift over long runs.
#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessClock.h"

namespace {

TEST(HeadlessClockTest, AdvancesExactlyOneSixtiethPerFrame) {
    constexpr int64_t kEpoch = 1750000000;
    struct Case {
        uint64_t frames;
        int64_t micros;  // after the epoch
    } cases[] = {
        {0, 0}, {1, 16666}, {2, 33333}, {3, 50000}, {60, 1000000}, {61, 1016666}, {216000, 3600000000},
    };
    for (const Case& c : cases) {
        engine::HeadlessClock clock(kEpoch);
        for (uint64_t i = 0; i < c.frames; ++i) clock.advanceFrame();
        EXPECT_EQ(clock.nowMicroseconds(), kEpoch * 1000000 + c.micros) << c.frames << " frames";
        EXPECT_EQ(clock.nowMilliseconds(), (kEpoch * 1000000 + c.micros) / 1000) << c.frames << " frames";
    }
}

}  // namespace
