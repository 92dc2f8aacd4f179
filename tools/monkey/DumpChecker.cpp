// The invariants of a dump: tree shape, finite transforms, single overlays, stored ranges, saved board.
#include "tools/monkey/DumpChecker.h"

#include <climits>
#include <functional>
#include <map>

#include "app/InstalledGames.h"
#include "shell/GameTable.h"

namespace {

using nlohmann::json;

// A saved board passes only with exactly this many fields, empty cells included as '0'.
constexpr int kBoardFields = 100;
constexpr int kHighestStarCode = 5;
// The stored "level" may be one above this, so 1 to 12 pass and 13 fails.
constexpr int kLastGame2Level = 11;
constexpr int kFreshChanceCount = 2000;
constexpr int kLinkCounterCap = 3;

// The shell's own screen; every game's screens and overlays come from its row in the table of games.
const char* const kLaunchScreenClass = "HelloWorld";

// Going through this function rather than GameTable::rows() directly ensures the installation has
// run before the first read. The static initializer runs once, and C++ makes other threads wait
// for it, which matters because the kill test checks dumps from several threads.
const std::vector<GameDescriptor>& installedRows() {
    static const bool installed = [] {
        InstalledGames::install();
        return true;
    }();
    (void)installed;
    return GameTable::rows();
}

// Every layer kind of every game in the table, in its order (read again each time: a row added later
// counts).
std::vector<GameLayerKind> layerKinds() {
    std::vector<GameLayerKind> kinds;
    for (const GameDescriptor& game : installedRows())
        kinds.insert(kinds.end(), game.layers.begin(), game.layers.end());
    return kinds;
}

// An empty result of a lookup here is no error: a class found in no row is neither an overlay nor
// a screen, and the checks then count it as neither.
bool isOverlayClass(const std::vector<GameLayerKind>& kinds, const std::string& cls) {
    for (const GameLayerKind& kind : kinds) {
        if (kind.overlay && kind.layerClass == cls) return true;
    }
    return false;
}

// The layers that fill a scene of their own; a running scene holds one.
bool isScreenClass(const std::vector<GameLayerKind>& kinds, const std::string& cls) {
    if (cls == kLaunchScreenClass) return true;
    for (const GameLayerKind& kind : kinds) {
        if (!kind.overlay && kind.layerClass == cls) return true;
    }
    return false;
}

// The values of "playing_game_index" some row routes the launch by.
std::string gameIndex(const json& v) {
    // The type is tested before get<long>(), which would quietly truncate a floating-point value.
    // Like the other rules, this returns "" for a good value, else a phrase that checkStoredValue
    // puts after the key.
    if (!v.is_number_integer()) return "is not an integer";
    const long n = v.get<long>();
    for (const GameDescriptor& game : installedRows()) {
        if (game.storedIndex == n) return "";
        for (int also : game.alsoRoutedIndices) {
            if (also == n) return "";
        }
    }
    return "is " + std::to_string(n) + ", which no installed game is stored as";
}

const char* const kNumberFields[] = {"x", "y", "scale_x", "scale_y", "rotation", "width", "height"};

// Visits a node before its children and passes visibility down: a node counts as visible only when
// it and all its ancestors do, so a visible child of a hidden layer is reported hidden. A node
// without a "visible" field counts as visible. The visitor cannot stop the walk.
void walk(const json& node, bool shown, const std::function<void(const json&, bool)>& visit) {
    const bool visible = shown && node.value("visible", true);
    visit(node, visible);
    for (const json& child : DumpChecker::children(node)) walk(child, visible, visit);
}

// The walk starts as shown, so the layer's ancestors are not considered here; screensShowing calls
// this only for layers it already found visible.
bool showsPicture(const json& layer, const std::string& picture) {
    bool found = false;
    walk(layer, true, [&](const json& node, bool visible) {
        if (visible && node.value("picture", std::string()) == picture) found = true;
    });
    return found;
}

bool isInt(const json& v) { return v.is_number_integer(); }

// Both bounds are inclusive. For example, 13 against 1..12 gives "is 13, outside 1..12", which
// checkStoredValue turns into: stored "level" is 13, outside 1..12.
std::string intRange(const json& v, long low, long high) {
    if (!isInt(v)) return "is not an integer";
    const long n = v.get<long>();
    if (n < low || n > high)
        return "is " + std::to_string(n) + ", outside " + std::to_string(low) + ".." + std::to_string(high);
    return "";
}

}  // namespace

std::vector<std::string> DumpChecker::allScreenNames() {
    std::vector<std::string> names;
    for (const GameLayerKind& kind : layerKinds()) names.push_back(kind.name);
    return names;
}

// Returns a reference into the node, so the node must outlive it. The fallback is static so that
// the reference stays valid when "children" is absent or not an array, and callers can loop
// without testing.
const json& DumpChecker::children(const json& node) {
    static const json none = json::array();
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? *it : none;
}

// Strings come back without the quotes dump() would add, so the text can be compared with reported
// values. The type is lost: the string "5" and the number 5 both give "5".
std::string DumpChecker::valueText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

// Fields are counted from 1 and separated by ';', so a separator after the last one opens another,
// empty field: 100 good values plus a trailing ';' fail with "field 101 is ''". Empty text fails
// too, as field 1.
std::string DumpChecker::checkSavedBoard(const std::string& text) {
    int fields = 1, stars = 0;
    std::string field;
    auto endField = [&]() -> std::string {
        // The size test comes first, so an empty field is rejected before its first character is
        // read.
        if (field.size() != 1 || field[0] < '0' || field[0] > '0' + kHighestStarCode) {
            return "field " + std::to_string(fields) + " is '" + field + "'";
        }
        if (field[0] != '0') ++stars;
        field.clear();
        return "";
    };
    for (char c : text) {
        if (c != ';') {
            field += c;
            continue;
        }
        if (std::string why = endField(); !why.empty()) return why;
        ++fields;
    }
    // The last field has no separator behind it, so it is closed here.
    if (std::string why = endField(); !why.empty()) return why;
    if (fields != kBoardFields) return "has " + std::to_string(fields) + " fields";
    if (stars == 0) return "holds no star";
    return "";
}

std::string DumpChecker::checkStoredValue(const std::string& key, const json& v) {
    // Built once, at the first call. The functions in it still run per call, so the rule for
    // "playing_game_index" reads the current table each time.
    static const std::map<std::string, std::function<std::string(const json&)>> rules = {
        {"can_show_glimmo_game", [](const json& x) { return x.is_boolean() ? "" : "is not a bool"; }},
        {"music_switch", [](const json& x) { return x.is_boolean() ? "" : "is not a bool"; }},
        {"playing_game_index", gameIndex},
        {"global_wall_score", [](const json& x) { return intRange(x, INT_MIN, INT_MAX); }},
        {"level", [](const json& x) { return intRange(x, 1, kLastGame2Level + 1); }},
        {"chance_count", [](const json& x) { return intRange(x, 0, kFreshChanceCount); }},
        {"level_index", [](const json& x) { return intRange(x, 1, INT_MAX); }},
        {"level_target", [](const json& x) { return intRange(x, 0, INT_MAX); }},
        {"max_score", [](const json& x) { return intRange(x, 0, INT_MAX); }},
        {"game_score", [](const json& x) { return intRange(x, 0, INT_MAX); }},
        {"pre_game_score", [](const json& x) { return intRange(x, 0, INT_MAX); }},
        {"is_show_2048", [](const json& x) { return intRange(x, 0, kLinkCounterCap); }},
        {"topscore", [](const json& x) { return intRange(x, 0, INT_MAX); }},
        {"last_stars",
         [](const json& x) {
             // Empty means no saved board (a lost game clears it).
             if (!x.is_string()) return std::string("is not a string");
             return x.get<std::string>().empty() ? std::string() : checkSavedBoard(x.get<std::string>());
         }},
    };
    auto rule = rules.find(key);
    // A key without a rule passes with any value, as the kill test's probe keys do.
    if (rule == rules.end()) return "";
    std::string why = rule->second(v);
    return why.empty() ? "" : "stored \"" + key + "\" " + why;
}

// Looks only at the scene's first child and gives "" when there is no scene or it has no children.
std::string DumpChecker::screenClass(const json& dump) {
    const json& scene = dump.value("scene", json());
    if (!scene.is_object() || !scene.contains("children") || scene["children"].empty()) return "";
    return scene["children"][0].value("class", std::string());
}

// A name is added for each visible node that matches a kind, so names can repeat. A kind with a
// picture also needs that picture visible inside the layer, which tells apart kinds sharing one
// class; a kind without one matches by class alone.
std::vector<std::string> DumpChecker::screensShowing(const json& dump) {
    std::vector<std::string> out;
    const json& scene = dump.value("scene", json());
    if (!scene.is_object()) return out;
    const std::vector<GameLayerKind> kinds = layerKinds();
    walk(scene, true, [&](const json& node, bool visible) {
        if (!visible) return;
        const std::string cls = node.value("class", std::string());
        for (const GameLayerKind& kind : kinds) {
            if (cls == kind.layerClass && (kind.picture.empty() || showsPicture(node, kind.picture))) {
                out.push_back(kind.name);
            }
        }
    });
    return out;
}

// The parsed dump is handed back through the second argument, which is overwritten even when
// problems are found.
std::vector<std::string> DumpChecker::check(const std::string& dumpText, json& dump) {
    std::vector<std::string> problems;
    dump = json::parse(dumpText, nullptr, false);
    if (dump.is_discarded() || !dump.is_object()) return {"the dump does not parse"};
    for (const char* field : {"time", "transition", "scene", "store", "host_requests", "sounds"}) {
        if (!dump.contains(field)) problems.push_back(std::string("the dump has no \"") + field + "\"");
    }
    // Stops before the lookups below, since operator[] on a non-const object would insert a null
    // for an absent field.
    if (!problems.empty()) return problems;

    const json& scene = dump["scene"];
    // A null scene skips the tree checks, but the store is still checked.
    if (!scene.is_null()) {
        if (scene.value("class", std::string()) != "Scene")
            problems.push_back("the running node is not a scene");
        std::map<std::string, int> open;
        int screens = 0;
        const std::vector<GameLayerKind> kinds = layerKinds();
        walk(scene, true, [&](const json& node, bool visible) {
            const std::string cls = node.value("class", std::string());
            for (const char* field : kNumberFields) {
                // JSON cannot express NaN or infinity as a number, so being a number is enough to
                // be finite.
                if (!node.contains(field) || !node[field].is_number()) {
                    problems.push_back("a " + cls + " has a " + field + " that is not a finite number");
                }
            }
            // A node without bounds yields null here, over which the loop runs zero times.
            const json& bounds = node.value("bounds", json());
            for (const json& b : bounds) {
                if (!b.is_number()) problems.push_back("a " + cls + " has bounds that are not finite");
            }
            // Overlays count only while visible, screens even when hidden.
            if (visible && isOverlayClass(kinds, cls)) ++open[cls];
            if (isScreenClass(kinds, cls)) ++screens;
        });
        for (const auto& [cls, count] : open) {
            // Counted per class: two different overlays open together pass, two of the same class
            // do not.
            if (count > 1)
                problems.push_back(std::to_string(count) + " " + cls + " overlays are open at once");
        }
        if (screens > 1) problems.push_back(std::to_string(screens) + " screens are in the running scene");
    }

    const json& store = dump["store"];
    for (auto it = store.begin(); it != store.end(); ++it) {
        std::string why = checkStoredValue(it.key(), it.value());
        if (!why.empty()) problems.push_back(why);
    }
    // Compared only when both are stored as integers, since a wrong type was already reported by
    // the loop above. Equal scores pass; a game score of 950 with a best of 900 does not.
    if (store.contains("max_score") && store.contains("game_score") && isInt(store["max_score"]) &&
        isInt(store["game_score"]) && store["game_score"].get<long>() > store["max_score"].get<long>()) {
        problems.push_back("the stored game score is above the stored best score");
    }
    return problems;
}
