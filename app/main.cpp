// The program: reads the options, prepares folders, store and host, then runs the game in a window or
// headless from a script.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "glimmospecial: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (!AppEnvironment::prepare(options, argv[0], error)) {
        std::cerr << "glimmospecial: " << error << "\n";
        return 1;
    }
    AppDelegate app;
    if (!options.headless) return DesktopRunner(options).run(app);
    if (options.scriptFile.empty()) return HeadlessRunner(options).run(app, std::cin, std::cout);
    std::ifstream script(options.scriptFile);
    if (!script) {
        std::cerr << "glimmospecial: cannot read the script " << options.scriptFile << "\n";
        return 1;
    }
    return HeadlessRunner(options).run(app, script, std::cout);
}
