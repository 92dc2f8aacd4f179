// The runner's `semantics` line: its form, a version that stays while nothing changes, and announcements
// that say what the screen shows (the score after a star pop, a 2048 merge and its score), each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scenario.h"

namespace {

using scenario::json;
using scenario::Scenario;

// The contact sheet's scripts, without their comments and shots.
std::string screenScript(const std::string& name) {
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + name + ".txt");
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("shot", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

std::vector<json> semanticsLines(const scenario::Result& result) {
    std::vector<json> out;
    for (const json& line : result.dumps)
        if (line.contains("semantics")) out.push_back(line["semantics"]);
    return out;
}

std::vector<json> sceneDumps(const scenario::Result& result) {
    std::vector<json> out;
    for (const json& line : result.dumps)
        if (line.contains("scene")) out.push_back(line);
    return out;
}

TEST(SemanticsCommand, PrintsOneLineOfTheContractsForm) {
    Scenario game;
    game.option("--lang", "en");
    const scenario::Result result = game.run("wait 2\nsemantics\nsemantics\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    const std::vector<json> lines = semanticsLines(result);
    ASSERT_EQ(lines.size(), 2u);
    const json& first = lines[0];
    EXPECT_TRUE(first.at("version").is_number_integer());
    EXPECT_TRUE(first.at("focus").is_null());
    EXPECT_TRUE(first.at("announce").is_array());
    ASSERT_FALSE(first.at("items").empty());
    std::vector<std::string> names;
    for (const json& item : first["items"]) {
        for (const char* key : {"id", "x", "y", "w", "h", "row", "column", "grid"})
            EXPECT_TRUE(item.at(key).is_number()) << key;
        EXPECT_EQ(item.at("role"), "button");
        EXPECT_TRUE(item.at("disabled").is_boolean());
        names.push_back(item.at("name"));
    }
    // The star menu, top to bottom; without a saved board its continue is greyed.
    EXPECT_EQ(names.front(), "New Game");
    EXPECT_EQ(names.back(), "Quit");
    for (const json& item : first["items"])
        EXPECT_EQ(item.at("disabled").get<bool>(), item.at("name") == "Continue") << item.at("name");
    // Nothing ran between the two: the same list, the same version.
    EXPECT_EQ(lines[1].at("version"), first.at("version"));
    EXPECT_EQ(lines[1].at("items"), first.at("items"));
}

TEST(SemanticsCommand, AStarPopSaysTheScoreTheStoreHolds) {
    Scenario game;
    game.option("--lang", "en");
    // The selected red group of six, tapped again: popped.
    const scenario::Result result =
        game.run(screenScript("star-select") + "semantics\ntap 24 106\nwait 1\nsemantics\ndump\nsemantics\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    const std::vector<json> lines = semanticsLines(result);
    ASSERT_EQ(lines.size(), 3u);
    const int score = scenario::storedInt(sceneDumps(result).back(), "game_score", -1);
    EXPECT_EQ(score, 2140 + 5 * 6 * 6);
    const json& said = lines[1].at("announce");
    EXPECT_NE(std::find(said.begin(), said.end(), "Score " + std::to_string(score)), said.end()) << said;
    // Handed over once.
    EXPECT_TRUE(lines[2].at("announce").empty());
    // The popped cells read empty now.
    size_t empty = 0;
    for (const json& item : lines[1].at("items"))
        if (item.at("role") == "cell" && item.at("name").get<std::string>().rfind("empty", 0) == 0) ++empty;
    EXPECT_GE(empty, 6u);
}

TEST(SemanticsCommand, A2048MergeSaysTheScoreTheScreenShows) {
    Scenario game;
    game.option("--lang", "en");
    std::string script = screenScript("g3-game");
    const char* const swipes[] = {"swipe 100 300 400 300", "swipe 240 200 240 500", "swipe 400 300 100 300",
                                  "swipe 240 500 240 200"};
    for (int i = 0; i < 24; ++i) script += std::string(swipes[i % 4]) + "\nwait 0.5\nsemantics\ndump\n";
    const scenario::Result result = game.run(script);
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    const std::vector<json> lines = semanticsLines(result);
    const std::vector<json> dumps = sceneDumps(result);
    ASSERT_EQ(lines.size(), dumps.size());
    size_t merges = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const json& said = lines[i].at("announce");
        if (said.empty()) continue;
        ++merges;
        // The screen's score: the label right after the caption "SCORE".
        std::string shown;
        const std::vector<const json*> labels = scenario::findByClass(dumps[i].at("scene"), "Label");
        for (size_t k = 0; k + 1 < labels.size(); ++k)
            if (labels[k]->value("text", "") == "SCORE") shown = labels[k + 1]->value("text", "");
        ASSERT_FALSE(shown.empty());
        const std::string last = said.back();
        EXPECT_EQ(last.substr(last.rfind(' ') + 1), shown) << last;
        EXPECT_EQ(last.rfind("Merged ", 0), 0u) << last;
    }
    EXPECT_GT(merges, 0u) << "no swipe merged";
}

}  // namespace
