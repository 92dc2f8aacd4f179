// Frames of 1/60 s counted on ticks of displays of other rates, with jitter, and after a stall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FramePacer.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// In seconds, like the ticks: a quarter second holds 15 frames of 1/60 s.
constexpr double kMostBehind = 0.25;

// One pacer takes all the ticks, since each count depends on the ticks before it.
std::vector<int> countAt(const std::vector<double>& ticks) {
    engine::FramePacer pacer(kFrame, kMostBehind);
    std::vector<int> counts;
    for (double tick : ticks) counts.push_back(pacer.framesDue(tick));
    return counts;
}

std::vector<double> ticksOf(double start, double interval, int count) {
    std::vector<double> ticks;
    // Multiplied out from the start, so rounding errors do not add up from tick to tick.
    for (int i = 0; i < count; ++i) ticks.push_back(start + i * interval);
    return ticks;
}

TEST(FramePacerTest, CountsTheFramesDueAtEachTick) {
    struct Case {
        const char* what;
        std::vector<double> ticks;
        std::vector<int> counts;
    } cases[] = {
        {"60 Hz", ticksOf(100, kFrame, 5), {1, 1, 1, 1, 1}},
        {"30 Hz", ticksOf(100, 2 * kFrame, 4), {1, 2, 2, 2}},
        {"120 Hz", ticksOf(100, kFrame / 2, 6), {1, 0, 1, 0, 1, 0}},
        {"90 Hz", ticksOf(100, 1.0 / 90, 7), {1, 0, 1, 1, 0, 1, 1}},
        {"60 Hz, 3 ms late and early",
         {100, 100 + kFrame + 0.003, 100 + 2 * kFrame - 0.003, 100 + 3 * kFrame},
         {1, 1, 1, 1}},
        {"a stall of a second slips to the last quarter second",
         {100, 100 + kFrame, 101 + kFrame, 101 + 2 * kFrame},
         {1, 1, 1 + 15, 1}},
    };
    // At 90 Hz the ticks fall at frames 0, 0.67, 1.33, 2 and so on, giving 1, 0, 1, 1. A tick 3 ms
    // early still counts its frame. After the stall 16 frames are due, not 60, and the next tick
    // is back to 1.
    for (const Case& c : cases) EXPECT_EQ(countAt(c.ticks), c.counts) << c.what;
}

TEST(FramePacerTest, AFrameRunEarlyIsTheNextOneDue) {
    engine::FramePacer pacer(kFrame, kMostBehind);
    EXPECT_EQ(pacer.framesDue(100), 1);
    // Uses up the frame due at 100 + kFrame, so that tick gives 0 and the following one 1.
    pacer.frameRunEarly();
    EXPECT_EQ(pacer.framesDue(100 + kFrame), 0);
    EXPECT_EQ(pacer.framesDue(100 + 2 * kFrame), 1);

    // Before the first tick there is no clock to be early on.
    engine::FramePacer fresh(kFrame, kMostBehind);
    fresh.frameRunEarly();
    EXPECT_EQ(fresh.framesDue(100), 1);
}

}  // namespace
