// The kill test's board-and-score check, on report sequences and stores written by hand: it passes a board
// stored with its own score and catches a board whose score moved on, one never saved, and a lost board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "tools/kill-test/BoardScoreCheck.h"

namespace {

// Feeds reports in order to a BoardScoreCheck, hands it a store and judges two results: the
// problem text, empty when the store is accepted, and the in-flight flag. Reports are a list
// because a key may come several times and its place matters; the store is a map with one value
// per key. Boards are 100 one-character cells joined by ';', filled up with '0', so "44" gives
// 4;4;0 and so on.
std::string board(const std::string& firstCells) {
    std::string text;
    for (size_t i = 0; i < 100; ++i)
        text += (i > 0 ? ";" : "") + std::string(1, i < firstCells.size() ? firstCells[i] : '0');
    return text;
}

using Reports = std::vector<std::pair<std::string, std::string>>;
using Store = std::map<std::string, std::string>;

struct Case {
    const char* name;
    Reports reports;
    Store store;
    bool holds;
    // In these rows true just where the stored board is not the last one reported.
    bool inFlight;
};

class BoardScoreStore : public testing::TestWithParam<Case> {};

// The two results are checked apart, since a store can be in flight and still be wrong, as with
// the earlier board under a later score.
TEST_P(BoardScoreStore, JudgesTheStoredBoardAndScore) {
    const Case& c = GetParam();
    BoardScoreCheck check;
    for (const auto& [key, value] : c.reports) check.onReport(key, value);
    bool inFlight = false;
    const std::string problem = check.checkStore(c.store, inFlight);
    EXPECT_EQ(problem.empty(), c.holds) << c.name << ": " << problem;
    EXPECT_EQ(inFlight, c.inFlight) << c.name;
}

const std::string kDealt = board("4411552");
// The dealt cells 4411552 without the leading pair of 4s, the rest moved to the front.
const std::string kPopped = board("1155200000");

// A board belongs to the score reported before it. In the bonus row the board was saved at 20 and
// no board report follows 1840, so finding both in the store is a problem. An empty board is
// accepted below the target (1840 of 5000) but not past it (1840 of 1000). In the row cut by the
// kill, 60 was reported and its board was not, so an unknown board beside 60 passes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BoardScoreStore,
    testing::Values(
        Case{"a board stored with its own score",
             {{"level_index", "1"},
              {"level_target", "1000"},
              {"game_score", "0"},
              {"last_stars", kDealt},
              {"max_score", "20"},
              {"game_score", "20"},
              {"last_stars", kPopped}},
             {{"level_index", "1"},
              {"level_target", "1000"},
              {"game_score", "20"},
              {"max_score", "20"},
              {"last_stars", kPopped}},
             true,
             false},
        Case{"a bonus counted on top of a board that stayed saved",
             {{"game_score", "20"}, {"last_stars", kPopped}, {"game_score", "1840"}, {"level_index", "2"}},
             {{"game_score", "1840"}, {"level_index", "2"}, {"last_stars", kPopped}},
             false,
             false},
        Case{"an earlier board back with a later score",
             {{"game_score", "20"}, {"last_stars", kDealt}, {"game_score", "40"}, {"last_stars", kPopped}},
             {{"game_score", "40"}, {"last_stars", kDealt}},
             false,
             true},
        Case{"a game past its target without a board",
             {{"level_index", "2"}, {"level_target", "1000"}, {"game_score", "1840"}, {"last_stars", ""}},
             {{"level_index", "2"}, {"level_target", "1000"}, {"game_score", "1840"}, {"last_stars", ""}},
             false,
             false},
        Case{"a started game that never stored its board",
             {{"level_index", "1"}, {"level_target", "1000"}, {"game_score", "0"}},
             {{"level_index", "1"}, {"level_target", "1000"}, {"game_score", "0"}},
             false,
             false},
        Case{"a lost game without a board",
             {{"level_index", "1"}, {"level_target", "5000"}, {"game_score", "1840"}, {"last_stars", ""}},
             {{"level_index", "1"}, {"level_target", "5000"}, {"game_score", "1840"}, {"last_stars", ""}},
             true,
             false},
        Case{"a save stored and cut from the reports by the kill",
             {{"game_score", "20"}, {"last_stars", kDealt}, {"game_score", "60"}},
             {{"game_score", "60"}, {"last_stars", kPopped}},
             true,
             true},
        Case{"a saved text that is not a board",
             {{"game_score", "20"}, {"last_stars", "4;4;1"}},
             {{"game_score", "20"}, {"last_stars", "4;4;1"}},
             false,
             false}),
    testcase::CaseName());

// The same board is saved at 20 and again at 900. The later save replaces the pairing, so 900
// passes and 20 no longer does, though it was right once.
TEST(BoardScoreStore, ALaterSaveOfTheSameBoardCountsWithItsOwnScore) {
    BoardScoreCheck check;
    for (const auto& [key, value] : Reports{
             {"game_score", "20"}, {"last_stars", kPopped}, {"game_score", "900"}, {"last_stars", kPopped}}) {
        check.onReport(key, value);
    }
    bool inFlight = false;
    EXPECT_EQ(check.checkStore({{"game_score", "900"}, {"last_stars", kPopped}}, inFlight), "");
    EXPECT_NE(check.checkStore({{"game_score", "20"}, {"last_stars", kPopped}}, inFlight), "")
        << "the store now holds the score of the earlier save";
}

}  // namespace
