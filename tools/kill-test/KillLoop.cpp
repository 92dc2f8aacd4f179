// The kill cycle: launch, compare the store with the reported sets, open a menu, continue a saved board,
// play and write, SIGKILL, collect the reports the child wrote before it died.
#include "tools/kill-test/KillLoop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/GameProcess.h"

namespace {

using nlohmann::json;

constexpr int kDumpTimeoutMs = 60000;
constexpr int kProbeKeys = 12;
constexpr int kPlayLines = 160;
constexpr const char* kContinuePicture = "glimmo/menu_restore_game.png";
// The restored board has dropped in by then.
constexpr const char* kBoardSettleWait = "wait 4";
// Every star has reached its cell by then (a board without a move may have begun its bonus).
constexpr const char* kStarsRestWait = "wait 1.8";
constexpr const char* kLaunchWait = "wait 1.3";
// The band of the menus' quit buttons, in device pixels.
constexpr int kQuitLeft = 130;
constexpr int kQuitRight = 350;
constexpr int kQuitTop = 145;
constexpr const char* kDamagedSuffix = ".damaged-";
// In the star game: the back key opens the pause overlay, whose quit button saves the board and leaves.
constexpr const char* kPauseAndLeave = "key back\nwait 0.6\ntap 240 340\nwait 1.5\n";

// Keys whose values the play makes unique; the flag has two values, so it cannot have a history check.
bool hasHistory(const std::string& key) { return key.rfind("probe_", 0) == 0 && key != "probe_flag"; }

int countClass(const json& node, const std::string& cls) {
    int n = node.value("class", std::string()) == cls ? 1 : 0;
    for (const json& child : DumpChecker::children(node)) n += countClass(child, cls);
    return n;
}

const json* findPicture(const json& node, const std::string& picture) {
    if (node.value("picture", std::string()) == picture) return &node;
    for (const json& child : DumpChecker::children(node)) {
        if (const json* found = findPicture(child, picture)) return found;
    }
    return nullptr;
}

int starsIn(const std::string& saved) {
    int stars = 0;
    for (char c : saved) stars += c >= '1' && c <= '5';
    return stars;
}

}  // namespace

KillLoop::KillLoop(Settings settings, uint64_t seed)
    : settings_(std::move(settings)), seed_(seed), rng_(seed) {}

bool KillLoop::fail(const std::string& why) {
    problem_ = "seed " + std::to_string(seed_) + ", launch " + std::to_string(figures_.cycles) + ": " + why;
    return false;
}

bool KillLoop::run() {
    std::error_code ec;
    std::filesystem::remove_all(settings_.dataDir, ec);
    while (figures_.kills < settings_.kills) {
        if (!cycle()) return false;
    }
    std::filesystem::remove_all(settings_.dataDir, ec);
    return true;
}

bool KillLoop::checkStore(const json& store) {
    std::map<std::string, std::string> found;
    for (auto it = store.begin(); it != store.end(); ++it)
        found[it.key()] = DumpChecker::valueText(it.value());
    // The store's writer commits the sets in order and reports each once durable, so at the kill any
    // number of sets may have been between their set and their report; each key holds its last reported
    // value or a later one.
    std::vector<std::string> differing;
    for (const auto& [key, value] : expected_) {
        auto it = found.find(key);
        if (it == found.end())
            return fail("\"" + key + "\" = \"" + value + "\" was reported stored and is gone");
        if (it->second == value) continue;
        // An unreported set writes a value the key never held; an older one means the last write was lost.
        const auto history = history_.find(key);
        if (history != history_.end() && history->second.count(it->second) != 0) {
            return fail("\"" + key + "\" went back from its reported \"" + value + "\" to its older \"" +
                        it->second + "\"");
        }
        differing.push_back(key);
    }
    for (const auto& [key, value] : found) {
        if (expected_.count(key) == 0) differing.push_back(key);
    }
    // The probes the last play sent landed in order up to one of them: the latest one found stored, and
    // every probe sent before it holds what the sends up to it left.
    long reach = -1;
    for (size_t i = 0; i < sentThisPlay_.size(); ++i) {
        const auto it = found.find(sentThisPlay_[i].first);
        if (it != found.end() && it->second == sentThisPlay_[i].second) reach = static_cast<long>(i);
    }
    std::map<std::string, std::string> upToReach;
    for (long i = 0; i <= reach; ++i) upToReach[sentThisPlay_[i].first] = sentThisPlay_[i].second;
    for (const auto& [key, value] : upToReach) {
        const auto it = found.find(key);
        if (it == found.end() || it->second != value) {
            return fail("the probes are not stored in the order they were set: \"" + key + "\" holds \"" +
                        (it == found.end() ? std::string("<absent>") : it->second) + "\", not \"" + value +
                        "\", though a probe set after it is stored");
        }
    }
    // One launch with an unreported write, whether a single set or a batch.
    figures_.inFlight += differing.empty() ? 0 : 1;
    for (const auto& [key, value] : found) {
        const std::string why = DumpChecker::checkStoredValue(key, store[key]);
        if (!why.empty()) return fail(why);
    }
    bool batchInFlight = false;
    const std::string boardProblem = board_.checkStore(found, batchInFlight);
    if (!boardProblem.empty()) return fail(boardProblem);
    figures_.batchesInFlight += batchInFlight ? 1 : 0;
    expected_ = found;
    for (const auto& [key, value] : found) remember(key, value);
    for (const auto& entry : std::filesystem::directory_iterator(settings_.dataDir)) {
        if (entry.path().filename().string().find(kDamagedSuffix) != std::string::npos) {
            return fail("a kill left a store that could not be read: " + entry.path().string());
        }
    }
    return true;
}

bool KillLoop::checkMenuAndBoard(GameProcess& game, const json& store) {
    game.send(kLaunchWait);
    game.send("dump");
    std::string text;
    json dump;
    if (!game.readDump(text, kDumpTimeoutMs)) return fail("the game ended before a menu opened");
    const std::vector<std::string> problems = DumpChecker::check(text, dump);
    if (!problems.empty()) return fail(problems.front());
    const std::string screen = DumpChecker::screenClass(dump);
    if (screen != "GameMenuLayer" && screen != "G2MenuLayer")
        return fail("the launch opened " + screen + ", not a menu");

    const std::string saved = store.value("last_stars", std::string());
    const json* restore = findPicture(dump["scene"], kContinuePicture);
    if (saved.empty() || screen != "GameMenuLayer" || restore == nullptr ||
        !std::bernoulli_distribution(0.5)(rng_)) {
        return true;
    }
    const json& b = (*restore)["bounds"];
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.1f %.1f", b[0].get<float>() + b[2].get<float>() / 2,
                  b[1].get<float>() + b[3].get<float>() / 2);
    game.send(tap);
    game.send(kBoardSettleWait);
    game.send("dump");
    if (!game.readDump(text, kDumpTimeoutMs)) return fail("the game ended while continuing the saved board");
    dump = json::parse(text, nullptr, false);
    if (DumpChecker::screenClass(dump) != "GameMainLayer")
        return fail("continuing the saved board did not open the star game");
    const int shown = countClass(dump["scene"], "GameStarSprite");
    if (shown != starsIn(saved)) {
        return fail("the saved board holds " + std::to_string(starsIn(saved)) + " stars and the game shows " +
                    std::to_string(shown));
    }
    const json laidOut = dump;
    game.send(kStarsRestWait);
    game.send("dump");
    if (!game.readDump(text, kDumpTimeoutMs))
        return fail("the game ended while the continued stars dropped in");
    const std::string why = BoardScoreCheck::checkContinued(laidOut, json::parse(text, nullptr, false), saved,
                                                            store.value("game_score", 0));
    if (!why.empty()) return fail(why);
    ++figures_.boardsContinued;
    return true;
}

void KillLoop::remember(const std::string& key, const std::string& value) {
    if (hasHistory(key)) history_[key].insert(value);
}

std::string KillLoop::freshProbeValue(const std::string& key, const std::function<std::string()>& roll) {
    std::set<std::string>& sent = sent_[key];
    std::string value;
    do value = roll();
    while (!sent.insert(value).second);
    return value;
}

std::string KillLoop::randomPlay() {
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); };
    std::string lines;
    sentThisPlay_.clear();
    // Once in most plays the star game is left through its pause overlay, which saves the board.
    const int leaveAt = uniform(0, kPlayLines * 4 / 3);
    for (int i = 0; i < kPlayLines; ++i) {
        const int roll = uniform(0, 99);
        if (roll < 40) {
            const std::string key = "probe_" + std::to_string(uniform(0, kProbeKeys - 1));
            const std::string value =
                freshProbeValue(key, [&] { return std::to_string(uniform(-1000000, 1000000)); });
            sentThisPlay_.emplace_back(key, value);
            lines += "store-set int " + key + " " + value + "\n";
        } else if (roll < 45) {
            const auto text = [&] {
                const char letter = static_cast<char>('a' + uniform(0, 25));
                return std::string(static_cast<size_t>(uniform(0, 300)), letter) +
                       std::to_string(uniform(0, 999999));
            };
            const std::string value = freshProbeValue("probe_text", text);
            sentThisPlay_.emplace_back("probe_text", value);
            lines += "store-set string probe_text " + value + "\n";
        } else if (roll < 47) {
            lines += std::string("store-set bool probe_flag ") + (uniform(0, 1) ? "true" : "false") + "\n";
        } else if (roll < 80) {
            // Mostly the star board and the menus' buttons, which lie in the lower half, but not the menus'
            // quit buttons: a game that quits by itself is not killed.
            const int x = uniform(0, 479);
            int y = uniform(0, 799) / (uniform(0, 2) ? 2 : 1);
            if (x > kQuitLeft && x < kQuitRight && y < kQuitTop) y += kQuitTop;
            lines += "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
        } else if (roll < 90) {
            const int x = uniform(120, 360), y = uniform(200, 500);
            static const int steps[4][2] = {{120, 0}, {-120, 0}, {0, 120}, {0, -120}};
            const int d = uniform(0, 3);
            lines += "swipe " + std::to_string(x) + " " + std::to_string(y) + " " +
                     std::to_string(x + steps[d][0]) + " " + std::to_string(y + steps[d][1]) + "\n";
        } else {
            lines += "wait 0." + std::to_string(uniform(1, 9)) + "\n";
        }
        if (i == leaveAt) lines += kPauseAndLeave;
    }
    return lines;
}

bool KillLoop::cycle() {
    ++figures_.cycles;
    GameProcess game;
    GameProcess::Options options;
    options.program = settings_.program;
    options.dataDir = settings_.dataDir;
    options.reportSets = true;
    options.extraArgs = {"--seed", std::to_string(rng_() % 1000000), "--epoch",
                         std::to_string(1750000000 + figures_.cycles)};
    if (!game.start(options)) return fail("cannot start " + settings_.program);

    game.send("dump");
    std::string text;
    if (!game.readDump(text, kDumpTimeoutMs)) return fail("no dump of the store at launch");
    json dump = json::parse(text, nullptr, false);
    if (dump.is_discarded() || !dump.contains("store")) return fail("the launch dump does not parse");
    if (!checkStore(dump["store"])) return false;
    if (!checkMenuAndBoard(game, dump["store"])) return false;

    // Everything the game stores from here on is reported; the kill comes at a random moment.
    const size_t reportsBefore = game.reports().size();
    std::string play = randomPlay();
    play.pop_back();
    game.send(play);
    const int delayMs = std::uniform_int_distribution<int>(0, settings_.maxKillDelayMs)(rng_);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    while (game.running() && std::chrono::steady_clock::now() < killAt) game.pump(1);
    if (game.sawMainLoopEnd()) {
        ++figures_.selfEnded;
        game.finish(kDumpTimeoutMs);
    } else {
        game.kill();
        ++figures_.kills;
        if (game.reports().size() > reportsBefore) ++figures_.reportingPlays;
    }
    for (const auto& report : game.reports()) {
        expected_[report.key] = report.value;
        remember(report.key, report.value);
        board_.onReport(report.key, report.value);
    }
    figures_.reportedSets += static_cast<long>(game.reports().size() - reportsBefore);
    return true;
}
