// Plays every screen script of the contact sheet in both languages, at both sheet sizes and at the shapes
// of the phones the page sizes itself to (360x640 and 390x844 at 480 wide), and checks from the dump's
// label bounds that every text shown fits where it is drawn: no text runs off the screen, and no two texts
// overlap unless the later one sits on something drawn to cover the earlier (an overlay above the screen,
// a tile over a tile).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::json;

// The screen scripts are written for 480x800; the larger sheet size scales every coordinate.
constexpr float kScriptWidthPx = 480.0f;
// Label boxes hold the font's whole line height; edges this close (in 480-wide pixels) still read apart.
constexpr float kToleranceAt480Px = 2.0f;

struct Size {
    int width;
    int height;
};

const Size kSizes[] = {{480, 800}, {720, 1280}};
// Screens of another shape than the scripts': their touches are moved onto what the script touches at
// 480x800 (the same picture or text, at the same place within it).
// 480x1039 (a 390x844 phone) is not among them: at 987 and more, 2048's English tip line runs off the
// screen's right edge, so the page caps the height at 984 (web/app-shell.js).
const Size kOtherShapes[] = {{480, 853}, {480, 984}};

struct Box {
    float x, y, w, h;
    static Box of(const json& node) {
        const json& b = node.at("bounds");
        return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    }
    bool contains(const Box& o, float slack) const {
        return o.x >= x - slack && o.y >= y - slack && o.x + o.w <= x + w + slack &&
               o.y + o.h <= y + h + slack;
    }
};

// The common part of two boxes; an empty one has no positive width or height.
Box overlapOf(const Box& a, const Box& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// A node in drawing order, with the nodes above it in the tree.
struct Drawn {
    const json* node;
    size_t order;
    std::vector<size_t> ancestors;  // drawing orders, the root first
};

// A label the player can see: shown, not faded out, with text and size.
bool isShownLabel(const json& node) {
    return node.value("class", "") == "Label" && !node.value("text", "").empty() &&
           node.value("width", 0.0) > 0.0 && node.value("height", 0.0) > 0.0;
}

void collect(const json& node, std::vector<size_t> ancestors, std::vector<Drawn>& drawn,
             std::vector<size_t>& labels) {
    if (!node.value("visible", true) || node.value("opacity", 255) == 0) return;
    const size_t order = drawn.size();
    drawn.push_back({&node, order, ancestors});
    if (isShownLabel(node)) labels.push_back(order);
    ancestors.push_back(order);
    if (!node.contains("children")) return;
    for (const json& child : node.at("children")) collect(child, ancestors, drawn, labels);
}

// The script with every touch coordinate scaled to the window, truncated to whole pixels.
std::string scaledScript(const std::string& script, float factor) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        const int coordinates =
            command == "swipe"                                                                ? 4
            : (command == "tap" || command == "down" || command == "move" || command == "up") ? 2
                                                                                              : 0;
        if (coordinates == 0) {
            out << line << '\n';
            continue;
        }
        out << command;
        for (int i = 0; i < coordinates; ++i) {
            float value = 0;
            words >> value;
            out << ' ' << static_cast<int>(value * factor);
        }
        std::string rest;
        std::getline(words, rest);
        out << rest << '\n';
    }
    return out.str();
}

std::vector<std::string> screenScripts() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GS_SOURCE_DIR) + "/tools/assets/screens")) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string describe(const json& label) {
    std::ostringstream out;
    const Box b = Box::of(label);
    out << '"' << label.value("text", "") << "\" at [" << b.x << ", " << b.y << ", " << b.w << ", " << b.h
        << "]";
    return out.str();
}

struct Walk {
    std::string script;
    bool english;
    Size size;
    // Stored values put in place of the script's own (store-set lines), e.g. the largest a game reaches.
    std::string seeds;
    std::string values = "";  // what the seeds are, for the walk's name
};

// The script with the seeds first and its own store-set lines of the same keys left out.
std::string withSeeds(const std::string& script, const std::string& seeds) {
    std::vector<std::string> keys;
    std::istringstream seedLines(seeds);
    for (std::string line; std::getline(seedLines, line);) {
        std::istringstream words(line);
        std::string command, type, key;
        words >> command >> type >> key;
        keys.push_back(command + " " + type + " " + key + " ");
    }
    std::istringstream in(script);
    std::string out = seeds;
    for (std::string line; std::getline(in, line);) {
        const bool replaced = std::any_of(keys.begin(), keys.end(),
                                          [&](const std::string& key) { return line.rfind(key, 0) == 0; });
        if (!replaced) out += line + "\n";
    }
    return out;
}

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.script << (walk.english ? " en " : " zh ") << walk.size.width << "x" << walk.size.height;
    if (!walk.seeds.empty()) *out << " with " << walk.seeds;
}

class TextFit : public testing::TestWithParam<Walk> {};

// Every text of the dumped screen on the screen and clear of the others.
void checkTexts(const json& dump, const Size& size, float tolerance) {
    std::vector<Drawn> drawn;
    std::vector<size_t> labels;
    collect(dump.at("scene"), {}, drawn, labels);
    ASSERT_FALSE(labels.empty()) << "the screen shows no text";
    const Box screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};

    // Texts wholly beyond an edge (an announcement parked after it flew out) are not drawn at all.
    std::vector<size_t> onScreen;
    for (size_t label : labels) {
        const Box box = Box::of(*drawn[label].node);
        const Box seen = overlapOf(box, screen);
        if (seen.w <= 0 || seen.h <= 0) continue;
        EXPECT_TRUE(screen.contains(box, tolerance))
            << describe(*drawn[label].node) << " runs off the screen";
        onScreen.push_back(label);
    }

    // The later label is meant to cover the earlier when something it is drawn on, drawn after the
    // earlier label, hides their common part: a picture, or a layer over the whole screen.
    auto covers = [&](size_t lower, size_t upper, const Box& common) {
        for (size_t cover : drawn[upper].ancestors) {
            if (cover <= lower) continue;
            const json& node = *drawn[cover].node;
            const Box box = Box::of(node);
            const bool wholeScreen = screen.contains(box, 0.5f) && box.contains(screen, 0.5f);
            const bool hides = node.contains("picture") || wholeScreen;
            if (hides && box.contains(common, tolerance)) return true;
        }
        return false;
    };
    for (size_t i = 0; i < onScreen.size(); ++i) {
        for (size_t j = i + 1; j < onScreen.size(); ++j) {
            const json& lower = *drawn[onScreen[i]].node;
            const json& upper = *drawn[onScreen[j]].node;
            const Box common = overlapOf(Box::of(lower), Box::of(upper));
            if (common.w <= tolerance || common.h <= tolerance) continue;
            EXPECT_TRUE(covers(onScreen[i], onScreen[j], common))
                << describe(lower) << " and " << describe(upper) << " overlap";
        }
    }
}

TEST_P(TextFit, EveryTextFitsOnTheScreenAndClearOfTheOthers) {
    const Walk& walk = GetParam();
    const std::string source =
        withSeeds(readBytes(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + walk.script), walk.seeds);
    ASSERT_FALSE(source.empty()) << walk.script;
    const float factor = static_cast<float>(walk.size.width) / kScriptWidthPx;
    const float tolerance = kToleranceAt480Px * factor;

    scenario::Scenario run;
    run.option("--size", std::to_string(walk.size.width) + "x" + std::to_string(walk.size.height));
    if (walk.english) run.option("--lang", "en");
    const scenario::Result result = run.run(scaledScript(source, factor) + "dump\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_FALSE(result.dumps.empty()) << result.errorText;

    checkTexts(result.lastDump(), walk.size, tolerance);
}

// The program headless, fed one command at a time, so a walk can look at the screen before each touch.
class LiveRun {
public:
    LiveRun(const std::vector<std::string>& options, const std::string& dataDir) {
        // A program that stops early must fail the walk, not kill the test with a broken pipe.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            std::freopen("/dev/null", "w", stderr);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> args{scenario::Scenario::programPath(),
                                          "--headless",
                                          "--data-dir",
                                          dataDir,
                                          "--seed",
                                          "1",
                                          "--epoch",
                                          "1750000000"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~LiveRun() {
        if (to_ != nullptr) std::fclose(to_);
        if (from_ != nullptr) std::fclose(from_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    void send(const std::string& line) {
        if (to_ == nullptr) return;
        std::fputs((line + "\n").c_str(), to_);
        std::fflush(to_);
    }
    // The screen now; null when the program has stopped answering.
    json dump() {
        send("dump");
        std::string line;
        int c;
        while (from_ != nullptr && (c = std::fgetc(from_)) != EOF) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            if (!line.empty() && line[0] == '{') return json::parse(line, nullptr, false);
            line.clear();
        }
        return nullptr;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// What a touch lands on: the topmost shown picture or text containing the point, named by what it shows
// and by how many nodes showing the same came before it in drawing order.
struct Target {
    std::string what;
    int occurrence = -1;
    Box box{0, 0, 0, 0};
};

std::vector<std::pair<std::string, Box>> shownThings(const json& dump) {
    std::vector<Drawn> drawn;
    std::vector<size_t> labels;
    collect(dump.at("scene"), {}, drawn, labels);
    std::vector<std::pair<std::string, Box>> out;
    for (const Drawn& d : drawn) {
        const json& node = *d.node;
        std::string what;
        if (node.contains("picture"))
            what = "picture " + node.value("picture", "");
        else if (isShownLabel(node))
            what = "text " + node.value("text", "");
        else
            continue;
        const Box box = Box::of(node);
        if (box.w > 0 && box.h > 0) out.emplace_back(what, box);
    }
    return out;
}

// Between pictures (the gap between two tiles), the nearest one.
Target targetAt(const json& dump, float x, float y) {
    Target found;
    float nearest = 0;
    std::map<std::string, int> seen;
    for (const auto& [what, box] : shownThings(dump)) {
        const int occurrence = seen[what]++;
        const float dx = std::max({box.x - x, 0.0f, x - box.x - box.w});
        const float dy = std::max({box.y - y, 0.0f, y - box.y - box.h});
        const float distance = std::hypot(dx, dy);
        // Drawn later is on top: among things under the point, the last wins.
        if (found.what.empty() || distance < nearest || (distance == 0 && nearest == 0)) {
            found = {what, occurrence, box};
            nearest = distance;
        }
    }
    return found;
}

bool findTarget(const json& dump, Target& target) {
    int occurrence = 0;
    for (const auto& [what, box] : shownThings(dump)) {
        if (what != target.what) continue;
        if (occurrence++ == target.occurrence) {
            target.box = box;
            return true;
        }
    }
    return false;
}

// The screen's layers, first to last: which screen and overlays a walk has reached.
std::vector<std::string> layersOf(const json& dump) {
    std::vector<std::string> out;
    for (const json* node : scenario::allNodes(dump.at("scene"))) {
        const std::string name = node->value("class", "");
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Layer") == 0) out.push_back(name);
    }
    return out;
}

class TextFitOtherShape : public testing::TestWithParam<Walk> {};

// The script plays at 480x800 beside the other shape; before each touch both screens are read, and the
// touch goes to the same picture or text on the other shape, at the same place within it (a swipe keeps
// its direction, scaled as that picture is). Both walks must reach the same screen.
TEST_P(TextFitOtherShape, EveryTextFitsOnTheScreenAndClearOfTheOthers) {
    const Walk& walk = GetParam();
    const std::string source =
        withSeeds(readBytes(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + walk.script), walk.seeds);
    ASSERT_FALSE(source.empty()) << walk.script;
    scenario::Scenario reference, shaped;
    std::vector<std::string> language;
    if (walk.english) language = {"--lang", "en"};
    std::vector<std::string> referenceOptions{"--size", "480x800"},
        shapedOptions{"--size", std::to_string(walk.size.width) + "x" + std::to_string(walk.size.height)};
    referenceOptions.insert(referenceOptions.end(), language.begin(), language.end());
    shapedOptions.insert(shapedOptions.end(), language.begin(), language.end());
    LiveRun at480(referenceOptions, reference.dataDir());
    LiveRun other(shapedOptions, shaped.dataDir());

    std::istringstream lines(source);
    std::string line;
    // What the finger went down on (its 480x800 box) and that thing's box on the other shape, for the
    // moves and the lift that follow.
    Target anchor;
    Box otherBox{0, 0, 0, 0};
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        const bool touch = command == "tap" || command == "down" || command == "move" || command == "up" ||
                           command == "swipe";
        if (!touch) {
            at480.send(line);
            other.send(line);
            continue;
        }
        float x = 0, y = 0;
        words >> x >> y;
        if (command != "move" && command != "up") {
            const json before = at480.dump();
            const json beforeOther = other.dump();
            ASSERT_FALSE(before.is_null() || beforeOther.is_null())
                << walk.script << ": the program stopped at " << line;
            anchor = targetAt(before, x, y);
            ASSERT_FALSE(anchor.what.empty()) << walk.script << ": nothing shown at " << line;
            Target there = anchor;
            ASSERT_TRUE(findTarget(beforeOther, there))
                << walk.script << ": no " << anchor.what << " for " << line;
            otherBox = there.box;
        }
        const auto map = [&](float px, float py) {
            return std::make_pair(otherBox.x + (px - anchor.box.x) * otherBox.w / anchor.box.w,
                                  otherBox.y + (py - anchor.box.y) * otherBox.h / anchor.box.h);
        };
        std::ostringstream moved;
        const auto [mx, my] = map(x, y);
        moved << command << ' ' << static_cast<int>(mx) << ' ' << static_cast<int>(my);
        if (command == "swipe") {
            float x2 = 0, y2 = 0;
            words >> x2 >> y2;
            const float scale = otherBox.w / anchor.box.w;
            moved << ' ' << static_cast<int>(mx + (x2 - x) * scale) << ' '
                  << static_cast<int>(my + (y2 - y) * scale);
        }
        std::string rest;
        std::getline(words, rest);
        at480.send(line);
        other.send(moved.str() + rest);
    }
    // GS_SHAPE_SHOTS=DIR keeps a picture of each walk's last screen, to look at.
    if (const char* shots = std::getenv("GS_SHAPE_SHOTS")) {
        other.send(std::string("shot ") + shots + "/" + walk.script.substr(0, walk.script.find('.')) +
                   (walk.english ? "-en-" : "-zh-") + std::to_string(walk.size.height) + ".png");
    }
    const json reached = at480.dump();
    const json dump = other.dump();
    ASSERT_FALSE(reached.is_null() || dump.is_null()) << walk.script << ": the program stopped";
    ASSERT_EQ(layersOf(dump), layersOf(reached)) << walk.script << " reaches another screen at this shape";
    checkTexts(dump, walk.size, kToleranceAt480Px);
}

// Every screen script in both languages at each of the sizes.
template <size_t N>
std::vector<Walk> walksAt(const Size (&sizes)[N]) {
    std::vector<Walk> walks;
    for (const std::string& script : screenScripts()) {
        for (const Size& size : sizes) {
            walks.push_back({script, false, size, "", ""});
            walks.push_back({script, true, size, "", ""});
        }
    }
    return walks;
}

// The screens that show a stored or running number, with the largest values the games reach: seven-digit
// scores, targets and bests, three-digit star levels, the number-path game's last level and its chances.
const char* const kStarHighValues =
    "store-set int level_index 999\nstore-set int level_target 9999999\nstore-set int game_score 9899999\n"
    "store-set int max_score 9999999\n";
// Where the values first outgrow their places: a five-digit best beside "Best", a three-digit level.
const char* const kStarMiddleValues =
    "store-set int level_index 100\nstore-set int level_target 25000\nstore-set int game_score 12000\n"
    "store-set int max_score 25000\n";
const char* const kNumberPathHighValues = "store-set int level 11\nstore-set int chance_count 2000\n";
const char* const k2048HighValues = "store-set int topscore 9999999\n";
const struct {
    const char* script;
    const char* seeds;
} kHighValueScreens[] = {
    {"star-select.txt", kStarHighValues},    {"star-select.txt", kStarMiddleValues},
    {"star-pause.txt", kStarMiddleValues},   {"star-praise.txt", kStarHighValues},
    {"star-bonus.txt", kStarHighValues},     {"star-pause.txt", kStarHighValues},
    {"star-game-over.txt", kStarHighValues}, {"g2-announcement.txt", kNumberPathHighValues},
    {"g2-board.txt", kNumberPathHighValues}, {"g2-pause.txt", kNumberPathHighValues},
    {"g3-game.txt", k2048HighValues},        {"g3-game-over.txt", k2048HighValues},
};

template <size_t N>
std::vector<Walk> highValueWalksAt(const Size (&sizes)[N]) {
    std::vector<Walk> walks;
    for (const auto& screen : kHighValueScreens) {
        for (const Size& size : sizes) {
            const std::string values = screen.seeds == kStarMiddleValues ? "_middle_values" : "_high_values";
            walks.push_back({screen.script, false, size, screen.seeds, values});
            walks.push_back({screen.script, true, size, screen.seeds, values});
        }
    }
    return walks;
}

std::string walkName(const testing::TestParamInfo<Walk>& param) {
    std::string name = param.param.script.substr(0, param.param.script.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name + param.param.values + (param.param.english ? "_en_" : "_zh_") +
           std::to_string(param.param.size.width) + "x" + std::to_string(param.param.size.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, testing::ValuesIn(walksAt(kSizes)), walkName);
INSTANTIATE_TEST_SUITE_P(Shapes, TextFitOtherShape, testing::ValuesIn(walksAt(kOtherShapes)), walkName);
INSTANTIATE_TEST_SUITE_P(HighValues, TextFit, testing::ValuesIn(highValueWalksAt(kSizes)), walkName);
INSTANTIATE_TEST_SUITE_P(HighValueShapes, TextFitOtherShape,
                         testing::ValuesIn(highValueWalksAt(kOtherShapes)), walkName);

}  // namespace
