// One seed of the monkey: sessions of the headless game fed random taps, swipes, long presses, keys,
// background trips and host answers, biased towards the buttons the last dump showed, with the dump
// checked after every burst. A failure is kept as a replayable script.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

class GameProcess;

class MonkeyPlayer {
public:
    struct Settings {
        std::string program;
        std::string workDir;  // scratch space for data folders and standard-error files
        long events = 10000;
        int burstEvents = 12;
    };
    struct Failure {
        std::string problem;
        std::vector<std::string> programArgs;  // the options the failing session ran with
        std::vector<std::string> script;       // every line of the session, ending in a dump
    };

    MonkeyPlayer(Settings settings, uint64_t seed);
    // Plays until the events are spent or something fails; false on a failure.
    bool run();
    const Failure& failure() const { return failure_; }
    long eventsDone() const { return eventsDone_; }
    int sessions() const { return sessions_; }
    // How many dumps showed each screen or overlay.
    const std::map<std::string, long>& screensSeen() const { return screensSeen_; }

private:
    enum class SessionEnd { EventsSpent, GameEnded, Failed };

    SessionEnd playSession(const std::string& dataDir);
    // The store of a dump written back as store-set lines, so a replay starts from the same store.
    static std::vector<std::string> storeLines(const nlohmann::json& store);
    std::vector<std::string> seedProfile();
    std::vector<std::string> hostOptions();
    // Lines for one random event, chosen with the last dump in view.
    std::vector<std::string> randomEvent(const nlohmann::json& dump);
    std::vector<std::string> burst(const nlohmann::json& dump);
    std::vector<std::string> continueWalk(const nlohmann::json& dump);
    std::vector<std::string> swipeStorm(int swipes);
    // Swipes across the number-path grid in random directions: steps run out, n-tiles get entered.
    std::vector<std::string> gridSwipes(const nlohmann::json& dump);
    std::string hostAnswer();
    bool fail(const std::string& problem, GameProcess& game);

    int uniform(int low, int high);
    float uniformF(float low, float high);
    bool chance(double p);
    std::string sec(float seconds) const;
    // A swipe line across (cx, cy) in the direction 'U', 'D', 'L' or 'R'.
    std::string swipeLine(char direction, float cx, float cy) const;

    Settings settings_;
    uint64_t seed_;
    std::mt19937_64 rng_;
    long eventsDone_ = 0;
    int sessions_ = 0;
    std::map<std::string, long> screensSeen_;
    Failure failure_;
    std::vector<std::string> sessionArgs_;
    std::vector<std::string> sessionScript_;
    // The number-path walk being played: swipe letters, with the n to type after a move onto an n-tile.
    std::vector<std::pair<char, int>> walk_;
    int pendingN_ = -1;
    std::string lastScreens_;
};
