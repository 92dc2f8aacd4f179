// The monkey: random input over every screen of the three games, seed after seed, with the dump checked
// after every burst. Prints the screens it reached and, on a failure, the seed and the shortest script
// that still fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/MonkeyPlayer.h"
#include "tools/monkey/ScriptShrinker.h"

namespace {

// Runs a pool of worker threads that take seed numbers from a shared counter, and each seed gets
// its own player. A failing seed is replayed and, if the same problem shows again, shrunk before
// its script is written to the work folder. The counter, the totals and the screen counts are
// shared between threads and guarded by one mutex, while playing and shrinking run outside it.
// Once the threads have joined, the main thread prints the coverage and turns the results into the
// exit status.
constexpr int kMaxShrinkReplays = 400;

// The defaults play one seed on one thread. An empty workDir makes main create a temporary folder.
struct Options {
    long events = 10000;
    int seeds = 1;
    uint64_t firstSeed = 1;
    int jobs = 1;
    int burst = 12;
    bool requireAllScreens = false;
    bool shrink = true;
    std::string program = GS_PROGRAM;
    std::string workDir;
};

// Two options stand alone; the others take the next argument as their value. Returns false on an
// unknown name or a missing value, and by then o may already hold the earlier options.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--require-all-screens") {
            o.requireAllScreens = true;
            continue;
        }
        if (name == "--no-shrink") {
            o.shrink = false;
            continue;
        }
        if (i + 1 >= argc) return false;
        // Moves i past the value, so "--seeds 3" uses up two arguments and the loop goes on after
        // the 3.
        const std::string value = argv[++i];
        if (name == "--events")
            o.events = std::atol(value.c_str());
        else if (name == "--seeds")
            o.seeds = std::atoi(value.c_str());
        else if (name == "--seed")
            o.firstSeed = std::strtoull(value.c_str(), nullptr, 10);
        else if (name == "--jobs")
            o.jobs = std::atoi(value.c_str());
        else if (name == "--burst")
            o.burst = std::atoi(value.c_str());
        else if (name == "--program")
            o.program = value;
        else if (name == "--work-dir")
            o.workDir = value;
        else
            return false;
    }
    // atoi and atol give 0 for text that is not a number, so "--jobs x" is rejected here. The
    // first seed is not checked, so 0 is accepted.
    return o.events > 0 && o.seeds > 0 && o.jobs > 0 && o.burst > 0;
}

// Uses the steady clock, so a change of the system time does not distort the durations.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Puts a space before each argument, so the result can directly follow "--headless" and is empty
// when there are none.
std::string joinArgs(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += " " + a;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: monkey [--events N] [--seeds K] [--seed FIRST] [--jobs J] [--burst B]\n"
                     "              [--program PATH] [--work-dir DIR] [--require-all-screens] [--no-shrink]\n"
                     "It checks invariants only (finite numbers, one overlay at a time, stored values in\n"
                     "range, no crash): a broken game rule that keeps them passes; the scenario tests\n"
                     "guard the rules.\n";
        return 2;
    }
    std::error_code ec;
    if (o.workDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gs-monkey-XXXXXX";
        // mkdtemp replaces the X's in place and creates the folder, so it needs the string's own
        // writable buffer; afterwards pattern holds the real path.
        if (mkdtemp(pattern.data()) == nullptr) return 1;
        o.workDir = pattern;
    }
    std::filesystem::create_directories(o.workDir, ec);
    std::printf("monkey: %ld events for each of %d seeds from seed %llu, %d at a time, program %s\n",
                o.events, o.seeds, static_cast<unsigned long long>(o.firstSeed), o.jobs, o.program.c_str());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    std::mutex lock;
    std::map<std::string, long> seen;
    long totalEvents = 0;
    int failures = 0;
    uint64_t nextSeed = o.firstSeed;
    // One past the last seed: a first seed of 5 with 3 seeds gives 8, so 5, 6 and 7 are played.
    const uint64_t endSeed = o.firstSeed + static_cast<uint64_t>(o.seeds);

    auto worker = [&] {
        for (;;) {
            uint64_t seed;
            {
                // Held only while a seed is taken, so no two threads get the same one. With more
                // jobs than seeds, the extra threads return here.
                std::lock_guard<std::mutex> guard(lock);
                if (nextSeed >= endSeed) return;
                seed = nextSeed++;
            }
            const auto seedStart = std::chrono::steady_clock::now();
            MonkeyPlayer player({o.program, o.workDir, o.events, o.burst}, seed);
            const bool clean = player.run();
            std::vector<std::string> shrunk;
            int replays = 0;
            if (!clean && o.shrink) {
                ScriptShrinker shrinker(o.program, o.workDir + "/seed-" + std::to_string(seed) + "-shrink",
                                        player.failure().programArgs);
                const std::vector<std::string>& script = player.failure().script;
                // Shrinking compares problem texts, so it starts only if the whole script shows
                // the identical problem again. Otherwise the script is kept at full length.
                const bool reproduces = shrinker.replay(script) == player.failure().problem;
                shrunk = reproduces ? shrinker.shrink(script, player.failure().problem, kMaxShrinkReplays)
                                    : script;
                replays = shrinker.replays();
            }
            // Held until the end of the pass, so the totals stay right and one seed's report lines
            // are not mixed with another's. Seeds report in the order they finish, not by number.
            std::lock_guard<std::mutex> guard(lock);
            totalEvents += player.eventsDone();
            for (const auto& [name, count] : player.screensSeen()) seen[name] += count;
            std::printf("seed %llu: %ld events, %d launches, %.1f s, %s\n",
                        static_cast<unsigned long long>(seed), player.eventsDone(), player.sessions(),
                        secondsSince(seedStart),
                        clean ? "clean" : ("FAILED: " + player.failure().problem).c_str());
            if (!clean) {
                ++failures;
                const std::string file = o.workDir + "/monkey-seed-" + std::to_string(seed) + ".txt";
                std::ofstream out(file);
                out << "# glimmospecial --headless" << joinArgs(player.failure().programArgs)
                    << " --script FILE\n";
                out << "# " << player.failure().problem << "\n";
                // shrunk is empty when shrinking is turned off, and then the full script of the
                // session is written.
                for (const auto& line : shrunk.empty() ? player.failure().script : shrunk)
                    out << line << "\n";
                std::printf(
                    "  replay: glimmospecial --headless%s --script %s\n  (%zu of %zu lines left after %d "
                    "replays)\n",
                    joinArgs(player.failure().programArgs).c_str(), file.c_str(),
                    (shrunk.empty() ? player.failure().script : shrunk).size(),
                    player.failure().script.size(), replays);
                // Longer scripts are left to the file to keep the console readable. With
                // --no-shrink shrunk is empty, so nothing is listed here.
                if (shrunk.size() <= 60) {
                    for (const auto& line : shrunk) std::printf("    %s\n", line.c_str());
                }
            }
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < o.jobs; ++j) threads.emplace_back(worker);
    // After the joins no worker is left, so the totals below are read without the lock.
    for (auto& t : threads) t.join();

    const double seconds = secondsSince(start);
    std::printf("screens and overlays visited (dumps showing each):\n");
    std::vector<std::string> missing;
    for (const std::string& name : DumpChecker::allScreenNames()) {
        // Looks the name up before indexing, so a screen that was not reached adds no entry to the
        // map.
        const long count = seen.count(name) ? seen[name] : 0;
        std::printf("  %-24s %ld\n", name.c_str(), count);
        if (count == 0) missing.push_back(name);
    }
    // The lower bound on the seconds avoids a division by zero; 20000 events in 4 seconds print as
    // 5000 events/s.
    std::printf("visited %zu of %zu; %ld events in %.1f s (%.0f events/s); %d failing seed(s)\n",
                DumpChecker::allScreenNames().size() - missing.size(), DumpChecker::allScreenNames().size(),
                totalEvents, seconds, totalEvents / std::max(seconds, 1e-9), failures);
    for (const auto& name : missing) std::printf("NOT VISITED: %s\n", name.c_str());
    // The replay files lie in this folder, so it is kept as soon as one seed has failed.
    if (failures == 0) std::filesystem::remove_all(o.workDir, ec);
    if (failures > 0) return 1;
    // Unvisited screens are always listed, but they change the exit status only with
    // --require-all-screens.
    if (o.requireAllScreens && !missing.empty()) return 1;
    return 0;
}
