// The one real-time loop every platform shares: on a shown surface the frames come due on the
// platform's clock, one drawn per tick with those that fell behind run undrawn, the loop waits on the
// platform between ticks and lets time slip when far behind; a surface that is not shown plays its
// frames back to back; a frame run early counts as the next one due; and an environment is shut down by
// the run before the platform goes, or by itself on a path that never got a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/null/NullPlatform.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class NoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A shown surface on a clock the test moves: sleeping moves it on by the time asked, and each tick
// may cost the frame's work some more.
class ClockedPlatform : public engine::NullPlatform {
public:
    ClockedPlatform() : engine::NullPlatform(480, 800) {}
    bool showsEveryFrame() const override { return shown; }
    double now() override { return clock; }
    void sleep(double seconds) override {
        sleeps.push_back(seconds);
        clock += seconds;
    }

    bool shown = true;
    double clock = 100;
    std::vector<double> sleeps;
};

class PlatformRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.width = 480;
        options.height = 800;
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    NoApp app;
    CommandLine options;
    AppEnvironment environment;
    ClockedPlatform platform;
};

TEST_F(PlatformRunTest, AShownSurfaceRunsOneDrawnFrameEveryFrameLengthOfItsClock) {
    PlatformRun run(app, platform, options, environment);
    int frames = 0, undrawn = 0;
    const double start = platform.clock;
    run.runPaced(kFrame, [&](bool shown) {
        if (!shown) ++undrawn;
        return ++frames < 120;
    });
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(undrawn, 0) << "a frame that takes no time is never late";
    EXPECT_NEAR(platform.clock - start, 119 * kFrame, kFrame / 2) << "two seconds of frames take two seconds";
    for (double wait : platform.sleeps) EXPECT_GT(wait, 0) << "it never asks to wait for nothing";
}

TEST_F(PlatformRunTest, FramesThatFellBehindRunUndrawnAndFarBehindTimeSlips) {
    struct Case {
        const char* what;
        double late;     // seconds one frame's work takes
        int undrawnMin;  // undrawn frames that must follow it
        int undrawnMax;
    } cases[] = {
        {"a tenth of a second late: six frames, five undrawn", 0.1, 5, 6},
        {"a minute late: only a quarter second is caught up", 60, 14, 16},
    };
    for (const Case& c : cases) {
        ClockedPlatform clocked;
        PlatformRun run(app, clocked, options, environment);
        int frames = 0, undrawn = 0, drawn = 0;
        run.runPaced(kFrame, [&](bool shown) {
            ++frames;
            shown ? ++drawn : ++undrawn;
            if (frames == 2) clocked.clock += c.late;
            return drawn < 3;
        });
        EXPECT_GE(undrawn, c.undrawnMin) << c.what;
        EXPECT_LE(undrawn, c.undrawnMax) << c.what;
    }
}

TEST_F(PlatformRunTest, TicksFromOutsideRunTheFramesDueAndStopWhenTheFrameSaysSo) {
    PlatformRun run(app, platform, options, environment);
    EXPECT_FALSE(run.tick(0)) << "no frames before pacing starts";
    std::vector<bool> shownFrames;
    run.startPacing(kFrame, [&](bool shown) {
        shownFrames.push_back(shown);
        return shownFrames.size() < 10;
    });
    EXPECT_TRUE(run.tick(5.0));
    EXPECT_EQ(shownFrames, std::vector<bool>{true}) << "the first tick starts the clock with one frame";
    EXPECT_TRUE(run.tick(5.0 + 3 * kFrame));
    EXPECT_EQ(shownFrames, (std::vector<bool>{true, false, false, true})) << "three due, the last drawn";
    run.runFrameEarly();
    EXPECT_EQ(shownFrames.back(), false);
    EXPECT_TRUE(run.tick(5.0 + 4 * kFrame));
    EXPECT_EQ(shownFrames.size(), 5u) << "the frame run early was the one due next";
    EXPECT_FALSE(run.tick(5.0 + 60 * kFrame));
    EXPECT_EQ(shownFrames.size(), 10u) << "no frame after the one that stopped";
    EXPECT_FALSE(run.tick(6.0));
    EXPECT_EQ(shownFrames.size(), 10u);
}

TEST_F(PlatformRunTest, ASurfaceThatIsNotShownRunsItsFramesBackToBack) {
    platform.shown = false;
    PlatformRun run(app, platform, options, environment);
    // An hour of frames runs at once, every one of them as a drawn one, without waiting.
    constexpr int kFrames = 216000;
    int frames = 0, undrawn = 0;
    run.runPaced(kFrame, [&](bool shown) {
        if (!shown) ++undrawn;
        return ++frames < kFrames;
    });
    EXPECT_EQ(frames, kFrames);
    EXPECT_EQ(undrawn, 0);
    EXPECT_TRUE(platform.sleeps.empty());
}

TEST_F(PlatformRunTest, TheRunPacesByTheFrameIntervalTheApplicationEntrySets) {
    engine::Director::getInstance()->setAnimationInterval(0.5);
    EXPECT_EQ(PlatformRun::frameInterval(), 0.5);
    engine::Director::getInstance()->setAnimationInterval(engine::kFrameSeconds);
    EXPECT_EQ(PlatformRun::frameInterval(), static_cast<double>(engine::kFrameSeconds));
}

TEST_F(PlatformRunTest, TheEnvironmentIsShutDownOnceWhetherARunEndsItOrNot) {
    options.dataDir = ::testing::TempDir() + "/platform-run-env";
    options.assetsDir = std::string(GS_SOURCE_DIR) + "/assets";
    struct Case {
        const char* what;
        bool withRun;
    } cases[] = {{"a run that ends shuts it down", true}, {"a path without a run shuts it down", false}};
    for (const Case& c : cases) {
        {
            AppEnvironment prepared;
            std::string error;
            ASSERT_TRUE(prepared.prepare(options, "", error)) << error;
            engine::Director::getInstance()->runWithScene(engine::Scene::create());
            if (c.withRun) {
                {
                    PlatformRun run(app, platform, options, prepared);
                    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr) << c.what;
                }
                EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr) << c.what;
            } else {
                EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr) << c.what;
            }
        }
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr) << c.what;
    }
}

}  // namespace
