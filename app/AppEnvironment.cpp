// Start-up and shut-down shared by every run.
#include "app/AppEnvironment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "app/CommandLine.h"
#include "app/InProcessHost.h"
#include "engine/core/Director.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/Random.h"
#include "engine/files/DamagedFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/store/UserDefault.h"

namespace {

namespace fs = std::filesystem;

const char* const kAppFolder = "glimmospecial";
const char* const kStoreFile = "store.sqlite";
const char* const kSystemFontFile = "fonts/minijz.ttf";

// Folders of which an assets folder holds at least one.
const char* const kAssetFolders[] = {"fonts", "glimmo", "game2", "game3"};

int reportFd = -1;
// Whether the report descriptor is the file standard output writes to, where the runner's dumps go.
bool reportsShareOutput = false;
// Lines of durable sets heard on the store's writer thread while the descriptor is shared with the
// dumps: written out by the thread that runs the frames, between its own lines, so no dump is cut.
std::mutex reportsLock;
std::string pendingReports;

void writeReportLines(const std::string& lines) {
    size_t written = 0;
    while (written < lines.size()) {
        ssize_t n = ::write(reportFd, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            static std::atomic<bool> told{false};
            if (!told.exchange(true))
                engine::writeErrorLine("glimmospecial: --report-sets: cannot write to descriptor " +
                                       std::to_string(reportFd));
            return;
        }
        written += static_cast<size_t>(n);
    }
}

// One line per durable set: straight to the descriptor so nothing waits in a buffer, unless the dumps
// share it.
void reportSet(const std::string& key, const std::string& value) {
    const std::string line = "set\t" + key + "\t" + value + "\n";
    if (!reportsShareOutput) return writeReportLines(line);
    std::lock_guard<std::mutex> lock(reportsLock);
    pendingReports += line;
}

bool sameFile(int a, int b) {
    struct stat first {
    }, second{};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// F_GETFL fails on a descriptor that is not open, which gives false here. The access mode has to
// be masked out and compared, since O_RDONLY is zero on Linux and cannot be tested as a bit.
bool isWritableDescriptor(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

std::string AppEnvironment::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, so the data folder does not
    // depend on the working directory. An unset or empty one also falls through to HOME.
    if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / kAppFolder).string();
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / kAppFolder).string();
}

std::string AppEnvironment::defaultAssetsDir(const std::string& programPath) {
    std::error_code ec;
    // The kernel's link names the running program even when it was started through PATH or a
    // symlink. Only if the link cannot be read is programPath resolved against the working
    // directory.
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) program = fs::absolute(programPath, ec);
    return (program.parent_path() / "assets").string();
}

bool AppEnvironment::prepare(const CommandLine& options, const std::string& programPath, std::string& error) {
    prepared_ = true;
    const std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A data folder that cannot be made still lets the game run: the store says so and keeps to memory.
    engine::UserDefault::setStorePath((fs::path(dataDir) / kStoreFile).string());

    const std::string assets = options.assetsDir.empty() ? defaultAssetsDir(programPath) : options.assetsDir;
    if (!fs::is_directory(assets, ec)) {
        error = "no assets folder at " + assets + " (use --assets DIR)";
        return false;
    }
    const bool noGameFiles =
        std::none_of(std::begin(kAssetFolders), std::end(kAssetFolders),
                     [&](const char* folder) { return fs::is_directory(fs::path(assets) / folder, ec); });
    // Every file would be missing: the one line below says it for all of them.
    engine::DamagedFiles::hushMissing(noGameFiles);
    if (noGameFiles) {
        // The run goes on, so that a script still plays to its end, but the screens stay empty.
        engine::writeErrorLine(
            "glimmospecial: the assets folder " + assets +
            " holds none of the game's files; the screens will be empty (use --assets DIR)");
    }
    if (options.reportSetsFd >= 0 && !isWritableDescriptor(options.reportSetsFd)) {
        error =
            "--report-sets: descriptor " + std::to_string(options.reportSetsFd) + " is not open for writing";
        return false;
    }
    std::vector<std::string> roots;
    if (!options.lang.empty()) roots.push_back((fs::path(assets) / "lang" / options.lang).string());
    roots.push_back(assets);
    engine::FileUtils::getInstance()->setSearchPaths(roots);
    engine::Label::setSystemFontFile(kSystemFontFile);
    engine::Random::seed(options.seed);

    InProcessHost& host = InProcessHost::getInstance();
    host.configure(options.host == CommandLine::HostMode::Silent ? InProcessHost::Mode::Silent
                                                                 : InProcessHost::Mode::Unlocked,
                   options.hostPointsGiven, options.hostPoints);
    host.install();

    if (options.reportSetsFd >= 0) {
        reportFd = options.reportSetsFd;
        reportsShareOutput = sameFile(reportFd, STDOUT_FILENO);
        engine::UserDefault::getInstance()->setObserver(reportSet);
    }
    return true;
}

void AppEnvironment::shutdown() {
    if (!prepared_) return;
    prepared_ = false;
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::UserDefault::closeStore();
    deliverReports();
}

void AppEnvironment::deliverReports() {
    std::string lines;
    {
        std::lock_guard<std::mutex> lock(reportsLock);
        lines.swap(pendingReports);
    }
    if (!lines.empty()) writeReportLines(lines);
}
