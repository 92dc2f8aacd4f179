// The kill test: loops that each start the headless game on their own data folder, kill it with SIGKILL
// at random moments, and check on the next launch that no value reported durable was lost or went back
// to an older value, that the probes landed in order, and that the game's reports reached the test in
// enough of the plays for the check to mean something.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/kill-test/KillLoop.h"

// Sets are handed to the store's writer and reported once durable, so nearly every kill finds sets
// stored but unreported. What would make the test empty is reports that never come: a clean build hears
// reports before the kill in most plays; far fewer means the reports do not reach the test.
constexpr double kDefaultMinReportingPercent = 25;

int main(int argc, char** argv) {
    int kills = 2000;
    double minReportingPercent = kDefaultMinReportingPercent;
    int loops = 4;
    int maxDelayMs = 40;
    uint64_t seed = 1;
    std::string program = GS_PROGRAM;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--kills")
            kills = std::atoi(value.c_str());
        else if (name == "--loops")
            loops = std::atoi(value.c_str());
        else if (name == "--seed")
            seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (name == "--max-delay-ms")
            maxDelayMs = std::atoi(value.c_str());
        else if (name == "--program")
            program = value;
        else if (name == "--min-reporting-percent")
            minReportingPercent = std::atof(value.c_str());
        else
            argc = 0;
    }
    if (argc % 2 == 0 || kills < 1 || loops < 1 || maxDelayMs < 0 || minReportingPercent < 0) {
        std::cerr
            << "usage: kill-test [--kills N] [--loops L] [--seed S] [--max-delay-ms MS] [--program PATH]\n"
               "                 [--min-reporting-percent P]\n";
        return 2;
    }
    loops = std::min(loops, kills);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gs-kill-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string workDir = pattern;
    std::printf("kill test: %d kills in %d loops, seed %llu, kills within %d ms of the play starting\n",
                kills, loops, static_cast<unsigned long long>(seed), maxDelayMs);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    std::vector<KillLoop> runs;
    for (int l = 0; l < loops; ++l) {
        const int share = kills / loops + (l < kills % loops ? 1 : 0);
        runs.emplace_back(
            KillLoop::Settings{program, workDir + "/loop-" + std::to_string(l), share, maxDelayMs},
            seed * 1000 + static_cast<uint64_t>(l));
    }
    std::vector<char> clean(runs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t l = 0; l < runs.size(); ++l) threads.emplace_back([&, l] { clean[l] = runs[l].run(); });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    KillLoop::Figures total;
    bool allClean = true;
    for (size_t l = 0; l < runs.size(); ++l) {
        const KillLoop::Figures& f = runs[l].figures();
        total.kills += f.kills;
        total.cycles += f.cycles;
        total.selfEnded += f.selfEnded;
        total.reportedSets += f.reportedSets;
        total.reportingPlays += f.reportingPlays;
        total.inFlight += f.inFlight;
        total.boardsContinued += f.boardsContinued;
        total.batchesInFlight += f.batchesInFlight;
        if (!clean[l]) {
            allClean = false;
            std::printf("LOST: %s\n", runs[l].problem().c_str());
        }
    }
    std::printf(
        "kills done: %d (%d launches checked, %d ended by themselves), %ld reported sets all found, "
        "%d launches found unreported sets stored (%d of them a star game save), %d saved "
        "boards "
        "continued with their own score, %.1f s\n",
        total.kills, total.cycles, total.selfEnded, total.reportedSets, total.inFlight, total.batchesInFlight,
        total.boardsContinued, seconds);
    const double reportingPercent = total.kills > 0 ? 100.0 * total.reportingPlays / total.kills : 0.0;
    std::printf(
        "sets were stored unreported at %.1f %% of the kills; reports came before the kill in %.1f %% "
        "of the killed plays (at least %.1f %% wanted)\n",
        total.kills > 0 ? 100.0 * total.inFlight / total.kills : 0.0, reportingPercent, minReportingPercent);
    if (reportingPercent < minReportingPercent) {
        std::printf("TOO FEW REPORTS: the game's reports of durable sets do not reach the test\n");
        allClean = false;
    }
    std::error_code ec;
    if (allClean)
        std::filesystem::remove_all(workDir, ec);
    else
        std::printf("data folders kept in %s\n", workDir.c_str());
    return allClean ? 0 : 1;
}
