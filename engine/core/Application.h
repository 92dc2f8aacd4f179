// The application entry: the runner calls these at launch and when the app goes to the background or
// comes back. The game's own application class derives from it.
#pragma once

namespace engine {

class GLView;

class Application {
public:
    virtual ~Application() = default;

    // Asked before the view exists.
    virtual void initGLContextAttrs() {}
    // Creates the first scene; returns whether launching succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // The view installed in the director, or none.
    static GLView* getOpenGLView();
    static void setOpenGLView(GLView* view);
};

}  // namespace engine
