// Headless set-up: the off-screen platform, then the script. Frames skip drawing (the scene is drawn
// when a shot is taken), which keeps runs fast.
#include "app/HeadlessRunner.h"

#include <iostream>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/PlatformRun.h"
#include "engine/platform/headless/HeadlessPlatform.h"

int HeadlessRunner::run(engine::Application& app, std::istream& script, const std::string& firstCommand,
                        std::ostream& out) {
    std::unique_ptr<engine::HeadlessPlatform> platform =
        engine::HeadlessPlatform::create(options_.width, options_.height);
    if (!platform) {
        std::cerr << "glimmospecial: cannot make an off-screen picture of " << options_.width << "x"
                  << options_.height << "\n";
        return AppEnvironment::kFailedExitCode;
    }
    PlatformRun run(app, *platform, options_, environment_);
    return run.playScript(script, firstCommand, out);
}
