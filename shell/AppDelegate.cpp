// The application entry.
#include "shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/render/GLView.h"
#include "shell/GlobalScreenHost.h"
#include "shell/HelloWorld.h"

namespace {
// Prepares the graphics context attributes, then on launch installs the screen host, makes sure
// there is a view, sets the frame interval and runs the first scene. Moving to the background
// stops the director's animation, and returning starts it again.
const char* const kViewTitle = "GlimmoSpecial";
}  // namespace

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Every screen is host-aware through the shell's one listener.
    GlobalScreenHost::install();
    // A view set earlier is kept; one is created only when there is none, before the director gets
    // its first scene.
    if (engine::Application::getOpenGLView() == nullptr) {
        engine::Application::setOpenGLView(engine::GLView::create(kViewTitle));
    }
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(engine::kFrameSeconds);
    director->runWithScene(HelloWorld::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
