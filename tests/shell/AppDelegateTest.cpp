// The application entry: the context it asks for, the view it creates or keeps, the frame interval,
// the launch scene, and the frame loop in the background.
#include <gtest/gtest.h>

#include "EngineStage.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLength.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "shell/AppDelegate.h"
#include "shell/HelloWorld.h"

namespace {

// Each test begins with the director reset after the stage's own set-up and with no view
// registered, so a launch has to make its own view unless the test registers one first.
class AppDelegateTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        director()->reset();
        engine::Application::setOpenGLView(nullptr);
    }
    AppDelegate app;
};

TEST_F(AppDelegateTest, AsksForRgbaEightDepthTwentyFourStencilEight) {
    // Every field is first given a value other than the expected one (5 against 8, 0 against 24
    // and 8), so the checks below can pass only if the call under test overwrote them all.
    engine::GLContextAttrs other;
    other.redBits = other.greenBits = other.blueBits = other.alphaBits = 5;
    other.depthBits = other.stencilBits = 0;
    engine::GLView::setGLContextAttrs(other);
    app.initGLContextAttrs();
    const engine::GLContextAttrs& attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, LaunchingCreatesTheTitledViewSetsTheIntervalAndRunsTheLaunchScene) {
    // A half-second interval is put in first, so the equality below shows that the launch replaced
    // it.
    director()->setAnimationInterval(0.5);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(engine::Application::getOpenGLView(), nullptr);
    EXPECT_EQ(engine::Application::getOpenGLView()->getTitle(), "GlimmoSpecial");
    EXPECT_EQ(director()->getAnimationInterval(), static_cast<double>(engine::kFrameSeconds));
    frames(1);
    engine::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    // The count is asserted before the first child is taken, because indexing an empty list would
    // be undefined.
    ASSERT_EQ(running->getChildrenCount(), 1u);
    HelloWorld* launch = dynamic_cast<HelloWorld*>(running->getChildren()[0]);
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->getChildren().empty());
    EXPECT_TRUE(launch->isRunning());
}

TEST_F(AppDelegateTest, AnExistingViewIsKept) {
    engine::GLView* existing = engine::GLView::create("Host window");
    engine::Application::setOpenGLView(existing);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::Application::getOpenGLView(), existing);
    // The title is compared as well as the pointer: a launch that kept the view but renamed it
    // would fail here.
    EXPECT_EQ(existing->getTitle(), "Host window");
}

TEST_F(AppDelegateTest, TheBackgroundStopsTheFrameLoopAndTheForegroundStartsIt) {
    app.applicationDidEnterBackground();
    // Seeing the loop stopped first means the later true can only come from the foreground call.
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
}

}  // namespace
