// One headless run through the monkey's child-process driver, with the script in a file beside the data.
#include "GameRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Scenario.h"
#include "TempDir.h"
#include "tools/monkey/GameProcess.h"

namespace {

// Each run writes its script into a fresh side folder, starts the built program as a child
// process, gathers dumps until no more come, then takes the exit status and reads back the
// standard error. When the tests run as root and a plain user is asked for, the child goes through
// setpriv and uses a copy of the program and assets that all such runs in the test process share.
constexpr int kRunTimeoutMs = 120000;

// The program and its assets copied where the unprivileged user may reach them: the build folder may sit
// under a folder only root can enter. Made once per test process and removed at its end.
struct UnprivilegedCopy {
    std::string dir;
    std::string program;
    std::string assets;

    UnprivilegedCopy() {
        namespace fs = std::filesystem;
        dir = GameRun::makeTempDir();
        program = dir + "/glimmospecial";
        assets = dir + "/assets";
        const fs::path built = scenario::Scenario::programPath();
        fs::copy_file(built, program);
        fs::copy(built.parent_path() / "assets", assets, fs::copy_options::recursive);
        fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    }
    ~UnprivilegedCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const UnprivilegedCopy& unprivilegedCopy() {
    // Built on the first call, so a test process that never switches user makes no copy.
    static const UnprivilegedCopy copy;
    return copy;
}

}  // namespace

std::string GameRun::makeTempDir() {
    // The unprivileged user must be able to reach it: a $TMPDIR closed to others gives way to /tmp.
    struct stat root {};
    const bool reachable =
        ::stat(testsupport::tempRoot().c_str(), &root) == 0 && (root.st_mode & S_IXOTH) != 0;
    const std::string dir = reachable ? testsupport::makeTempDir("gs-damage") : [] {
        char pattern[] = "/tmp/gs-damage-XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "");
    }();
    if (dir.empty()) throw std::runtime_error("cannot make a temporary folder");
    ::chmod(dir.c_str(), 0755);
    return dir;
}

GameRun GameRun::run(const std::string& dataDir, const std::string& script, bool asUser,
                     const std::vector<std::string>& options) {
    namespace fs = std::filesystem;
    const std::string side = makeTempDir();
    const std::string scriptPath = side + "/script.txt";
    const std::string errPath = side + "/stderr.txt";
    {
        std::ofstream out(scriptPath);
        // The leading newline ends a last line the caller left open: the script "dump" becomes
        // "dump", then "quit".
        out << script << "\nquit\n";
    }
    ::chmod(scriptPath.c_str(), 0644);
    std::error_code ec;
    fs::remove(errPath, ec);

    GameProcess game;
    GameProcess::Options o;
    o.program = scenario::Scenario::programPath();
    o.dataDir = dataDir;
    o.stderrFile = errPath;
    o.extraArgs = {"--seed", "1", "--epoch", "1750000000"};
    if (asUser && ::geteuid() == 0) {
        o.wrapper = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobodyId),
                     "--regid=" + std::to_string(kNobodyId), "--clear-groups", "--"};
        o.program = unprivilegedCopy().program;
        o.extraArgs.insert(o.extraArgs.end(), {"--assets", unprivilegedCopy().assets});
    }
    o.extraArgs.insert(o.extraArgs.end(), options.begin(), options.end());
    o.extraArgs.insert(o.extraArgs.end(), {"--script", scriptPath});
    GameRun result;
    if (!game.start(o)) return result;
    std::string text;
    // The limit is given to each read, so it does not bound the whole run.
    while (game.readDump(text, kRunTimeoutMs)) {
        // With exceptions off, text that is not JSON becomes a discarded value and still takes its
        // place in the list.
        nlohmann::json dump = nlohmann::json::parse(text, nullptr, false);
        result.dumps.push_back(dump);
    }
    result.status = game.finish(kRunTimeoutMs);
    std::ifstream err(errPath);
    std::stringstream all;
    all << err.rdbuf();
    result.errorText = all.str();
    fs::remove_all(side, ec);
    return result;
}
