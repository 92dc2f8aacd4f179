// The held-touch rule, over every overlay the contact-sheet screens open, in each way the screen opens it
// (the back key, the pause button, or by itself after play) and with the host unlocked or silent: a finger
// that went down before the overlay opened plays nothing once it is open. Lifting it, or sliding it and
// lifting it, leaves the game exactly as the same finger left resting: the same scene, stored values, host
// requests and sounds.
//
// The finger goes down on every visible picture and text of the screen as it is just before the overlay's
// opening starts (the stars, the tiles, the buttons), at the last moment a player could put it there:
// before the back key is pressed, or straight after the tap or swipe that leads to the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::json;

const fs::path kScreenScripts = fs::path(GS_SOURCE_DIR) / "tools" / "assets" / "screens";
constexpr int kWorkers = 4;
// How far the held finger slides before it lifts: past the swipe thresholds of both board games.
constexpr float kSlidePixels = 90.0f;

// The pause buttons, by picture: a screen whose overlay opens with the back key is also opened by them.
const char* const kPauseButtons[] = {"glimmo/option_button.png", "game2/top/top_menu.png"};

// Every overlay of the three games that takes touches; each must be met by the rule.
const char* const kOverlays[] = {"GamePauseLayer",         "GameOverLayer",       "G2GamePauseLayer",
                                 "G2GameWinLayer",         "G2GameFinishedLayer", "G2NValueSelectorLayer",
                                 "G2GameChanceUseUpLayer", "G3GameOverLayer"};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("shot", 0) == 0) continue;
        out.push_back(line);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

bool isInput(const std::string& line) {
    for (const char* command : {"tap ", "swipe ", "key ", "down ", "move ", "up "}) {
        if (line.rfind(command, 0) == 0) return true;
    }
    return false;
}

// The overlay classes that listen in a dump's scene.
std::set<std::string> overlaysIn(const json& dump) {
    std::set<std::string> out;
    for (const json* node : scenario::allNodes(dump.at("scene"))) {
        const std::string cls = node->value("class", "");
        if (node->value("listeners", 0) > 0 &&
            std::find(std::begin(kOverlays), std::end(kOverlays), cls) != std::end(kOverlays))
            out.insert(cls);
    }
    return out;
}

scenario::Result play(const std::string& host, const std::string& script) {
    scenario::Scenario game;
    game.option("--host", host);
    return game.run(script);
}

// The overlays open once the first count lines have run. A key (or another single event) is delivered in the
// next frame, so a script that ends on one runs that frame.
std::set<std::string> overlaysAfter(const std::string& host, const std::vector<std::string>& lines,
                                    size_t count) {
    const bool pending = count > 0 && isInput(lines[count - 1]) && lines[count - 1].rfind("tap ", 0) != 0 &&
                         lines[count - 1].rfind("swipe ", 0) != 0;
    const scenario::Result run =
        play(host, joined(lines, 0, count) + (pending ? "frames 1\n" : "") + "dump\n");
    return run.dumps.empty() ? std::set<std::string>() : overlaysIn(run.lastDump());
}

std::string noticed(const scenario::Result& result) {
    std::string out;
    for (const std::string& line : result.lines) out += line + "\n";
    return out;
}

struct Point {
    float x, y;
    std::string what;
};

void collect(const json& node, float width, float height, std::vector<Point>& out) {
    if (!node.value("visible", true) || node.value("opacity", 255) == 0) return;
    const bool shows = node.contains("picture") || node.contains("text");
    if (shows && node.contains("bounds")) {
        const json& b = node["bounds"];
        const auto [cx, cy] = scenario::centreOf(node);
        if (b[2].get<float>() > 0 && b[3].get<float>() > 0 && cx >= 0 && cy >= 0 && cx < width &&
            cy < height) {
            const bool seen = std::any_of(out.begin(), out.end(), [&](const Point& p) {
                return std::lround(p.x) == std::lround(cx) && std::lround(p.y) == std::lround(cy);
            });
            if (!seen) out.push_back({cx, cy, node.value("picture", node.value("text", ""))});
        }
    }
    if (!node.contains("children")) return;
    for (const json& child : node["children"]) collect(child, width, height, out);
}

std::vector<Point> pointsOf(const json& dump) {
    std::vector<Point> out;
    const json& scene = dump.at("scene");
    collect(scene, scene.value("width", 0.0f), scene.value("height", 0.0f), out);
    return out;
}

std::string command(const char* name, float x, float y) {
    std::ostringstream out;
    out << name << " " << x << " " << y;
    return out.str();
}

// A way to an overlay: the lines before the held finger goes down, and those after it up to the overlay's
// opening and a little past (no other touch among them).
struct Way {
    std::string name;
    std::string host;
    std::string overlay;
    std::string head;
    std::string tail;
};

// How an overlay of a screen's script opens: found by the inputs' order, since once open it stays open
// to the script's end. A finger is held from the last input before it opens, or, when a key opens it,
// from just before that key. An overlay a tap or swipe opens as its touch ends is noted instead: no finger
// can be held under it, since a touch's beginning ends any other.
void waysOf(const std::string& name, const std::vector<std::string>& lines, const std::string& host,
            const std::string& overlay, std::vector<Way>& ways, std::set<std::string>& openedByTheirTouch) {
    std::vector<size_t> inputs;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isInput(lines[i])) inputs.push_back(i);
    }
    // The first input through which the overlay is open (inputs.size() when it opens after the last).
    size_t low = 0, high = inputs.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (overlaysAfter(host, lines, inputs[mid] + 1).count(overlay) != 0) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    const size_t first = low;
    if (first < inputs.size()) {
        const size_t at = inputs[first];
        const bool openedBefore = overlaysAfter(host, lines, at).count(overlay) != 0;
        const size_t next = first + 1 < inputs.size() ? inputs[first + 1] : lines.size();
        if (openedBefore) {
            // Opened in the waits before this input, after the previous one.
            const size_t from = first == 0 ? 0 : inputs[first - 1] + 1;
            ways.push_back(
                {name + " in its own time", host, overlay, joined(lines, 0, from), joined(lines, from, at)});
        } else if (lines[at].rfind("key ", 0) == 0) {
            ways.push_back(
                {name + " by the back key", host, overlay, joined(lines, 0, at), joined(lines, at, next)});
        } else {
            openedByTheirTouch.insert(overlay);
        }
    } else if (!inputs.empty()) {
        const size_t from = inputs.back() + 1;
        ways.push_back({name + " in its own time", host, overlay, joined(lines, 0, from),
                        joined(lines, from, lines.size())});
    }
}

std::vector<Way> allWays(std::set<std::string>& openedByTheirTouch) {
    std::vector<Way> out;
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(kScreenScripts)) {
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
    }
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& path : scripts) {
        const std::vector<std::string> lines = linesOf(readBytes(path));
        for (const char* host : {"unlocked", "silent"}) {
            for (const std::string& overlay : overlaysAfter(host, lines, lines.size())) {
                waysOf(path.stem().string(), lines, host, overlay, out, openedByTheirTouch);
                // A back key that opens a pause overlay: the screen's pause button opens it too.
                size_t keyLine = lines.size();
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (isInput(lines[i])) keyLine = lines[i] == "key back" ? i : lines.size();
                }
                if (keyLine == lines.size()) continue;
                const scenario::Result shown = play(host, joined(lines, 0, keyLine) + "dump\n");
                if (shown.dumps.empty()) continue;
                for (const char* picture : kPauseButtons) {
                    const json* button = scenario::findByPicture(shown.lastDump().at("scene"), picture);
                    if (button == nullptr) continue;
                    const auto [x, y] = scenario::centreOf(*button);
                    std::vector<std::string> tapped = lines;
                    tapped[keyLine] = command("tap", x, y);
                    waysOf(path.stem().string() + " (pause button)", tapped, host, overlay, out,
                           openedByTheirTouch);
                }
            }
        }
    }
    return out;
}

void inParallel(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < kWorkers; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    }
    for (auto& thread : pool) thread.join();
}

TEST(HeldTouchRule, AFingerDownBeforeAnOverlayOpensPlaysNothingUnderIt) {
    std::set<std::string> met, openedByTheirTouch;
    for (const Way& way : allWays(openedByTheirTouch)) {
        SCOPED_TRACE(way.overlay + " of " + way.name + ", host " + way.host);
        const scenario::Result before = play(way.host, way.head + "dump\n");
        ASSERT_EQ(before.exitCode, 0) << before.errorText;
        ASSERT_FALSE(before.dumps.empty());
        ASSERT_EQ(overlaysIn(before.lastDump()).count(way.overlay), 0u) << "open before the finger went down";
        met.insert(way.overlay);

        const std::vector<Point> points = pointsOf(before.lastDump());
        const float width = before.lastDump().at("scene").value("width", 0.0f);
        std::vector<std::string> lifted(points.size()), resting(points.size());
        std::vector<bool> opened(points.size());
        inParallel(points.size(), [&](size_t i) {
            const Point& p = points[i];
            const float slidX = std::min(p.x + kSlidePixels, width - 1);
            const std::string held = way.head + command("down", p.x, p.y) + "\n" + way.tail;
            const scenario::Result rest = play(way.host, held + "frames 1\nwait 1\ndump\n");
            resting[i] = noticed(rest);
            opened[i] = !rest.dumps.empty() && overlaysIn(rest.lastDump()).count(way.overlay) != 0;
            lifted[i] = noticed(play(way.host, held + command("move", slidX, p.y) + "\nframes 1\n" +
                                                   command("up", slidX, p.y) + "\nwait 1\ndump\n"));
        });
        for (size_t i = 0; i < points.size(); ++i) {
            // A finger on the screen's own button may rightly open something else instead.
            if (!opened[i]) continue;
            EXPECT_TRUE(lifted[i] == resting[i])
                << "a finger down on " << points[i].what << " at " << points[i].x << "," << points[i].y
                << " before " << way.overlay << " opened, slid and lifted under it, changed the game";
        }
    }
    for (const char* overlay : kOverlays) {
        EXPECT_TRUE(met.count(overlay) == 1 || openedByTheirTouch.count(overlay) == 1)
            << overlay << " was never opened";
    }
    // The pause overlays open over a held finger in both games that have them.
    EXPECT_EQ(met.count("GamePauseLayer"), 1u);
    EXPECT_EQ(met.count("G2GamePauseLayer"), 1u);
}

// The two plays players met: a finger resting on the board when the back key opens the pause overlay, then
// slid and lifted. Without the overlay the same finger plays (the control), under it nothing happens.
TEST(HeldTouchRule, TheBackKeysPauseOverlayTakesTheFingerOnTheBoard) {
    const std::string starSelect = joined(linesOf(readBytes(kScreenScripts / "star-select.txt")), 0, 1000);
    const std::string numberBoard = "store-set int playing_game_index 0\nwait 2.5\ntap 240 320\nwait 8\n";
    // The steps label of the number-path header ("used/allowed").
    auto steps = [](const json& dump) {
        for (const json* node : scenario::findByClass(dump.at("scene"), "Label")) {
            const std::string text = node->value("text", "");
            if (text.find('/') != std::string::npos) return text;
        }
        return std::string("no steps label");
    };
    auto score = [](const json& dump) { return std::to_string(scenario::storedInt(dump, "game_score", -1)); };
    struct Case {
        const char* name;
        std::string script;  // up to the finger going down
        Point from, to;
        std::function<std::string(const json&)> progress;
        const char* unplayed;  // the progress while nothing is played
    } cases[] = {
        {"a selected star group, finger down on it", starSelect, {24, 106, ""}, {24, 106, ""}, score, "2140"},
        {"the number-path start tile, slid right",
         numberBoard,
         {180, 322, ""},
         {300, 322, ""},
         steps,
         "16/16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool paused : {false, true}) {
            const std::string script = c.script + command("down", c.from.x, c.from.y) + "\nframes 1\n" +
                                       (paused ? "key back\nwait 0.5\n" : "") +
                                       command("move", c.to.x, c.to.y) + "\nframes 1\n" +
                                       command("up", c.to.x, c.to.y) + "\nwait 1\ndump\n";
            const scenario::Result run = play("unlocked", script);
            ASSERT_EQ(run.exitCode, 0) << run.errorText;
            ASSERT_FALSE(run.dumps.empty());
            const std::string progress = c.progress(run.lastDump());
            if (paused) {
                EXPECT_EQ(progress, c.unplayed) << "the finger played under the pause overlay";
                EXPECT_EQ(overlaysIn(run.lastDump()).size(), 1u) << "the pause overlay is not up";
            } else {
                EXPECT_NE(progress, c.unplayed) << "the finger does not play even without an overlay";
            }
        }
    }
}

}  // namespace
