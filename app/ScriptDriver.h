// Plays a runner script against a session: each line one command, output flushed after every command so
// another program can drive the game line by line. A line that cannot be read is said on the error stream
// (standard error), apart from the dumps, and skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class AppSession;
struct ScriptCommand;

class ScriptDriver {
public:
    // The line that tells the game ended its main loop.
    static constexpr const char* kLoopEndedLine = "main loop ended";

    struct Hooks {
        // One frame of 1/60 s, drawn or not as the runner likes.
        std::function<void()> runFrame;
        // Writes the current picture to a PNG file; false when it cannot.
        std::function<bool(const std::string& path)> saveShot;
    };

    ScriptDriver(AppSession& session, Hooks hooks, std::ostream& out);

    // Runs firstLine (a line already read from the input), then lines until `quit`, the end of input or
    // the end of the game's main loop; the exit code. Read from a file, the `dump` lines that directly
    // follow the command in which the game ended its main loop are still answered, before the line that
    // says it ended: what the run ended on (a recording ends on one). Input read as it comes (standard
    // input) is not read past the end.
    int run(std::istream& in, const std::string& firstLine = "", bool fromFile = false);
    // Runs one line; false once the run is over.
    bool execute(const std::string& line);
    // Whether the script ended the run with `quit`.
    bool quitAsked() const { return quit_; }

private:
    // Runs one line without saying that the game ended; false once the run is over.
    bool step(const std::string& line);
    void runFrames(long count);
    void perform(const ScriptCommand& command);

    AppSession& session_;
    Hooks hooks_;
    std::ostream& out_;
    bool quit_ = false;
    bool failed_ = false;  // something the script asked for could not be done
};
