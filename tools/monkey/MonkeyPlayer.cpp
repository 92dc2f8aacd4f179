// The monkey's choices: seeded store profiles, host options, weighted random events aimed at what the
// dump shows, number-path walks that finish levels, swipe storms that fill the 2048 board.
#include "tools/monkey/MonkeyPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>

#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2LevelSolver.h"
#include "tools/monkey/DumpChecker.h"
#include "tools/monkey/GameProcess.h"

namespace {

using nlohmann::json;

constexpr float kScreenWidthPixels = 480.0f;
constexpr float kScreenHeightPixels = 800.0f;
// Sprites larger than this share of the screen are backdrops, not buttons.
constexpr float kBackdropShare = 0.4f;
constexpr float kLaunchSeconds = 1.3f;
// Walk swipes go out as a batch with no dump between them, so this pause is all that separates one
// move from the next.
constexpr float kWalkStepSeconds = 0.35f;
constexpr float kKeypadOpenSeconds = 2.0f;
constexpr float kSwipeHalfPixels = 60.0f;
constexpr int kDumpTimeoutMs = 120000;
constexpr int kFinishTimeoutMs = 60000;
constexpr int kStormSwipes = 40;
constexpr int kLastLevel = 11;
constexpr const char* kValueTilePicture = "game2/game/normaltile.png";
constexpr const char* kConfirmKeyPicture = "game2/nvalue/num12.png";

// A full board, and one whose few stars touch no star of their colour (the bonus and game over follow).
constexpr const char* kFullBoard =
    "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;3;"
    "1;3;2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1";
constexpr const char* kEndingBoard =
    "4;4;0;1;0;2;0;0;0;0;0;0;0;5;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"
    "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";

// Each entry is a set of command lines sent at the start of a session. The list is built once, on
// the first call, and nothing changes it afterwards. The empty first entry leaves the store as the
// last session left it.
const std::vector<std::vector<std::string>>& profiles() {
    static const std::vector<std::vector<std::string>> all = {
        {},
        {"store-set int playing_game_index 1", std::string("store-set string last_stars ") + kFullBoard},
        {"store-set int playing_game_index 1", "store-set int level_target 5000",
         "store-set int game_score 0", std::string("store-set string last_stars ") + kEndingBoard},
        {"store-set int playing_game_index 0", "store-set int level 11"},
        {"store-set int playing_game_index 0", "store-set int chance_count 0"},
        {"store-set int playing_game_index 0", "store-set int chance_count 1"},
        {"store-set int playing_game_index 0", "store-set int level 9"},
        {"store-set int playing_game_index 0", "store-set int level 10"},
        {"store-set int playing_game_index 1", "store-set bool music_switch false"},
        {"store-set int playing_game_index 2"},
        {"store-set int playing_game_index 0", "store-set int is_show_2048 2"},
        {"store-set int playing_game_index 0", "store-set int level 1"},
    };
    return all;
}

struct Box {
    float x, y, w, h;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

// The box may already be filled when the result is false, as with a zero width, so callers may use
// it only after true.
bool boxOf(const json& node, Box& box) {
    const json& b = node.value("bounds", json());
    if (!b.is_array() || b.size() != 4) return false;
    for (const json& v : b) {
        if (!v.is_number()) return false;
    }
    box = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    return box.w > 0 && box.h > 0;
}

// Visible sprites and labels that lie on the screen and are not backdrops: the likely buttons.
void collectTargets(const json& node, bool shown, std::vector<Box>& out, std::vector<Box>& stars,
                    std::map<std::string, Box>& byPicture) {
    // A hidden or fully transparent node passes its state down through `visible`, so nothing under
    // it becomes a target even if a child is itself marked visible. A node rejected for its class,
    // size or position still has its children searched.
    const bool visible = shown && node.value("visible", true) && node.value("opacity", 255) > 0;
    const std::string cls = node.value("class", std::string());
    Box box;
    if (visible && boxOf(node, box) && (cls.find("Sprite") != std::string::npos || cls == "Label") &&
        box.w * box.h < kBackdropShare * kScreenWidthPixels * kScreenHeightPixels && box.cx() > 0 &&
        box.cx() < kScreenWidthPixels && box.cy() > 0 && box.cy() < kScreenHeightPixels) {
        out.push_back(box);
        if (cls == "GameStarSprite") stars.push_back(box);
        const std::string picture = node.value("picture", std::string());
        if (!picture.empty()) byPicture[picture] = box;
    }
    for (const json& child : DumpChecker::children(node))
        collectTargets(child, visible, out, stars, byPicture);
}

// Grows one box around the bounds of every G2TileSprite, visible or not. `found` is shared by the
// whole recursion, so the first tile sets the box instead of being joined to an empty one.
bool tileGridBox(const json& node, Box& grid, bool& found) {
    Box box;
    if (node.value("class", std::string()) == "G2TileSprite" && boxOf(node, box)) {
        if (!found) grid = box;
        // Right and top must be taken before x and y move, since w and h still belong to the old
        // corner. Tiles (10, 10, 40, 40) and (50, 10, 40, 40) give right 90 and top 50, so the
        // grid becomes (10, 10, 80, 40).
        const float right = std::max(grid.x + grid.w, box.x + box.w),
                    top = std::max(grid.y + grid.h, box.y + box.h);
        grid.x = std::min(grid.x, box.x);
        grid.y = std::min(grid.y, box.y);
        grid.w = right - grid.x;
        grid.h = top - grid.y;
        found = true;
    }
    for (const json& child : DumpChecker::children(node)) tileGridBox(child, grid, found);
    return found;
}

// The comma after every name keeps different lists apart: "a" and "b" give "a,b,", while "ab"
// gives "ab,".
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += n + ",";
    return out;
}

}  // namespace

// The monkey's choices all draw from this one generator, so a seed repeats its run as long as the
// game answers with the same dumps. Adding or removing a draw shifts the ones after it.
MonkeyPlayer::MonkeyPlayer(Settings settings, uint64_t seed)
    : settings_(std::move(settings)), seed_(seed), rng_(seed) {}

// Both ends are included, so a random index needs size - 1 as the high end and a list that is not
// empty.
int MonkeyPlayer::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
float MonkeyPlayer::uniformF(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng_);
}
bool MonkeyPlayer::chance(double p) { return std::bernoulli_distribution(p)(rng_); }

std::string MonkeyPlayer::sec(float seconds) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// The swipe is centred on the point and 120 pixels long, with y growing upwards. 'R' at (240, 360)
// gives "swipe 180.00 360.00 300.00 360.00".
std::string MonkeyPlayer::swipeLine(char direction, float cx, float cy) const {
    const float dx = direction == 'R' ? kSwipeHalfPixels : direction == 'L' ? -kSwipeHalfPixels : 0;
    const float dy = direction == 'U' ? kSwipeHalfPixels : direction == 'D' ? -kSwipeHalfPixels : 0;
    return "swipe " + sec(cx - dx) + " " + sec(cy - dy) + " " + sec(cx + dx) + " " + sec(cy + dy);
}

// Sessions follow each other on one data folder until the event count is reached. The folder is
// named after the seed, so players with different seeds keep apart. After a failure it stays on
// disk, since the early return skips the last removal.
bool MonkeyPlayer::run() {
    namespace fs = std::filesystem;
    const std::string dataDir = settings_.workDir + "/seed-" + std::to_string(seed_);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    while (eventsDone_ < settings_.events) {
        // A fresh installation now and then; otherwise the next launch finds what the last one stored.
        if (chance(0.2)) fs::remove_all(dataDir, ec);
        if (playSession(dataDir) == SessionEnd::Failed) return false;
    }
    fs::remove_all(dataDir, ec);
    return true;
}

std::vector<std::string> MonkeyPlayer::storeLines(const json& store) {
    std::vector<std::string> lines;
    for (auto it = store.begin(); it != store.end(); ++it) {
        const json& v = it.value();
        const std::string type = v.is_boolean() ? "bool" : v.is_number_integer() ? "int" : "string";
        lines.push_back("store-set " + type + " " + it.key() + " " + DumpChecker::valueText(v));
    }
    return lines;
}

// No profile is sent in 30 percent of sessions, plus the empty entry's share of the rest: 0.3 +
// 0.7 / 12, about 36 percent in all.
std::vector<std::string> MonkeyPlayer::seedProfile() {
    if (chance(0.3)) return {};
    return profiles()[static_cast<size_t>(uniform(0, static_cast<int>(profiles().size()) - 1))];
}

std::vector<std::string> MonkeyPlayer::hostOptions() {
    std::vector<std::string> args = {"--seed", std::to_string(uniform(1, 1000000)), "--epoch",
                                     std::to_string(1750000000 + uniform(0, 100000000))};
    if (chance(0.2)) args.insert(args.end(), {"--host", "silent"});
    if (chance(0.3)) args.insert(args.end(), {"--host-points", std::to_string(uniform(-5, 100000))});
    if (chance(0.15)) args.insert(args.end(), {"--lang", "en"});
    return args;
}

std::string MonkeyPlayer::hostAnswer() {
    static const int codes[] = {10000, 11000, 12000, 13000, 0, -1, 99999, 2147483647, -2147483647};
    static const char* const texts[] = {"37",
                                        "",
                                        "0",
                                        "-5",
                                        "abc",
                                        "99999999999",
                                        "1e9",
                                        " 12",
                                        "+7",
                                        "12abc",
                                        "\xe4\xb8\xad\xe6\x96\x87",
                                        "-2147483648",
                                        "2147483647",
                                        "                                                            9"};
    // The first four codes get 0.85 plus four ninths of the remaining 0.15, about 92 percent
    // together; the other five share the last 8 percent.
    const int code = chance(0.85) ? codes[uniform(0, 3)] : codes[uniform(0, 8)];
    std::string text = chance(0.1) ? std::string(static_cast<size_t>(uniform(100, 3000)), '7')
                                   : texts[uniform(0, static_cast<int>(sizeof texts / sizeof *texts) - 1)];
    return "host " + std::to_string(code) + " " + text;
}

// Each swipe counts as an event, but no dump is taken between them: a storm of 40 waits 10 seconds
// in all and is checked only at its end.
std::vector<std::string> MonkeyPlayer::swipeStorm(int swipes) {
    // Up, left, up, right over and over packs the 2048 board until no move is left.
    static const char pattern[] = {'U', 'L', 'U', 'R'};
    std::vector<std::string> lines;
    const float cx = kScreenWidthPixels / 2, cy = 360;
    for (int i = 0; i < swipes; ++i) {
        const char d = chance(0.9) ? pattern[i % 4] : "UDLR"[uniform(0, 3)];
        lines.push_back(swipeLine(d, cx, cy) + " 0.05");
        lines.push_back("wait 0.25");
        ++eventsDone_;
    }
    return lines;
}

// Plays walk_ in two alternating stages. With no number pending, it sends swipes up to and
// including the next move onto an n-tile, notes the number in pendingN_ and stops, because the
// keypad's keys can only be found in a later dump. With a number pending, it types it. An empty
// result means the walk is used up or given up, and burst() then chooses something else.
std::vector<std::string> MonkeyPlayer::continueWalk(const json& dump) {
    std::vector<Box> targets, stars;
    std::map<std::string, Box> byPicture;
    collectTargets(dump["scene"], true, targets, stars, byPicture);
    const std::vector<std::string> showing = DumpChecker::screensShowing(dump);
    auto shows = [&](const char* name) {
        return std::find(showing.begin(), showing.end(), name) != showing.end();
    };

    std::vector<std::string> lines;
    if (pendingN_ >= 0) {
        // Without the keypad the number cannot be entered, and the moves after it depend on that,
        // so the whole walk is dropped.
        if (!shows("game-2 keypad")) {
            pendingN_ = -1;
            walk_.clear();
            return lines;
        }
        // For n = 12 the keys are num1.png and num2.png. A key that is not found gives only a
        // wait; pendingN_ stays set, so the next dump is tried again from the first digit.
        for (char digit : std::to_string(pendingN_)) {
            auto key = byPicture.find(std::string("game2/nvalue/num") + digit + ".png");
            if (key == byPicture.end()) return {"wait 0.5"};
            lines.push_back("tap " + sec(key->second.cx()) + " " + sec(key->second.cy()));
            lines.push_back("wait 0.2");
        }
        auto confirm = byPicture.find(kConfirmKeyPicture);
        if (confirm == byPicture.end()) return {"wait 0.5"};
        lines.push_back("tap " + sec(confirm->second.cx()) + " " + sec(confirm->second.cy()));
        lines.push_back("wait 0.6");
        // Every tap has its wait, so half the lines are events: 12 takes two digits and the
        // confirm key, which makes six lines and three events.
        eventsDone_ += static_cast<long>(lines.size() / 2);
        pendingN_ = -1;
        return lines;
    }
    if (showing.size() != 1 || showing[0] != "game-2 board") {
        walk_.clear();
        return lines;
    }
    Box grid{};
    bool found = false;
    if (byPicture.count(kValueTilePicture) == 0 || !tileGridBox(dump["scene"], grid, found))
        return {"wait 1"};
    while (!walk_.empty()) {
        const auto [d, n] = walk_.front();
        walk_.erase(walk_.begin());
        lines.push_back(swipeLine(d, grid.cx(), grid.cy()));
        lines.push_back("wait " + sec(kWalkStepSeconds));
        ++eventsDone_;
        // A negative n marks a move with no number to type. After an n-tile the batch must stop,
        // or the next swipes would be sent before the number is entered.
        if (n >= 0) {
            pendingN_ = n;
            lines.push_back("wait " + sec(kKeypadOpenSeconds));
            break;
        }
    }
    return lines;
}

std::vector<std::string> MonkeyPlayer::gridSwipes(const json& dump) {
    Box grid{kScreenWidthPixels / 2, kScreenHeightPixels / 2, 1, 1};
    bool found = false;
    tileGridBox(dump["scene"], grid, found);
    std::vector<std::string> lines;
    for (int i = uniform(4, 20); i > 0; --i) {
        const char d = "UDLR"[uniform(0, 3)];
        lines.push_back(swipeLine(d, grid.cx(), grid.cy()));
        lines.push_back("wait " + sec(kWalkStepSeconds));
        ++eventsDone_;
    }
    return lines;
}

std::vector<std::string> MonkeyPlayer::randomEvent(const json& dump) {
    std::vector<Box> targets, stars;
    std::map<std::string, Box> byPicture;
    collectTargets(dump["scene"], true, targets, stars, byPicture);
    auto pointIn = [&](const Box& b) {
        return sec(b.x + b.w * uniformF(0.2f, 0.8f)) + " " + sec(b.y + b.h * uniformF(0.2f, 0.8f));
    };
    auto anyPoint = [&] {
        return sec(uniformF(0, kScreenWidthPixels)) + " " + sec(uniformF(0, kScreenHeightPixels));
    };
    auto target = [&]() -> Box {
        // With stars showing, half the picks come from the stars alone and the other half from all
        // targets, which include the stars again. With nothing to aim at, a one-pixel box at a
        // random place is used.
        if (!stars.empty() && chance(0.5))
            return stars[static_cast<size_t>(uniform(0, static_cast<int>(stars.size()) - 1))];
        if (targets.empty())
            return Box{uniformF(0, kScreenWidthPixels), uniformF(0, kScreenHeightPixels), 1, 1};
        return targets[static_cast<size_t>(uniform(0, static_cast<int>(targets.size()) - 1))];
    };

    std::vector<std::string> lines;
    ++eventsDone_;
    // The roll runs from 0 to 99, so each limit minus the one before it is a percentage: 42 for an
    // aimed tap, 50 - 42 = 8 for a double tap, and 100 - 93 = 7 for a host answer. One call counts
    // as one event, however many lines it gives.
    const int roll = uniform(0, 99);
    if (roll < 42) {
        lines.push_back("tap " + pointIn(target()));
    } else if (roll < 50) {
        const Box b = target();
        lines.push_back("tap " + pointIn(b));
        lines.push_back("wait " + sec(uniformF(0.05f, 0.5f)));
        lines.push_back("tap " + pointIn(b));
    } else if (roll < 58) {
        lines.push_back("tap " + anyPoint());
    } else if (roll < 63) {
        // Every down gets its up within the same event, so no touch stays held into the next one.
        // The same goes for the drag below.
        const Box b = target();
        lines.push_back("down " + pointIn(b));
        lines.push_back("wait " + sec(uniformF(0.4f, 2.0f)));
        lines.push_back("up " + pointIn(b));
    } else if (roll < 67) {
        lines.push_back("down " + pointIn(target()));
        lines.push_back("frames " + std::to_string(uniform(1, 10)));
        lines.push_back("move " + anyPoint());
        lines.push_back("frames " + std::to_string(uniform(1, 10)));
        lines.push_back("up " + anyPoint());
    } else if (roll < 77) {
        const float x = uniformF(100, 380), y = uniformF(200, 600);
        const float dx = uniformF(-200, 200), dy = uniformF(-200, 200);
        lines.push_back("swipe " + sec(x) + " " + sec(y) + " " + sec(x + dx) + " " + sec(y + dy) + " " +
                        sec(uniformF(0, 0.5f)));
    } else if (roll < 85) {
        lines.push_back("wait " + sec(uniformF(0.1f, 3.0f)));
    } else if (roll < 88) {
        lines.push_back(chance(0.5) ? "key back" : "key backspace");
    } else if (roll < 89) {
        lines.push_back("key " + std::to_string(uniform(0, 200)));
    } else if (roll < 93) {
        lines.push_back("background");
        if (chance(0.5)) lines.push_back("wait " + sec(uniformF(0, 5)));
        if (chance(0.3)) lines.push_back("tap " + anyPoint());
        lines.push_back("foreground");
    } else {
        lines.push_back(hostAnswer());
    }
    if (chance(0.7)) lines.push_back("wait " + sec(uniformF(0.05f, 0.6f)));
    return lines;
}

// Tries its choices in order: a walk under way, a new walk, a 2048 storm, grid swipes, a quiet
// wait, and last the random events. Those between the first and the last need a certain screen to
// be the only one showing. A choice not taken falls through to the next.
std::vector<std::string> MonkeyPlayer::burst(const json& dump) {
    const std::vector<std::string> showing = DumpChecker::screensShowing(dump);
    const std::string screens = joined(showing);
    // Compared and stored before any return, so `arrived` always refers to the dump just before
    // this one. It keeps the level from being solved again on every burst spent on the same board.
    const bool arrived = screens != lastScreens_;
    lastScreens_ = screens;
    if (pendingN_ >= 0 || !walk_.empty()) {
        std::vector<std::string> lines = continueWalk(dump);
        if (!lines.empty()) return lines;
    }
    if (showing.size() == 1 && showing[0] == "game-2 board" && arrived && chance(0.6)) {
        const json& store = dump["store"];
        const int level =
            store.contains("level") && store["level"].is_number_integer() ? store["level"].get<int>() : 1;
        if (level >= 1 && level <= kLastLevel) {
            // Seeds may play on several threads; the level catalogue is the game's single instance.
            static std::mutex solverLock;
            std::lock_guard<std::mutex> guard(solverLock);
            const G2LevelSolver::Result solved = G2LevelSolver::solve(
                G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(level));
            walk_.clear();
            // The cut below keeps between 0 and size - 1 moves, so at least the last one is lost.
            // With none left, continueWalk() returns nothing and the choices further down apply.
            for (const auto& move : solved.moves) walk_.push_back({move.direction, move.nValue});
            // Now and then the walk goes astray, so the fail overlay comes too.
            if (!walk_.empty() && chance(0.2))
                walk_.resize(static_cast<size_t>(uniform(0, static_cast<int>(walk_.size()) - 1)));
            std::vector<std::string> lines = continueWalk(dump);
            if (!lines.empty()) return lines;
        }
    }
    if (showing.size() == 1 && showing[0] == "2048" && chance(0.5)) return swipeStorm(kStormSwipes);
    if (showing.size() == 1 && showing[0] == "game-2 board" && chance(0.35)) return gridSwipes(dump);
    // The end of a star level takes a few quiet seconds: the bonus count, then the next level or game over.
    if (showing.size() == 1 && showing[0] == "star game" && chance(0.15))
        return {"wait " + sec(uniformF(2, 8))};
    std::vector<std::string> lines;
    // The whole burst aims by one dump, so its later events may land on a screen that has changed
    // since. A larger burstEvents means fewer checks and older targets.
    for (int i = 0; i < settings_.burstEvents; ++i) {
        std::vector<std::string> more = randomEvent(dump);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The session's own dump requests are not in sessionScript_, so the one added here is the only
// dump a replay takes. The result is false on every call.
bool MonkeyPlayer::fail(const std::string& problem, GameProcess& game) {
    failure_.problem = problem;
    failure_.programArgs = sessionArgs_;
    failure_.script = sessionScript_;
    failure_.script.push_back("dump");
    game.kill();
    return false;
}

MonkeyPlayer::SessionEnd MonkeyPlayer::playSession(const std::string& dataDir) {
    ++sessions_;
    sessionArgs_ = hostOptions();
    GameProcess game;
    GameProcess::Options options;
    options.program = settings_.program;
    options.dataDir = dataDir;
    options.extraArgs = sessionArgs_;
    options.stderrFile = settings_.workDir + "/stderr-" + std::to_string(seed_) + ".txt";
    std::error_code ec;
    // Removed before each session, so the file holds only the output of this seed's latest one.
    std::filesystem::remove(options.stderrFile, ec);
    if (!game.start(options)) {
        fail("cannot start " + settings_.program, game);
        return SessionEnd::Failed;
    }
    sessionScript_.clear();
    std::string text;
    json dump;
    game.send("dump");
    if (!game.readDump(text, kDumpTimeoutMs)) {
        fail("no dump before the launch", game);
        return SessionEnd::Failed;
    }
    std::vector<std::string> problems = DumpChecker::check(text, dump);
    // Stored before the problems are looked at, so a failure in this first dump has its store in
    // the script too. The lines bring back what earlier sessions had saved when the replay starts
    // from an empty data folder.
    sessionScript_ = storeLines(dump.value("store", json::object()));
    if (!problems.empty()) {
        fail(problems.front(), game);
        return SessionEnd::Failed;
    }
    std::vector<std::string> lines = seedProfile();
    lines.push_back("wait " + sec(kLaunchSeconds));
    // A walk left over from an earlier session belongs to a board that is gone. Clearing
    // lastScreens_ makes the first screen of this session count as an arrival.
    walk_.clear();
    pendingN_ = -1;
    lastScreens_.clear();
    for (;;) {
        for (const std::string& line : lines) {
            // Recorded before it is sent, so the line at which the child stopped reading is in the
            // script too. The break leaves only the inner loop; the dump request below then finds
            // out how the child ended.
            sessionScript_.push_back(line);
            if (!game.send(line)) break;
        }
        game.send("dump");
        if (!game.readDump(text, kDumpTimeoutMs)) {
            // The game ended: by its own quit (back on a menu), or by a crash.
            const int status = game.finish(kFinishTimeoutMs);
            // A quit by the game itself passes only with status 0 and the end of the main loop
            // seen. run() then starts the next session.
            if (status != 0 || !game.sawMainLoopEnd()) {
                std::string why = "the game ended with status " + std::to_string(status);
                if (!game.sawMainLoopEnd()) why += " without ending its main loop";
                fail(why, game);
                return SessionEnd::Failed;
            }
            return SessionEnd::GameEnded;
        }
        problems = DumpChecker::check(text, dump);
        if (!problems.empty()) {
            fail(problems.front(), game);
            return SessionEnd::Failed;
        }
        for (const std::string& name : DumpChecker::screensShowing(dump)) ++screensSeen_[name];
        // Tested after the dump has passed its checks, so the last burst is checked too. The count
        // can run past the limit: 9999 of 10000 followed by a storm ends at 10039.
        if (eventsDone_ >= settings_.events) {
            game.finish(kFinishTimeoutMs);
            return SessionEnd::EventsSpent;
        }
        lines = burst(dump);
    }
}
