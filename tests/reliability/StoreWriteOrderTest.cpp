// The order of store writes that belong together: a kill between two of them must never leave a state
// the player could lose a value from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Scenario.h"

namespace {

// The saved board of the star menu's screen: six red stars touch in its bottom-left corner.
const char* const kFullBoard =
    "4;4;4;2;2;3;5;1;1;5;4;4;3;2;2;5;5;5;2;2;4;2;5;1;1;2;1;3;1;3;5;5;5;5;5;2;3;1;1;2;5;2;3;5;3;5;5;3;5;2;3;"
    "1;3;2;3;1;2;3;3;1;1;5;5;1;3;1;5;2;1;3;5;5;1;1;1;5;3;3;2;1;3;1;1;1;1;2;5;3;3;2;1;3;3;3;2;5;5;5;5;1";

long indexOf(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
}

TEST(StoreWriteOrder, APopStoresTheNewBestScoreBeforeTheGameScore) {
    // If the game score were written first, a kill before the best score followed would leave the best
    // score behind, and the next new game would lose it for good.
    scenario::Scenario run;
    run.option("--report-sets", "1");
    const scenario::Result result = run.run(std::string("store-set int playing_game_index 1\n"
                                                        "store-set int level_target 1000\n"
                                                        "store-set int game_score 0\n"
                                                        "store-set int max_score 0\n"
                                                        "store-set string last_stars ") +
                                            kFullBoard +
                                            "\nwait 1.3\ntap 240 219\nwait 6\n"
                                            "tap 24 106\nwait 0.5\ntap 24 106\nwait 1\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    const auto& store = result.lastDump().at("store");
    const int popped = store.value("game_score", 0);
    ASSERT_EQ(popped, 5 * 6 * 6) << "the six red stars were not popped";
    const long best = indexOf(result.lines, "set\tmax_score\t" + std::to_string(popped));
    const long score = indexOf(result.lines, "set\tgame_score\t" + std::to_string(popped));
    ASSERT_GE(best, 0);
    ASSERT_GE(score, 0);
    EXPECT_LT(best, score);
}

}  // namespace
