// A headless game as a child process: commands go in on its standard input, output lines come back, and
// with reporting on, every durable store write arrives as a "set" line on a pipe of its own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class GameProcess {
public:
    struct Options {
        std::vector<std::string> wrapper;  // a command the program runs under, e.g. setpriv and its options
        std::string program;
        std::string dataDir;
        std::vector<std::string> extraArgs;  // e.g. --seed 3 --host silent
        bool reportSets = false;
        std::string stderrFile;  // where the child's standard error goes (empty: /dev/null)
    };

    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool start(const Options& options);
    // Sends one command line; false once the child no longer reads.
    bool send(const std::string& line);
    // Reads output until a JSON dump line arrives. False when the child ended (or timeoutMs passed)
    // first; the lines read on the way are kept in `lines()`.
    bool readDump(std::string& dump, int timeoutMs);
    // Closes the child's input and waits for it to end; its exit status (128 + signal when killed).
    int finish(int timeoutMs);
    // SIGKILL now, then reap; the "set" lines it had written stay readable through `reports()`.
    void kill();
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads what is waiting on the pipes without blocking longer than timeoutMs.
    void pump(int timeoutMs);
    const std::vector<std::string>& lines() const { return lines_; }
    bool sawMainLoopEnd() const;
    // Every report line so far, "set<TAB>key<TAB>value" already split into key and value.
    struct Report {
        std::string key;
        std::string value;
    };
    const std::vector<Report>& reports() const { return reports_; }
    int exitStatus() const { return exitStatus_; }

private:
    void closeAll();
    void reap(bool block);
    static void splitLines(std::string& buffer, std::vector<std::string>& out);

    pid_t pid_ = -1;
    int inFd_ = -1;
    int outFd_ = -1;
    int reportFd_ = -1;
    int exitStatus_ = -1;
    std::string outBuffer_;
    std::string reportBuffer_;
    std::vector<std::string> lines_;
    size_t dumpScan_ = 0;  // first line not yet looked at by readDump
    std::vector<Report> reports_;
};
