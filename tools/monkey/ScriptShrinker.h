// Makes a failing monkey script short: replays it headless from a file and drops lines while the same
// problem still shows, so what is left can become a scenario test.
#pragma once

#include <string>
#include <vector>

class ScriptShrinker {
public:
    ScriptShrinker(std::string program, std::string workDir, std::vector<std::string> programArgs);
    // The problem a script shows when replayed (empty when it runs clean).
    std::string replay(const std::vector<std::string>& script);
    // The shortest script found within maxReplays replays that still shows `problem`.
    std::vector<std::string> shrink(const std::vector<std::string>& script, const std::string& problem,
                                    int maxReplays);
    int replays() const { return replays_; }

private:
    std::string program_;
    std::string workDir_;
    std::vector<std::string> programArgs_;
    int replays_ = 0;
};
