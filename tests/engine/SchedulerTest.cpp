// Timers: exact one-shots, replacement, intervals with carried excess, order and life on the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Director.h"

namespace enginetest {
namespace {

using SchedulerTest = StageFixture;

TEST_F(SchedulerTest, OneShotFiresOnceOnTheFirstFrameItsDelayHasPassed) {
    struct Case {
        const char* name;
        float delay;
        int frame;
    } cases[] = {{"no delay: the next frame", 0.0f, 1}, {"0.1 s: frame 6", 0.1f, 6},
                 {"0.2 s: frame 12", 0.2f, 12},         {"0.3 s: frame 18", 0.3f, 18},
                 {"1.0 s: frame 60", 1.0f, 60},         {"0.11 s: frame 7", 0.11f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        // The callback holds a reference to a counter that ends with this round of the loop, so
        // the timer must have fired and gone by then. All cases share one key, and the check below
        // shows that it is free again.
        node->scheduleOnce([&fired](float) { ++fired; }, c.delay, "once");
        EXPECT_EQ(framesWhereCounterGrew(90, fired), std::vector<int>{c.frame});
        EXPECT_FALSE(node->isScheduled("once"));
    }
}

TEST_F(SchedulerTest, OneShotFiresOnTheExactFrameItsDelayIsReached) {
    // Whole numbers of frames of the exact frame length: the elapsed time equals the delay on that frame.
    for (int frames : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        int fired = 0;
        // Multiplying a float by a power of two is exact, so the delay has no rounding of its own.
        // A timer that asked for more than the delay would fire one frame late.
        node->scheduleOnce([&fired](float) { ++fired; }, kFrameSeconds * static_cast<float>(frames), "exact");
        EXPECT_EQ(framesWhereCounterGrew(60, fired), std::vector<int>{frames});
    }
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainReplacesItAndRestartsItsDelay) {
    int first = 0, second = 0;
    node->scheduleOnce([&first](float) { ++first; }, 0.1f, "tap");
    frames(3);
    // Three frames are gone when the key is scheduled again. The second callback then needs its
    // full six frames; with the old start kept it would fire after three, and with the old timer
    // kept the first counter would grow.
    node->scheduleOnce([&second](float) { ++second; }, 0.1f, "tap");
    EXPECT_TRUE(node->isScheduled("tap"));
    EXPECT_EQ(framesWhereCounterGrew(30, second), std::vector<int>{6});
    EXPECT_EQ(first, 0);
}

TEST_F(SchedulerTest, KeysBelongToTheirNode) {
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    int mine = 0, theirs = 0;
    node->scheduleOnce([&mine](float) { ++mine; }, 0.1f, "same");
    other->scheduleOnce([&theirs](float) { ++theirs; }, 0.1f, "same");
    // Both nodes use the same key, so dropping it on one must leave the other's timer running.
    node->unschedule("same");
    frames(10);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
}

TEST_F(SchedulerTest, IntervalTimersCarryTheExcessAndFireEveryIntervalOnAverage) {
    // Sixty frames are one second: 1 / 0.05 is 20 firings and 1 / 0.025 is 40. Without the carried
    // excess a timer of 1.5 frames would fire on every second frame, 30 times. An interval of 0.7
    // frames fits 85 times into 60, so some frames fire twice, while an interval of 0 fires once a
    // frame.
    struct Case {
        const char* name;
        float interval;
        int frames, firings;
    } cases[] = {{"every 3 frames", 0.05f, 60, 20},
                 {"every 1.5 frames", 0.025f, 60, 40},
                 {"every 0.7 frames: more than once a frame", 0.7f / 60.0f, 60, 85},
                 {"every frame", 0.0f, 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        node->schedule([&fired](float) { ++fired; }, c.interval, "tick");
        frames(c.frames);
        EXPECT_EQ(fired, c.firings);
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, RepeatCountsExtraFiringsAfterTheDelay) {
    int fired = 0;
    // The arguments are interval, repeats and delay. The first firing comes after 0.5 s on frame
    // 30, and the 2 repeats follow six frames apart, three firings in all.
    node->schedule([&fired](float) { ++fired; }, 0.1f, 2, 0.5f, "thrice");
    EXPECT_EQ(framesWhereCounterGrew(120, fired), (std::vector<int>{30, 36, 42}));
    EXPECT_FALSE(node->isScheduled("thrice"));
}

TEST_F(SchedulerTest, TimersFireInTheOrderTheyWereScheduled) {
    std::string order;
    node->schedule([&order](float) { order += "a"; }, 0.0f, "a");
    node->schedule([&order](float) { order += "b"; }, 0.0f, "b");
    // The node's own update is scheduled between the callbacks to show that it does not disturb
    // their order.
    node->scheduleUpdate();
    node->schedule([&order](float) { order += "c"; }, 0.0f, "c");
    frames(2);
    EXPECT_EQ(order, "abcabc");
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameStartWithTheNextAndRemovedOnesDoNotFire) {
    std::string order;
    node->scheduleOnce(
        [&](float) {
            order += "a";
            // The first timer removes one that is due later in the same frame and adds another.
            // The removed one must be passed over at once, and the new one waits, so the first
            // frame logs just "a" and the next two add one "n" each.
            node->unschedule("b");
            node->schedule([&order](float) { order += "n"; }, 0.0f, "new");
        },
        0.0f, "a");
    node->schedule([&order](float) { order += "b"; }, 0.0f, "b");
    frames(1);
    EXPECT_EQ(order, "a");
    frames(2);
    EXPECT_EQ(order, "ann");
}

TEST_F(SchedulerTest, ATimerMayRescheduleItsOwnKey) {
    int fired = 0;
    // The function refers to itself and to the counter, so both must outlive the chain, which ends
    // after three firings. Its key is set again while its timer is being fired, and clearing the
    // finished one-shot must not take the new timer with it.
    std::function<void(float)> again = [&](float) {
        ++fired;
        if (fired < 3) node->scheduleOnce(again, 0.1f, "chain");
    };
    node->scheduleOnce(again, 0.1f, "chain");
    EXPECT_EQ(framesWhereCounterGrew(60, fired), (std::vector<int>{6, 12, 18}));
}

TEST_F(SchedulerTest, TimersRunOnlyOnStageAndCountFromEntry) {
    engine::Node* offStage = engine::Node::create();
    // No parent holds the node yet, so the test keeps it alive itself until the release at the
    // end.
    offStage->retain();
    int fired = 0;
    offStage->scheduleOnce([&fired](float) { ++fired; }, 0.1f, "later");
    // Thirty frames are five times the delay. Had they counted, the timer would fire on the first
    // frame after entry instead of the sixth.
    frames(30);
    EXPECT_EQ(fired, 0);
    scene->addChild(offStage);
    EXPECT_EQ(framesWhereCounterGrew(30, fired), std::vector<int>{6});
    offStage->release();
}

TEST_F(SchedulerTest, TimersPauseWhileTheNodeIsOffStageAndResumeWithoutCatchingUp) {
    int fired = 0;
    node->schedule([&fired](float) { ++fired; }, 0.5f, "half");
    node->retain();
    frames(15);
    // Passing false keeps the timers. Of the 30 frames in the interval 15 have passed, and they
    // are remembered: after the return the timer fires on frame 15 and then, a full interval
    // later, on frame 45. The 120 frames in between count for nothing.
    scene->removeChild(node, false);
    frames(120);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    node->release();
    EXPECT_EQ(framesWhereCounterGrew(60, fired), (std::vector<int>{15, 45}));
}

TEST_F(SchedulerTest, CleanupAndDestructionDropTheTimers) {
    int fired = 0;
    node->schedule([&fired](float) { ++fired; }, 0.0f, "tick");
    engine::Node* child = engine::Node::create();
    node->addChild(child);
    child->schedule([&fired](float) { ++fired; }, 0.0f, "tick");
    node->retain();
    // Passing true drops the timers of the node and of the child below it. Putting the node back
    // afterwards shows that they do not return with it.
    scene->removeChild(node, true);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_FALSE(child->isScheduled("tick"));
    scene->addChild(node);
    frames(5);
    EXPECT_EQ(fired, 0);

    // A destroyed node's timer is gone: were it kept, the frame would call into freed memory.
    engine::Node* doomed = engine::Node::create();
    scene->addChild(doomed);
    doomed->schedule([&fired](float) { ++fired; }, 0.0f, "tick");
    scene->removeChild(doomed, false);
    frames(3);
    EXPECT_EQ(fired, 0);
    node->release();
}

TEST_F(SchedulerTest, ANodeRemovedInItsOwnTimerStaysAliveUntilTheEndOfTheFrame) {
    LoggingNode* logging = LoggingNode::create("button", &log);
    scene->addChild(logging);
    frames(1);
    logging->scheduleOnce(
        [&](float) {
            // Removal takes away the scene's hold on the node while its callback is still running,
            // and the callback goes on to use the node and to drop the very timer that is firing.
            // The log shows the order this needs: the exit comes at once, the destruction after
            // the callback has returned.
            logging->removeFromParent();
            log.push_back("after removal");
            logging->unscheduleAllCallbacks();
        },
        0.0f, "remove");
    frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter button", "exit button", "after removal", "destroyed button"}));
}

}  // namespace
}  // namespace enginetest
