// The application entry: the context attributes, the view titled "GlimmoSpecial", the 1/60 s frame
// interval, the launch scene, and the frame loop stopped in the background.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
