// One loop of the kill test on its own data folder: start the game, check that every value reported
// durable before the last kill is stored, no probe key went back to a value it held before and the probes
// of the last play landed in the order they were set, up to some point, that
// a saved star board continues as a playable board and that a menu opens; then play and write at random and
// kill the game with SIGKILL at a random moment.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/kill-test/BoardScoreCheck.h"

class GameProcess;

class KillLoop {
public:
    struct Settings {
        std::string program;
        std::string dataDir;
        int kills = 1000;
        int maxKillDelayMs = 60;
    };
    struct Figures {
        int kills = 0;           // children ended by SIGKILL
        int cycles = 0;          // launches checked
        int selfEnded = 0;       // children that ended by themselves before the kill (e.g. a quit button)
        long reportedSets = 0;   // sets the children reported durable
        int inFlight = 0;        // launches that found sets unreported at the kill already stored
        int reportingPlays = 0;  // killed plays that reported at least one durable set before the kill
        int boardsContinued = 0;
        int batchesInFlight = 0;  // launches that found the star game's last save stored but not all reported
    };

    KillLoop(Settings settings, uint64_t seed);
    // False at the first lost value or broken launch; `problem()` says what and in which cycle.
    bool run();
    const Figures& figures() const { return figures_; }
    const std::string& problem() const { return problem_; }

private:
    bool cycle();
    bool checkStore(const nlohmann::json& store);
    bool checkMenuAndBoard(GameProcess& game, const nlohmann::json& store);
    std::string randomPlay();
    // A probe value never written to the key before, so a stored value found among the key's history
    // can only be a write that went back.
    std::string freshProbeValue(const std::string& key, const std::function<std::string()>& roll);
    void remember(const std::string& key, const std::string& value);
    bool fail(const std::string& why);

    Settings settings_;
    uint64_t seed_;
    std::mt19937_64 rng_;
    // Every key with the value its last returned setter wrote, as text.
    std::map<std::string, std::string> expected_;
    // Every value each probe key was reported or found to hold, the last one included.
    std::map<std::string, std::set<std::string>> history_;
    // Every value ever sent to each probe key, so none is sent twice.
    std::map<std::string, std::set<std::string>> sent_;
    // The probe sets of the last play, in the order sent (each value new to its key).
    std::vector<std::pair<std::string, std::string>> sentThisPlay_;
    BoardScoreCheck board_;
    Figures figures_;
    std::string problem_;
};
