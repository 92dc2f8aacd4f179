// The liveness rule, over every contact-sheet screen in each of its states (a saved board or none, the host
// unlocked or silent, the first level, the last or past it): tapping any visible button either does
// something a player notices (a scene change, an overlay, a stored value, a sound, a look, the app ending)
// or the button is one the games declare inert, which then changes nothing and leaves every other button
// of the screen working, pressed straight after it or once its click delay has passed.
//
// The buttons are found in the screen's dump, not listed by hand: every visible picture sprite and menu
// item on the screen is pressed (a touch held down on its centre) and a node that takes a pressed look
// under the finger is a button. A node whose look moves by itself (a pulsing link) cannot show that, so it
// is tapped as well; a node that neither takes a pressed look nor acts is decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "FileBytes.h"
#include "Scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::json;

const fs::path kScreenScripts = fs::path(GS_SOURCE_DIR) / "tools" / "assets" / "screens";

// The buttons the games may leave inert on purpose, by the picture a player sees on them. Where one does
// nothing, nothing at all may change; where it acts (the confirm replays the star-game toast, the keys act
// on a typed entry), that is fine too. Either way every other button still works after it.
const std::map<std::string, std::string> kInertButtons = {
    {"glimmo/menu_restore_game_black.png", "the star menu's greyed Continue: no board is saved"},
    {"game2/chance_use_up/confirm.png", "the out-of-chances overlay's confirm: the board does not act on it"},
    {"game2/nvalue/num0.png", "the keypad's 0 on an entry that shows 0 already"},
    {"game2/nvalue/num11.png", "the keypad's clear on an empty entry"},
    {"glimmo/option_button.png", "the star game's pause once the game-over title has started"},
};

// Long enough for a click's 0.1 or 0.2 s delay and for what it starts to show (a fade begins, an overlay
// is added, a value is stored, a sound is asked for).
const char* const kAfterTap = "wait 0.5\n";
// A tap runs two frames (down, then up); the same time without one.
const char* const kNoTap = "frames 2\n";
// A star board the star-menu screen keeps, for the states that add a saved board.
const char* const kSavedBoard =
    "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;"
    "3;1;3;2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1";
constexpr int kWorkers = 4;

struct ScreenCase {
    std::string name;    // the script's file name without .txt
    std::string script;  // its lines, without comments and shots
};

std::vector<ScreenCase> screenCases() {
    std::vector<ScreenCase> out;
    for (const auto& entry : fs::directory_iterator(kScreenScripts)) {
        if (entry.path().extension() != ".txt") continue;
        std::istringstream lines(readBytes(entry.path()));
        std::string text, line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#' || line.rfind("shot", 0) == 0) continue;
            text += line + "\n";
        }
        out.push_back({entry.path().stem().string(), text});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

// A state of a screen: the script with its store seeds changed, and the host's answer.
struct State {
    std::string name;
    std::string script;
    std::string host;  // "unlocked" or "silent"
};

bool hasLine(const std::string& script, const std::string& start) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

// The script without the lines that start so, and with a line put first.
std::string withSeed(const std::string& script, const std::string& start, const std::string& first) {
    std::istringstream lines(script);
    std::string line, out = first;
    while (std::getline(lines, line)) {
        if (line.rfind(start, 0) != 0) out += line + "\n";
    }
    return out;
}

// Every state that can change what the screen's buttons do: the host either way, and for the star game a
// saved board or none, for the number-path game (and the 2048 screens opened from its menu) the first level,
// the last and the one after it.
std::vector<State> statesOf(const ScreenCase& screen) {
    std::vector<State> states;
    auto add = [&](const std::string& name, const std::string& script) {
        for (const char* host : {"unlocked", "silent"}) {
            const std::string stateName = name + ", host " + host;
            const bool known = std::any_of(states.begin(), states.end(), [&](const State& s) {
                return s.script == script && s.host == host;
            });
            if (!known) states.push_back({stateName, script, host});
        }
    };
    add("as the sheet shows it", screen.script);
    if (hasLine(screen.script, "store-set int playing_game_index 1")) {
        const std::string board = "store-set string last_stars ";
        if (hasLine(screen.script, board)) {
            add("no saved board", withSeed(screen.script, board, ""));
        } else {
            add("a saved board", withSeed(screen.script, board, board + kSavedBoard + "\n"));
        }
    } else {
        const std::string level = "store-set int level ";
        add("the first level", withSeed(screen.script, level, level + "1\n"));
        add("the last level", withSeed(screen.script, level, level + "11\n"));
        add("past the last level", withSeed(screen.script, level, level + "12\n"));
    }
    return states;
}

scenario::Result play(const State& state, const std::string& more) {
    scenario::Scenario game;
    game.option("--host", state.host);
    return game.run(state.script + more);
}

// What a player could notice of a run from the moment its script ended: every dump (scene, stored values,
// host requests, sounds) and whether the app ended.
std::string noticed(const scenario::Result& result) {
    std::string out;
    for (const std::string& line : result.lines) out += line + "\n";
    return out;
}

// Where a run ended, in a few words: the screen, whether a fade runs, or the app's end.
std::string summaryOf(const std::string& output) {
    if (output.find("main loop ended") != std::string::npos) return "the end of the app";
    const size_t last = output.rfind("\n{");
    const json dump = json::parse(output.substr(last == std::string::npos ? 0 : last + 1), nullptr, false);
    if (dump.is_discarded() || !dump.is_object()) return "no dump";
    return scenario::screenClass(dump) + (dump.value("transition", false) ? " (fading in)" : "") +
           " with stored " + dump.at("store").dump();
}

// The first place where two runs' last dumps differ, as a path with both values.
void firstDifference(const json& a, const json& b, const std::string& path, std::string& out) {
    if (!out.empty() || a == b) return;
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            firstDifference(value, b.contains(key) ? b[key] : json(), path + "/" + key, out);
        }
        for (const auto& [key, value] : b.items()) {
            if (!a.contains(key)) firstDifference(json(), value, path + "/" + key, out);
        }
    } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            firstDifference(a[i], b[i], path + "[" + std::to_string(i) + "]", out);
    }
    if (out.empty()) out = path + ": " + a.dump().substr(0, 120) + " against " + b.dump().substr(0, 120);
}

std::string differenceOf(const std::string& one, const std::string& other) {
    auto last = [](const std::string& output) {
        const size_t at = output.rfind("\n{");
        return json::parse(output.substr(at == std::string::npos ? 0 : at + 1), nullptr, false);
    };
    std::string out;
    firstDifference(last(one), last(other), "", out);
    return out.empty() ? "the same dump, other lines" : out;
}

struct Candidate {
    std::vector<size_t> path;  // child indices from the scene
    std::string what;          // picture or class, for messages
    std::string picture;
    float x = 0, y = 0;  // the centre of its bounds
};

std::string tapAt(const Candidate& c) {
    std::ostringstream out;
    out << "tap " << c.x << " " << c.y << "\n";
    return out.str();
}

// Every visible picture sprite and menu item whose centre lies in the window.
void collect(const json& node, std::vector<size_t>& path, float width, float height,
             std::vector<Candidate>& out) {
    if (!node.value("visible", true) || node.value("opacity", 255) == 0) return;
    const std::string picture = node.value("picture", "");
    const std::string cls = node.value("class", "");
    if ((!picture.empty() || cls == "MenuItemLabel") && node.contains("bounds")) {
        const json& b = node["bounds"];
        const float w = b[2].get<float>(), h = b[3].get<float>();
        const auto [cx, cy] = scenario::centreOf(node);
        if (w > 0 && h > 0 && cx >= 0 && cy >= 0 && cx < width && cy < height) {
            out.push_back({path, picture.empty() ? cls : picture, picture, cx, cy});
        }
    }
    if (!node.contains("children")) return;
    const json& children = node["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        path.push_back(i);
        collect(children[i], path, width, height, out);
        path.pop_back();
    }
}

std::vector<Candidate> candidatesOf(const json& dump) {
    std::vector<Candidate> out;
    const json& scene = dump.at("scene");
    if (scene.is_null()) return out;
    std::vector<size_t> path;
    collect(scene, path, scene.value("width", 0.0f), scene.value("height", 0.0f), out);
    // One candidate per point: a label over its button presses the button.
    std::vector<Candidate> distinct;
    for (const Candidate& c : out) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const Candidate& d) {
            return std::lround(d.x) == std::lround(c.x) && std::lround(d.y) == std::lround(c.y);
        });
        if (!seen) distinct.push_back(c);
    }
    return distinct;
}

const json* nodeAt(const json& dump, const std::vector<size_t>& path) {
    const json* node = &dump.at("scene");
    for (size_t i : path) {
        if (!node->contains("children") || (*node)["children"].size() <= i) return nullptr;
        node = &(*node)["children"][i];
    }
    return node;
}

// The look a press changes: the picture, or the scale.
std::string lookOf(const json* node) {
    if (node == nullptr) return "<gone>";
    std::ostringstream out;
    out << node->value("picture", "") << " " << node->value("scale_x", 1.0f) << " "
        << node->value("scale_y", 1.0f);
    return out.str();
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

// Presses each candidate in turn, one frame each, against the same frames untouched: a candidate that
// takes a pressed look (or a menu item, or a declared inert button) is a button; one whose look moves by
// itself is to be tapped as well. False when the runs did not give a dump per candidate.
bool pressEach(const State& state, const std::vector<Candidate>& candidates, std::vector<bool>& button,
               std::vector<bool>& toTap) {
    std::string untouched, pressed;
    for (const Candidate& c : candidates) {
        untouched += "frames 1\ndump\n";
        std::ostringstream down;
        down << "down " << c.x << " " << c.y << "\nframes 1\ndump\n";
        pressed += down.str();
    }
    const scenario::Result still = play(state, untouched);
    const scenario::Result held = play(state, pressed);
    if (still.dumps.size() != candidates.size()) return false;
    button.assign(candidates.size(), false);
    toTap.assign(candidates.size(), false);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::string resting = lookOf(nodeAt(still.dumps[i], candidates[i].path));
        const bool moving = lookOf(nodeAt(still.dumps.front(), candidates[i].path)) != resting ||
                            lookOf(nodeAt(still.dumps.back(), candidates[i].path)) != resting;
        const bool lookChanged =
            i < held.dumps.size() && lookOf(nodeAt(held.dumps[i], candidates[i].path)) != resting;
        const bool menuItem = candidates[i].what == "MenuItemLabel";
        button[i] = lookChanged || menuItem || kInertButtons.count(candidates[i].picture) != 0;
        toTap[i] = button[i] || moving;
    }
    return true;
}

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

struct ScreenName {
    std::string operator()(const testing::TestParamInfo<ScreenCase>& info) const {
        std::string out;
        for (char c : info.param.name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return out;
    }
};

class ButtonLiveness : public testing::TestWithParam<ScreenCase> {};

TEST_P(ButtonLiveness, EveryButtonActsOrIsInertAndLeavesTheOthersWorking) {
    size_t actingSeen = 0;
    for (const State& state : statesOf(GetParam())) {
        SCOPED_TRACE(GetParam().name + ", " + state.name);
        const scenario::Result shown = play(state, "dump\n");
        ASSERT_EQ(shown.exitCode, 0) << shown.errorText;
        if (!shown.lines.empty() && shown.lines.back() == "main loop ended") {
            // The state's script ended the app (its back key fell on a menu): no screen to tap.
            continue;
        }
        ASSERT_FALSE(shown.dumps.empty()) << shown.errorText;
        const std::vector<Candidate> candidates = candidatesOf(shown.lastDump());
        if (candidates.empty()) continue;
        std::vector<bool> button, toTap;
        ASSERT_TRUE(pressEach(state, candidates, button, toTap));

        // Each button tapped on its own, against the same time untouched.
        const std::string reference = noticed(play(state, std::string(kNoTap) + kAfterTap + "dump\n"));
        std::vector<std::string> afterTap(candidates.size());
        inParallel(candidates.size(), [&](size_t i) {
            if (toTap[i]) afterTap[i] = noticed(play(state, tapAt(candidates[i]) + kAfterTap + "dump\n"));
        });
        std::vector<size_t> acting;
        std::vector<bool> inert(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!toTap[i]) continue;
            const bool acts = afterTap[i] != reference;
            if (acts) acting.push_back(i);
            if (kInertButtons.count(candidates[i].picture) != 0) {
                inert[i] = true;
            } else if (!acts && button[i]) {
                ADD_FAILURE() << "the button " << candidates[i].what << " at " << candidates[i].x << ","
                              << candidates[i].y << " takes a pressed look but does nothing";
            }
        }

        actingSeen += acting.size();

        // After a button that was inert here (it did nothing), every acting button still does something,
        // and exactly what it does on its own. (One that acted is an acting button like any other: an
        // overlay it opens may rightly cover the rest.)
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!inert[i] || afterTap[i] != reference) continue;
            for (const char* between : {"", "wait 0.5\n"}) {
                const std::string first = tapAt(candidates[i]) + between;
                std::vector<std::string> direct(acting.size()), afterInert(acting.size());
                inParallel(acting.size(), [&](size_t k) {
                    const std::string other = tapAt(candidates[acting[k]]) + kAfterTap + "dump\n";
                    direct[k] = noticed(play(state, std::string(kNoTap) + between + other));
                    afterInert[k] = noticed(play(state, first + other));
                });
                const char* when = *between == '\0' ? " straight away" : " once its delay has passed";
                for (size_t k = 0; k < acting.size(); ++k) {
                    EXPECT_TRUE(afterInert[k] == direct[k])
                        << candidates[acting[k]].what << " tapped after the inert " << candidates[i].what
                        << when << " leads to " << summaryOf(afterInert[k]) << ", on its own to "
                        << summaryOf(direct[k]) << "; first difference "
                        << differenceOf(direct[k], afterInert[k]);
                }
            }
        }
    }
    // Every screen has buttons that act in some state, so the rule is never met by finding none.
    EXPECT_GT(actingSeen, 0u) << "no button of any state of the screen was found to act";
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonLiveness, testing::ValuesIn(screenCases()), ScreenName());

// What a player who does not see the screen is offered (the runner's `semantics` line) holds every button
// the discovery above finds, in both languages: an item of role button whose box holds the button's centre
// and whose name is not empty. And it offers no button the discovery does not find (unless the games
// declare it inert), so a tap at an offered button's centre always presses one.
class ButtonSemantics : public testing::TestWithParam<ScreenCase> {};

struct Offered {
    std::string role;
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    bool holds(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

std::vector<Offered> offeredIn(const State& state, bool english) {
    scenario::Scenario game;
    game.option("--host", state.host);
    if (english) game.option("--lang", "en");
    const scenario::Result result = game.run(state.script + "semantics\n");
    std::vector<Offered> out;
    for (const json& line : result.dumps) {
        if (!line.contains("semantics")) continue;
        out.clear();
        for (const json& item : line["semantics"]["items"]) {
            out.push_back({item.at("role").get<std::string>(), item.at("name").get<std::string>(),
                           item.at("x").get<float>(), item.at("y").get<float>(), item.at("w").get<float>(),
                           item.at("h").get<float>()});
        }
    }
    return out;
}

// Whether a touch held at x,y gives a node under it a pressed look (one candidate per point hides a button
// under the same point as another picture, so the offered buttons the discovery does not meet are pressed
// on their own).
bool pressedLookAt(const State& state, float x, float y) {
    std::ostringstream down;
    down << "down " << x << " " << y << "\nframes 1\ndump\n";
    const scenario::Result still = play(state, "frames 1\ndump\n");
    const scenario::Result held = play(state, down.str());
    if (still.dumps.empty() || held.dumps.empty()) return false;
    std::vector<Candidate> under;
    std::vector<size_t> path;
    const json& scene = still.lastDump().at("scene");
    if (scene.is_null()) return false;
    collect(scene, path, scene.value("width", 0.0f), scene.value("height", 0.0f), under);
    return std::any_of(under.begin(), under.end(), [&](const Candidate& c) {
        const json* node = nodeAt(still.lastDump(), c.path);
        if (node == nullptr || !node->contains("bounds")) return false;
        const json& b = (*node)["bounds"];
        const bool holds = x >= b[0].get<float>() && x <= b[0].get<float>() + b[2].get<float>() &&
                           y >= b[1].get<float>() && y <= b[1].get<float>() + b[3].get<float>();
        return holds && lookOf(node) != lookOf(nodeAt(held.lastDump(), c.path));
    });
}

TEST_P(ButtonSemantics, EveryButtonIsOfferedWithANameInBothLanguages) {
    size_t buttonsSeen = 0;
    for (const State& state : statesOf(GetParam())) {
        SCOPED_TRACE(GetParam().name + ", " + state.name);
        const scenario::Result shown = play(state, "dump\n");
        ASSERT_EQ(shown.exitCode, 0) << shown.errorText;
        if (!shown.lines.empty() && shown.lines.back() == "main loop ended") continue;
        ASSERT_FALSE(shown.dumps.empty()) << shown.errorText;
        const std::vector<Candidate> candidates = candidatesOf(shown.lastDump());
        std::vector<bool> button, toTap;
        if (!candidates.empty()) {
            ASSERT_TRUE(pressEach(state, candidates, button, toTap));
        }
        // What a tap on each candidate to be tapped leads to, against the same time untouched: a node whose
        // look moves by itself acts when the tap on it does (on a board, the tap may act on the cell beneath
        // it); a declared inert button that changes nothing here is inert here.
        const std::string reference = noticed(play(state, std::string(kNoTap) + kAfterTap + "dump\n"));
        std::vector<bool> acts(candidates.size());
        inParallel(candidates.size(), [&](size_t i) {
            if (toTap[i])
                acts[i] = noticed(play(state, tapAt(candidates[i]) + kAfterTap + "dump\n")) != reference;
        });

        for (const bool english : {false, true}) {
            const char* language = english ? "English" : "Chinese";
            const std::vector<Offered> offered = offeredIn(state, english);
            const bool dialogShown = std::any_of(offered.begin(), offered.end(),
                                                 [](const Offered& o) { return o.role == "dialog"; });
            auto offeredAt = [&](const Candidate& c, bool cellToo) {
                return std::find_if(offered.begin(), offered.end(), [&](const Offered& o) {
                    return (o.role == "button" || (cellToo && o.role == "cell")) && o.holds(c.x, c.y);
                });
            };
            for (size_t i = 0; i < candidates.size(); ++i) {
                const Candidate& c = candidates[i];
                const bool inert = kInertButtons.count(c.picture) != 0;
                const bool movingButton = !button[i] && toTap[i] && acts[i];
                if (!button[i] && !movingButton) continue;
                // Beneath a shown dialog a player reaches nothing; a declared inert button left there is
                // not offered.
                if (inert && !acts[i] && dialogShown && offeredAt(c, false) == offered.end()) continue;
                ++buttonsSeen;
                const auto found = offeredAt(c, movingButton);
                if (found == offered.end()) {
                    ADD_FAILURE() << language << ": the button " << c.what << " at " << c.x << "," << c.y
                                  << " is not offered";
                } else {
                    EXPECT_FALSE(found->name.empty()) << language << ": the button " << c.what << " at "
                                                      << c.x << "," << c.y << " has no name";
                }
            }
            for (const Offered& o : offered) {
                if (o.role != "button") continue;
                const float x = o.x + o.w / 2, y = o.y + o.h / 2;
                const bool discovered =
                    std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                        const size_t i = static_cast<size_t>(&c - candidates.data());
                        return (button[i] || (toTap[i] && acts[i])) && o.holds(c.x, c.y);
                    });
                EXPECT_TRUE(discovered || pressedLookAt(state, x, y))
                    << language << ": the offered button '" << o.name << "' at " << x << "," << y
                    << " is no button a touch there presses";
            }
        }
    }
    // Some state of every screen shows buttons, so the promise is never met by finding none.
    EXPECT_GT(buttonsSeen, 0u) << "no button was found on any state of the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonSemantics, testing::ValuesIn(screenCases()), ScreenName());

// The rule needs the inert buttons to be met: the states reach both of them.
TEST(ButtonLivenessStates, TheStatesShowEveryDeclaredInertButton) {
    std::set<std::string> met;
    for (const ScreenCase& screen : screenCases()) {
        for (const State& state : statesOf(screen)) {
            const scenario::Result shown = play(state, "dump\n");
            if (shown.dumps.empty() || shown.lines.back() == "main loop ended") continue;
            for (const Candidate& c : candidatesOf(shown.lastDump())) met.insert(c.picture);
        }
    }
    for (const auto& [picture, why] : kInertButtons)
        EXPECT_EQ(met.count(picture), 1u) << picture << ": " << why;
}

}  // namespace
