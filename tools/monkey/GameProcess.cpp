// Child process plumbing: fork and exec with three pipes, non-blocking reads with poll, kill and reap.
#include "tools/monkey/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Runs the game as a child process, feeding it command lines through stdin and collecting its
// stdout and, on request, its setter reports through two non-blocking pipes. Incoming bytes gather
// in buffers until pump cuts them into lines, which readDump and sawMainLoopEnd then search. A
// descriptor of -1 means closed and a pid of -1 means already reaped, and the shutdown paths rely
// on both to be repeatable. After start, a run ends through finish, kill or the destructor.
constexpr int kReportChildFd = 3;
constexpr const char* kMainLoopEndedLine = "main loop ended";

// Uses the steady clock, so a change of the system time cannot stretch or cut a deadline.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads everything waiting on fd into buffer; false at end of file or on a hard error.
bool drain(int fd, std::string& buffer) {
    char chunk[65536];
    for (;;) {
        // Needs the O_NONBLOCK that start sets; on a blocking descriptor this would hang once the
        // pipe is empty. Bytes read before end of file stay in the buffer even when the result is
        // false.
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

GameProcess::~GameProcess() {
    if (pid_ > 0) kill();
    closeAll();
}

void GameProcess::closeAll() {
    closeFd(inFd_);
    closeFd(outFd_);
    closeFd(reportFd_);
}

// True means only that the fork succeeded. If the program cannot be executed, the child exits with
// 127 and that appears later as the exit status. SIGPIPE is ignored for the whole process so that
// writing to a dead child fails in send instead of ending the caller.
bool GameProcess::start(const Options& options) {
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], rep[2] = {-1, -1};
    if (::pipe(in) != 0) return false;
    if (::pipe(out) != 0) return false;
    if (options.reportSets && ::pipe(rep) != 0) return false;

    std::vector<std::string> args = options.wrapper;
    args.insert(args.end(), {options.program, "--headless", "--data-dir", options.dataDir});
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    if (options.reportSets) {
        args.push_back("--report-sets");
        args.push_back(std::to_string(kReportChildFd));
    }
    // The pointers refer into args, which must not change from here on. Everything is built before
    // the fork, because the child of a threaded process should not allocate before exec.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = options.stderrFile.empty() ? "/dev/null" : options.stderrFile;

    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        // This has to follow the stdin and stdout redirections: descriptor 3 is often one of the
        // pipe ends just created and would be overwritten.
        if (options.reportSets) ::dup2(rep[1], kReportChildFd);
        // Drops inherited pipe ends, starting at 4 with reports and at 3 without. If the child
        // kept its copy of the stdin write end, it would never see its input end.
        for (int fd = kReportChildFd + (options.reportSets ? 1 : 0); fd < 256; ++fd) ::close(fd);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    inFd_ = in[1];
    outFd_ = out[0];
    ::fcntl(outFd_, F_SETFL, O_NONBLOCK);
    if (options.reportSets) {
        ::close(rep[1]);
        reportFd_ = rep[0];
        ::fcntl(reportFd_, F_SETFL, O_NONBLOCK);
    }
    exitStatus_ = -1;
    return true;
}

// Loops because a write may take only part of the line. Returns false once stdin is closed or the
// child no longer reads.
bool GameProcess::send(const std::string& line) {
    if (inFd_ < 0) return false;
    const std::string data = line + "\n";
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(inFd_, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Moves only complete lines and leaves the rest for the next read: "a\nbc" yields "a" and keeps
// "bc".
void GameProcess::splitLines(std::string& buffer, std::vector<std::string>& out) {
    size_t start = 0;
    for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(buffer.substr(start, nl - start));
    }
    buffer.erase(0, start);
}

void GameProcess::pump(int timeoutMs) {
    pollfd fds[2];
    nfds_t count = 0;
    if (outFd_ >= 0) fds[count++] = {outFd_, POLLIN, 0};
    if (reportFd_ >= 0) fds[count++] = {reportFd_, POLLIN, 0};
    if (count == 0) return;
    if (::poll(fds, count, timeoutMs) <= 0) return;
    // Both pipes are drained whichever one woke the poll, which costs nothing since an empty one
    // returns at once.
    if (outFd_ >= 0 && !drain(outFd_, outBuffer_)) closeFd(outFd_);
    splitLines(outBuffer_, lines_);
    if (reportFd_ >= 0 && !drain(reportFd_, reportBuffer_)) closeFd(reportFd_);
    std::vector<std::string> reportLines;
    splitLines(reportBuffer_, reportLines);
    for (const std::string& line : reportLines) {
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        // For "set\tlevel\t5" the tabs are at 3 and 9, giving key "level" and value "5". Further
        // tabs stay in the value; other lines are dropped.
        if (line.compare(0, first, "set") != 0 || second == std::string::npos) continue;
        reports_.push_back({line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
}

// The scan position persists between calls, so each dump is handed out once and in order, while
// the lines stay stored for sawMainLoopEnd. Lines already received are searched before the timeout
// is considered.
bool GameProcess::readDump(std::string& dump, int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        for (; dumpScan_ < lines_.size(); ++dumpScan_) {
            if (!lines_[dumpScan_].empty() && lines_[dumpScan_][0] == '{') {
                dump = lines_[dumpScan_++];
                return true;
            }
        }
        if (outFd_ < 0 || nowMs() >= deadline) return false;
        pump(static_cast<int>(deadline - nowMs()));
    }
}

bool GameProcess::sawMainLoopEnd() const {
    for (const std::string& line : lines_) {
        if (line == kMainLoopEndedLine) return true;
    }
    return false;
}

void GameProcess::reap(bool block) {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (got != pid_) return;
    // Uses the shell's convention for signals: a child ended by SIGKILL, signal 9, gives 137.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Forgetting the pid keeps a later kill from hitting an unrelated process that was given the
    // same number.
    pid_ = -1;
}

int GameProcess::finish(int timeoutMs) {
    closeFd(inFd_);
    const int64_t deadline = nowMs() + timeoutMs;
    while (pid_ > 0 && nowMs() < deadline) {
        // Reading while waiting matters: a child blocked on a full pipe could never exit.
        pump(10);
        reap(false);
    }
    if (pid_ > 0) kill();
    while (outFd_ >= 0 || reportFd_ >= 0) pump(100);
    closeAll();
    return exitStatus_;
}

// A child that has already ended but was not reaped keeps its own exit status, as the signal no
// longer affects it. Repeated calls do nothing more.
void GameProcess::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    reap(true);
    // The pipes hold what the child wrote before it died; read it to the end.
    closeFd(inFd_);
    while (outFd_ >= 0 || reportFd_ >= 0) pump(100);
    closeAll();
}
