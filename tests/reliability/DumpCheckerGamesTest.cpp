// The dump checks take the games from their rows in the table of games (the installed ones and one
// added beside them): a stored game index is sound when some row routes by it, every row's screen counts as a
// screen and every row's overlay as an overlay, and the monkey's screen names are the rows' layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/InstalledGames.h"
#include "shell/GameTable.h"
#include "tools/monkey/DumpChecker.h"

namespace {

using nlohmann::json;

json node(const std::string& cls, json children = json::array()) {
    return {{"class", cls},    {"x", 0},
            {"y", 0},          {"scale_x", 1},
            {"scale_y", 1},    {"rotation", 0},
            {"width", 480},    {"height", 800},
            {"visible", true}, {"children", std::move(children)}};
}

std::vector<std::string> check(const json& scene) {
    const json dump = {{"time", 1},
                       {"transition", false},
                       {"scene", scene},
                       {"store", json::object()},
                       {"host_requests", json::array()},
                       {"sounds", json::array()}};
    json parsed;
    return DumpChecker::check(dump.dump(), parsed);
}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// A game installed beside the shipped ones, with an index and classes of its own.
GameDescriptor probeGame() {
    GameDescriptor game;
    game.name = "probe";
    game.storedIndex = 5;
    game.layers = {{"probe screen", "ProbeScreen", "", false}, {"probe overlay", "ProbeOverlay", "", true}};
    return game;
}

class DumpCheckerGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstalledGames::install();
        GameTable::add(probeGame());
    }
    void TearDown() override { GameTable::remove("probe"); }
};

TEST_F(DumpCheckerGamesTest, AStoredGameIndexIsSoundExactlyWhenARowRoutesByIt) {
    std::vector<int> routed;
    for (const GameDescriptor& game : GameTable::rows()) {
        if (game.storedIndex) routed.push_back(*game.storedIndex);
        routed.insert(routed.end(), game.alsoRoutedIndices.begin(), game.alsoRoutedIndices.end());
    }
    ASSERT_NE(std::find(routed.begin(), routed.end(), 5), routed.end());
    for (int index = -3; index <= 7; ++index) {
        const bool known = std::find(routed.begin(), routed.end(), index) != routed.end();
        EXPECT_EQ(DumpChecker::checkStoredValue("playing_game_index", index).empty(), known) << index;
    }
    EXPECT_NE(DumpChecker::checkStoredValue("playing_game_index", "1"), "") << "a text is not an index";
}

TEST_F(DumpCheckerGamesTest, EveryRowsScreensAndOverlaysAreCheckedAndNamed) {
    const std::vector<std::string>& names = DumpChecker::allScreenNames();
    for (const GameDescriptor& game : GameTable::rows()) {
        for (const GameLayerKind& kind : game.layers) {
            EXPECT_NE(std::find(names.begin(), names.end(), kind.name), names.end()) << kind.name;
            if (kind.overlay) {
                const std::vector<std::string> twice = check(
                    node("Scene", {node("HelloWorld", {node(kind.layerClass), node(kind.layerClass)})}));
                EXPECT_TRUE(mentions(twice, "2 " + kind.layerClass + " overlays are open at once"))
                    << kind.name;
            } else {
                const std::vector<std::string> two =
                    check(node("Scene", {node("HelloWorld"), node(kind.layerClass)}));
                EXPECT_TRUE(mentions(two, "2 screens are in the running scene")) << kind.name;
                EXPECT_TRUE(check(node("Scene", {node(kind.layerClass)})).empty()) << kind.name;
            }
        }
    }
}

}  // namespace
