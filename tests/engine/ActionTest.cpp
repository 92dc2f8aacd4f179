// Actions: exact timing, additive moves, composition, easing and safe removal from inside callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"

namespace enginetest {
namespace {

using engine::Point2D;

// An action that writes down the progress it is given.
class ProgressRecorder : public engine::FiniteTimeAction {
public:
    // The action keeps only the pointer to the vector, so the vector has to outlive it. The tests
    // here declare it first and release the action before leaving.
    static ProgressRecorder* create(float duration, std::vector<float>* seen) {
        auto* action = new ProgressRecorder(duration, seen);
        return engine::finishCreate(action, true);
    }
    // Stores the progress without touching the target, so a test reads exactly what a wrapping
    // ease hands down rather than its effect on a node.
    void update(float t) override { seen_->push_back(t); }

private:
    ProgressRecorder(float duration, std::vector<float>* seen) : FiniteTimeAction(duration), seen_(seen) {}
    std::vector<float>* seen_;
};

using ActionTest = StageFixture;

TEST_F(ActionTest, LoneMoveToEndsExactlyOnItsTargetOnTheFrameItsDurationIsReached) {
    // The frame is the duration at 60 frames a second, so 0.2 s gives 12. It is the frame on which
    // the move must end, not one after it.
    struct Case {
        const char* name;
        float seconds;
        Point2D from, to;
        int frame;
    } cases[] = {
        {"0.1 s is six frames", 0.1f, {0, 0}, {10, 20}, 6},
        {"0.2 s is twelve frames", 0.2f, {0.1f, 0.7f}, {0.3f, -13.3f}, 12},
        {"0.5 s is thirty frames", 0.5f, {123.45f, 678.9f}, {-0.123f, 33.333f}, 30},
        {"1.0 s is sixty frames", 1.0f, {1e-3f, 4e3f}, {77.7f, 1.1f}, 60},
        // Whole numbers of exact frame lengths: the elapsed time equals the duration on the last frame.
        {"one exact frame", kFrameSeconds, {0, 0}, {5, 5}, 1},
        {"eight exact frames", kFrameSeconds * 8, {0, 0}, {-8, 16}, 8},
    };
    // One node serves all cases. Each pass places it before starting the move, and the check for
    // no running actions at the end of a pass keeps an earlier move from adding to the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(c.from);
        node->runAction(engine::MoveTo::create(c.seconds, c.to));
        // Stops one frame short of the end. For the one-frame case this runs zero frames, so the
        // checks below see a move that is registered but has not yet moved the node.
        frames(c.frame - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_NE(node->getPosition(), c.to);
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Compared without a tolerance: adding a rounded difference to the start could miss the
        // target by a last bit, for example from 0.1 to 0.3, and that would fail here.
        EXPECT_EQ(node->getPosition(), c.to);
    }
}

// Each move-to takes its distance from the position at its start, here 37.5 to the right, and adds
// its own share each frame. Three of them aimed at x = 137.5 therefore end at 100 + 3 * 37.5 =
// 212.5, well past the target each was given.
TEST_F(ActionTest, ThreeOneCellMoveTosStartedTogetherCarryTheNodeThreeCellsAndEndTogether) {
    const float cell = 37.5f;
    node->setPosition(100, 200);
    std::vector<engine::MoveTo*> moves;
    for (int i = 0; i < 3; ++i) {
        moves.push_back(engine::MoveTo::create(0.2f, Point2D(100 + cell, 200)));
        // The moves are asked isDone() after the node has finished with them, so the test holds
        // its own reference to each until the release in the last loop.
        moves.back()->retain();
        node->runAction(moves.back());
    }
    // 0.2 s is 12 frames, so after 11 none of the three may be done, and one more frame must
    // finish them all.
    frames(11);
    for (engine::MoveTo* move : moves) EXPECT_FALSE(move->isDone());
    frames(1);
    for (engine::MoveTo* move : moves) {
        EXPECT_TRUE(move->isDone());
        move->release();
    }
    EXPECT_NEAR(node->getPositionX(), 100 + 3 * cell, 1e-3f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200);
}

TEST_F(ActionTest, MovesOfDifferentKindsAndLengthsAddUp) {
    node->setPosition(0, 0);
    node->runAction(engine::MoveBy::create(0.5f, Point2D(10, 0)));
    // The target's x equals the node's x at the start, so this move's share is (0, 40). It leaves
    // the 10 added by the move-by alone instead of pulling x back to 0.
    node->runAction(engine::MoveTo::create(1.0f, Point2D(0, 40)));
    frames(30);
    // Halfway through the move-to and at the end of the move-by.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MoveByAndItsReverseBringTheNodeBack) {
    node->setPosition(5, 5);
    engine::MoveBy* there = engine::MoveBy::create(0.25f, Point2D(30, -12));
    // The reverse is a separate action of the same length with the opposite offset, (-30, 12). The
    // first 15 frames lead from (5, 5) to (35, -7), the next 15 back again.
    engine::FiniteTimeAction* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.25f);
    node->runAction(engine::Sequence::create({there, back}));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 35, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), -7, 1e-4f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-4f);
}

TEST_F(ActionTest, SequenceCarriesTheExcessSoTwoHalvesEndAtOneSecond) {
    std::vector<unsigned long> calledOnFrame;
    // Writes down the frame counter at the moment of the call, so the test can tell on which frame
    // each call came and not merely that it came.
    auto mark = [&calledOnFrame]() {
        calledOnFrame.push_back(engine::Director::getInstance()->getTotalFrames());
    };
    // Read before any frame runs, because the counter belongs to the shared director and need not
    // be zero here. The checks below use differences from it.
    const unsigned long start = engine::Director::getInstance()->getTotalFrames();
    node->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create(mark),
                                  engine::DelayTime::create(0.5f), engine::CallFunc::create(mark)}));
    // The two delays of 30 frames must add up to 60. If the time left over at the end of one step
    // were lost, rounding could push the second call to frame 61.
    EXPECT_EQ(framesUntilIdle(node), 60);
    ASSERT_EQ(calledOnFrame.size(), 2u);
    // getTotalFrames() counts finished frames, so a call during frame k reads k - 1.
    EXPECT_EQ(calledOnFrame[0] - start, 29u);
    EXPECT_EQ(calledOnFrame[1] - start, 59u);
}

TEST_F(ActionTest, SequenceDurationIsTheSumAndSpawnTheLongest) {
    // This sequence is never run; it is there for its duration, 0.25 + 0.5 = 0.75 s.
    engine::Sequence* sequence = engine::Sequence::create(
        {engine::DelayTime::create(0.25f), engine::MoveBy::create(0.5f, Point2D(1, 1))});
    engine::Spawn* spawn =
        engine::Spawn::create({engine::ScaleTo::create(0.25f, 2.0f), engine::RotateBy::create(0.75f, 90.0f),
                               engine::FadeOut::create(0.5f)});
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.75f);
    node->runAction(spawn);
    // After 15 frames, 0.25 s, the scale has reached its end while the spawn goes on for its
    // longest child. It counts as one running action, and another 30 frames make up the 45 of 0.75
    // s.
    frames(15);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, ZeroOrNegativeDurationsEndAtOnceWithTheEndValue) {
    struct Case {
        const char* name;
        float seconds;
    } cases[] = {{"zero", 0.0f}, {"negative", -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are reset for each case. Otherwise the second pass would begin at the end
        // values of the first and could pass without the actions doing anything, and the relative
        // rotation would add up to -90.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setOpacity(255);
        node->setRotation(0);
        node->runAction(engine::MoveTo::create(c.seconds, Point2D(3, 4)));
        node->runAction(engine::ScaleTo::create(c.seconds, 0.5f, 3.0f));
        node->runAction(engine::FadeTo::create(c.seconds, 40));
        node->runAction(engine::RotateBy::create(c.seconds, -45));
        // One frame is enough for both cases: a duration of zero or less must neither divide the
        // progress by zero nor leave the action running.
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Point2D(3, 4));
        EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
        EXPECT_EQ(node->getOpacity(), 40);
        EXPECT_FLOAT_EQ(node->getRotation(), -45);
    }
}

TEST_F(ActionTest, ValueActionsStartFromTheNodesValuesWhenTheyStart) {
    node->setScale(2.0f, 4.0f);
    node->setOpacity(100);
    node->setRotation(10);
    node->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    node->runAction(engine::FadeIn::create(0.5f));
    node->runAction(engine::RotateBy::create(0.5f, 80));
    // Halfway, each value lies midway between its start on the node and its end: 2 to 1 gives 1.5,
    // 4 to 1 gives 2.5 and 10 to 90 gives 50. Opacity from 100 to 255 gives 177.5, hence the
    // tolerance of 1 for a whole number.
    frames(15);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-3f);
    EXPECT_NEAR(node->getScaleY(), 2.5f, 1e-3f);
    EXPECT_NEAR(node->getOpacity(), 178, 1);
    EXPECT_NEAR(node->getRotation(), 50, 1e-3f);
    frames(15);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
}

TEST_F(ActionTest, EaseOutRaisesProgressToOneOverItsRate) {
    std::vector<float> seen;
    engine::EaseOut* ease = engine::EaseOut::create(ProgressRecorder::create(1.0f, &seen), 2.0f);
    // The ease is driven by hand and never handed to the node's action list, so the test keeps its
    // own reference and starts it on a target before the first update.
    ease->retain();
    ease->startWithTarget(node);
    struct Case {
        float t, eased;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.64f, 0.8f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        // Cleared before each update so that the size check proves one inner update per outer one.
        seen.clear();
        ease->update(c.t);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NEAR(seen[0], c.eased, 1e-6f) << "t = " << c.t;
    }
    ease->release();
}

TEST_F(ActionTest, ElasticEaseOutOvershootsAndSettlesExactly) {
    std::vector<float> seen;
    // The second argument is the period of the swing, in units of progress, so a period of 0.3
    // puts the quarter at 0.075 and the half at 0.15.
    engine::EaseElasticOut* ease =
        engine::EaseElasticOut::create(ProgressRecorder::create(1.0f, &seen), 0.3f);
    ease->retain();
    ease->startWithTarget(node);
    // At a quarter period the sine is 0; at half a period it peaks at 1 + 2^-1.5.
    struct Case {
        const char* name;
        float t, eased;
    } cases[] = {{"start", 0.0f, 0.0f},
                 {"quarter period", 0.075f, 1.0f},
                 {"first peak", 0.15f, 1.0f + 1.0f / std::sqrt(8.0f)},
                 {"end", 1.0f, 1.0f}};
    // The end case is the strict one. At t = 1 the damped sine alone would still be off by 2^-10 *
    // 0.5, about 0.0005, which the tolerance of 1e-5 refuses, so the end has to be exactly
    // settled.
    for (const Case& c : cases) {
        seen.clear();
        ease->update(c.t);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NEAR(seen[0], c.eased, 1e-5f) << c.name;
    }
    ease->release();
}

// The first peak comes at progress 0.15, which is frame 9 of 60, with a height of about 1.354 *
// 100 = 135. The limit of 120 leaves room below that, and the last frame must still land on 100
// exactly.
TEST_F(ActionTest, ElasticMoveOvershootsItsTargetAndEndsOnIt) {
    node->setPosition(0, 0);
    node->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, Point2D(0, 100)), 0.3f));
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_GT(highest, 120.0f);
    EXPECT_EQ(node->getPosition(), Point2D(0, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One pass takes 6 frames, so four passes take 24. The move is relative and starts afresh on each
// pass, which is why x reaches 4 and not 1.
TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(
        engine::Repeat::create(engine::Sequence::create({engine::MoveBy::create(0.1f, Point2D(1, 0)),
                                                         engine::CallFunc::create([&calls]() { ++calls; })}),
                               4));
    EXPECT_EQ(framesUntilIdle(node), 24);
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(node->getPositionX(), 4, 1e-4f);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndAZeroLengthActionRunsOncePerFrame) {
    int blinks = 0, instant = 0;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([&blinks]() { ++blinks; })})));
    // A lone call has no length to use up, so repeating it for as long as time remains would never
    // leave the frame. The expected 60 calls in 60 frames pin it to one per frame.
    node->runAction(engine::RepeatForever::create(engine::CallFunc::create([&instant]() { ++instant; })));
    frames(60);
    // 0.1 s is 6 frames, so 60 frames hold 10 blinks, provided no pass loses a frame to rounding.
    EXPECT_EQ(blinks, 10);
    EXPECT_EQ(instant, 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTest, CallFuncWithTheNodeGetsItsTarget) {
    engine::Node* seen = nullptr;
    node->runAction(engine::CallFunc::create([&seen](engine::Node* target) { seen = target; }));
    frames(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionTest, ActionsOnANodeOffStageWaitForItsEntry) {
    engine::Node* offStage = engine::Node::create();
    // Nothing on the stage holds this node during the first 20 frames, and each frame drains the
    // pool, so the test needs a reference of its own.
    offStage->retain();
    offStage->setPosition(0, 0);
    offStage->runAction(engine::MoveBy::create(0.5f, Point2D(50, 0)));
    frames(20);
    EXPECT_EQ(offStage->getPosition(), Point2D(0, 0));
    scene->addChild(offStage);
    // The 20 frames spent off stage must not count. After 29 of the 30 frames on stage x is about
    // 48.3, between the two limits, and one more frame completes the move.
    frames(29);
    EXPECT_LT(offStage->getPositionX(), 50);
    EXPECT_GT(offStage->getPositionX(), 45);
    frames(1);
    EXPECT_EQ(offStage->getPosition(), Point2D(50, 0));
    offStage->release();
}

TEST_F(ActionTest, StoppingAllActionsLeavesTheNodeWhereItIs) {
    node->setPosition(0, 0);
    node->runAction(engine::MoveTo::create(1.0f, Point2D(60, 0)));
    node->runAction(engine::FadeOut::create(1.0f));
    frames(30);
    const Point2D halfway = node->getPosition();
    const uint8_t opacity = node->getOpacity();
    node->stopAllActions();
    // 30 + 40 frames go past the 60 both actions would have needed, so an action that was not
    // really stopped would show in the position or the opacity.
    frames(40);
    EXPECT_EQ(node->getPosition(), halfway);
    EXPECT_EQ(node->getOpacity(), opacity);
    EXPECT_NEAR(halfway.x, 30, 0.01f);
}

TEST_F(ActionTest, ActionsAreFoundAndStoppedByTag) {
    engine::Action* tagged = engine::MoveBy::create(1.0f, Point2D(10, 0));
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(engine::RotateBy::create(1.0f, 10));
    EXPECT_EQ(node->getActionByTag(7), tagged);
    // The tagged move is stopped before a frame has run, so x stays at exactly 0, while the
    // rotation beside it runs its full 60 frames.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getRotation(), 10);
}

// A node that says when it is destroyed.
class MortalNode : public engine::Node {
public:
    static MortalNode* create(bool* destroyed) {
        auto* node = new MortalNode(destroyed);
        return engine::finishCreate(node, node->init());
    }

private:
    explicit MortalNode(bool* destroyed) : destroyed_(destroyed) {}
    // Reports through a pointer owned by the test, so the flag has to outlive the node.
    ~MortalNode() override { *destroyed_ = true; }
    bool* destroyed_;
};

TEST_F(ActionTest, ANodeRemovedInItsOwnActionCallbackLivesUntilThePoolDrains) {
    bool destroyed = false;
    MortalNode* mortal = MortalNode::create(&destroyed);
    scene->addChild(mortal);
    frames(1);  // the pool lets go of the creation reference; only the parent holds the node now
    ASSERT_FALSE(destroyed);
    bool aliveAfterRemoval = false;
    // The call comes on frame 6. Removal makes the parent let go of the last lasting reference
    // while the node's own sequence is still on the call stack, so the pool has to hold the node
    // until the end of that frame. The move after the call must never start.
    mortal->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([&](engine::Node* target) {
             target->removeFromParentAndCleanup(true);
             // Checked inside the callback because that is the moment at risk: the flag must still
             // be false and the pool must already hold the node.
             aliveAfterRemoval = !destroyed && engine::AutoreleasePool::getInstance().contains(target);
         }),
         engine::MoveBy::create(1.0f, Point2D(1, 1))}));
    frames(6);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
    // A few frames more would bring out a sequence that went on to its move with a destroyed
    // target.
    frames(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// Both calls have no length and would normally run in the same frame, so the sequence has to
// notice the stop between two steps and not merely at the next frame.
TEST_F(ActionTest, StoppingAllActionsFromInsideASequenceStopsTheRestOfIt) {
    int later = 0;
    node->runAction(engine::Sequence::create(
        {engine::CallFunc::create([](engine::Node* target) { target->stopAllActions(); }),
         engine::CallFunc::create([&later]() { ++later; })}));
    frames(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace enginetest
