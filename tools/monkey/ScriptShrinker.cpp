// Delta debugging over script lines: try dropping chunks, halving the chunk size when none can go.
#include "tools/monkey/ScriptShrinker.h"

#include <filesystem>
#include <fstream>

#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/GameProcess.h"

namespace {

// Bounds each single wait, for one dump or for the child's end, and not the replay as a whole.
constexpr int kReplayTimeoutMs = 120000;

}  // namespace

ScriptShrinker::ScriptShrinker(std::string program, std::string workDir, std::vector<std::string> programArgs)
    : program_(std::move(program)), workDir_(std::move(workDir)), programArgs_(std::move(programArgs)) {}

// Gives the first problem of the run, or an empty string when there is none. The texts for a
// failed start and a bad end match those of MonkeyPlayer::playSession(), because shrink() compares
// them word for word; change both together.
std::string ScriptShrinker::replay(const std::vector<std::string>& script) {
    namespace fs = std::filesystem;
    ++replays_;
    const std::string dir = workDir_ + "/shrink";
    std::error_code ec;
    // Emptied for every replay, so the store written by one trial cannot change the outcome of the
    // next.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const std::string scriptPath = dir + "/script.txt";
    {
        std::ofstream out(scriptPath);
        for (const std::string& line : script) out << line << "\n";
    }
    GameProcess game;
    GameProcess::Options options;
    options.program = program_;
    options.dataDir = dir + "/data";
    options.extraArgs = programArgs_;
    options.extraArgs.insert(options.extraArgs.end(), {"--script", scriptPath});
    if (!game.start(options)) return "cannot start " + program_;
    std::string last, text;
    while (game.readDump(text, kReplayTimeoutMs)) last = text;
    const int status = game.finish(kReplayTimeoutMs);
    if (status != 0 || (last.empty() && !game.sawMainLoopEnd())) {
        std::string why = "the game ended with status " + std::to_string(status);
        if (!game.sawMainLoopEnd()) why += " without ending its main loop";
        return why;
    }
    if (last.empty()) return "";
    nlohmann::json dump;
    const std::vector<std::string> problems = DumpChecker::check(last, dump);
    return problems.empty() ? "" : problems.front();
}

std::vector<std::string> ScriptShrinker::shrink(const std::vector<std::string>& script,
                                                const std::string& problem, int maxReplays) {
    std::vector<std::string> best = script;
    size_t chunks = 2;
    while (best.size() > 1 && replays_ < maxReplays) {
        // Rounded up, so the chunks cover every line: 5 lines in 2 chunks give size 3, with chunks
        // starting at 0 and 3.
        const size_t size = (best.size() + chunks - 1) / chunks;
        bool dropped = false;
        for (size_t start = 0; start < best.size() && replays_ < maxReplays; start += size) {
            std::vector<std::string> trial(best.begin(), best.begin() + static_cast<long>(start));
            trial.insert(trial.end(), best.begin() + static_cast<long>(std::min(best.size(), start + size)),
                         best.end());
            // The closing dump shows the problem; it always stays.
            if (trial.empty() || trial.back() != "dump") trial.push_back("dump");
            // Putting the closing dump back can leave the trial as long as `best`; such a trial is
            // skipped without a replay. A different problem counts as not reproduced, so the
            // result still shows the one asked for.
            if (trial.size() < best.size() && replay(trial) == problem) {
                best = trial;
                dropped = true;
                break;
            }
        }
        if (dropped) {
            chunks = std::max<size_t>(2, chunks - 1);
        } else if (size == 1) {
            // Each single line has been tried and none can go, so smaller chunks are not possible.
            break;
        } else {
            chunks = std::min(best.size(), chunks * 2);
        }
    }
    return best;
}
