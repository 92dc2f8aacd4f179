// The headless runner: no window and no sound device, a virtual clock from --epoch, a software renderer
// that draws only when a script asks for a picture, and the script read line by line.
#pragma once

#include <iosfwd>
#include <string>

class AppEnvironment;
struct CommandLine;

namespace engine {
class Application;
}

class HeadlessRunner {
public:
    // environment is prepared; the run shuts it down.
    HeadlessRunner(const CommandLine& options, AppEnvironment& environment)
        : options_(options), environment_(environment) {}
    // Plays the script against the game, starting with firstCommand already read from it; the exit code.
    int run(engine::Application& app, std::istream& script, const std::string& firstCommand,
            std::ostream& out);

private:
    const CommandLine& options_;
    AppEnvironment& environment_;
};
