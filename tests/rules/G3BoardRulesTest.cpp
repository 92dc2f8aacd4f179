// The 2048 rules on text boards: the values after each move, the score, the order of the slides and
// merges, the end test and the packed board.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CaseName.h"
#include "G3BoardValues.h"
#include "game3/G3BoardRules.h"

namespace g3test {
namespace {

// Checks the 2048 rules by turning a text board into a rules object, acting on it, and turning the
// board and its list of changes back into text, so that a failure prints something readable.
// Tables of cases drive the tests of moves, of the end of the game and of the packed form. A
// separate test shows that a slide followed by a merge equals one whole move. No random tile is
// added here, so each result is exact.
G3BoardRules boardOf(const std::string& text) {
    unsigned int values[16];
    parseBoard(text, values);
    G3BoardRules rules;
    for (int k = 0; k < 16; ++k) rules.setValue(k / 4, k % 4, values[k]);
    return rules;
}

// The board in the text form, rows separated by two spaces.
std::string show(const G3BoardRules& rules) {
    std::string text;
    for (int k = 0; k < 16; ++k) {
        const unsigned int value = rules.valueAt(k / 4, k % 4);
        // The first cell has no separator, cells 4, 8 and 12 open a new row with two spaces, and
        // the rest follow one space.
        text += (k == 0       ? ""
                 : k % 4 == 0 ? "  "
                              : " ") +
                (value == 0 ? std::string(".") : std::to_string(value));
    }
    return text;
}

// "s r,c>r,c" for a slide, "m r,c>r,c=v" for a merge, separated by spaces.
std::string show(const std::vector<G3BoardRules::Change>& changes) {
    std::string text;
    for (const G3BoardRules::Change& change : changes) {
        const bool merge = change.kind == G3BoardRules::Change::Kind::Merge;
        text += (text.empty() ? "" : " ") + std::string(merge ? "m " : "s ") +
                std::to_string(change.fromRow) + "," + std::to_string(change.fromColumn) + ">" +
                std::to_string(change.toRow) + "," + std::to_string(change.toColumn) +
                (merge ? "=" + std::to_string(change.value) : "");
    }
    return text;
}

struct MoveCase {
    const char* name;
    const char* before;
    CONTROL direction;
    const char* after;
    // The points of this one move: the sum of the values its merges make.
    int score;
    // The order counts, since the text is compared whole; it is empty when nothing moves.
    const char* changes;
};

class G3RulesMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(G3RulesMove, SlidesAndMergesInOrder) {
    const MoveCase& c = GetParam();
    G3BoardRules rules = boardOf(c.before);
    // The move changes the board as well as returning the list, so it has to run before the board
    // and score are compared.
    const std::string changes = show(rules.move(c.direction));
    // The expected text goes through the same parse and print, so only the values count, not how
    // the case is spaced.
    EXPECT_EQ(show(rules), show(boardOf(c.after))) << c.name;
    EXPECT_EQ(rules.getScore(), c.score) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
}

// All slides of a line come before its merges, and merging starts at the edge moved towards. Four
// 2s moved up first merge rows 1 and 0 into a 4; the lower two then slide to rows 1 and 2 and
// merge into a second 4. The two new 4s stay apart, so the score is 4 + 4 = 8, with no 8 on the
// board.
INSTANTIATE_TEST_SUITE_P(
    Moves, G3RulesMove,
    ::testing::Values(
        MoveCase{"a tile slides one cell per change", ". . . 2  . . . .  . . . .  . . . .", CONTROL::Left,
                 "2 . . .  . . . .  . . . .  . . . .", 0, "s 0,3>0,2 s 0,2>0,1 s 0,1>0,0"},
        MoveCase{"a merge is followed by the slides that close its gap", "2 2 4 .  . . . .  . . . .  . . . .",
                 CONTROL::Left, "4 4 . .  . . . .  . . . .  . . . .", 4, "m 0,1>0,0=4 s 0,2>0,1"},
        MoveCase{"four equal tiles make two merges, nearest first", "2 . . .  2 . . .  2 . . .  2 . . .",
                 CONTROL::Up, "4 . . .  4 . . .  . . . .  . . . .", 8,
                 "m 1,0>0,0=4 s 2,0>1,0 s 3,0>2,0 m 2,0>1,0=4"},
        MoveCase{"down merges from the bottom", "4 . . .  4 . . .  4 . . .  . . . .", CONTROL::Down,
                 ". . . .  . . . .  4 . . .  8 . . .", 8,
                 "s 2,0>3,0 s 1,0>2,0 s 0,0>1,0 m 2,0>3,0=8 s 1,0>2,0"},
        MoveCase{"right merges from the right across a gap", ". . . .  . . . .  . . . .  2 . 2 .",
                 CONTROL::Right, ". . . .  . . . .  . . . .  . . . 4", 4,
                 "s 3,2>3,3 s 3,0>3,1 s 3,1>3,2 m 3,2>3,3=4"},
        MoveCase{"two 2048s never merge", "2048 2048 . .  . . . .  . . . .  . . . .", CONTROL::Left,
                 "2048 2048 . .  . . . .  . . . .  . . . .", 0, ""},
        MoveCase{"1024s merge into a 2048", "1024 . . .  1024 . . .  . . . .  . . . .", CONTROL::Up,
                 "2048 . . .  . . . .  . . . .  . . . .", 2048, "m 1,0>0,0=2048"},
        MoveCase{"a blocked line changes nothing", "2 4 8 16  . . . .  . . . .  . . . .", CONTROL::Left,
                 "2 4 8 16  . . . .  . . . .  . . . .", 0, ""}),
    testcase::CaseName());

// Most rows here need work: row 0 only merges, while the others must slide before they merge or
// come to rest.
TEST(G3RulesMove, SlideAndMergeMakeTheMoveAndTheScoreAddsUp) {
    const char* start = "2 2 4 4  8 . 8 .  . 16 16 .  . . . 32";
    G3BoardRules whole = boardOf(start);
    G3BoardRules inSteps = boardOf(start);
    const std::string wholeChanges = show(whole.move(CONTROL::Left));
    std::string stepChanges = show(inSteps.slide(CONTROL::Left));
    EXPECT_EQ(inSteps.getScore(), 0) << "a slide alone scores nothing";
    // The space joins the two lists as show would, which works because both steps change something
    // on this board.
    stepChanges += " " + show(inSteps.merge(CONTROL::Left));
    EXPECT_EQ(stepChanges, wholeChanges);
    EXPECT_EQ(show(whole), "4 8 . .  16 . . .  32 . . .  32 . . .");
    // Row 0 gives 4 and 8, row 1 gives 16 and row 2 gives 32; the lone 32 in row 3 only slides.
    EXPECT_EQ(whole.getScore(), 4 + 8 + 16 + 32);
    EXPECT_EQ(inSteps.getScore(), whole.getScore());
    // The score keeps adding up over moves.
    whole.move(CONTROL::Up);
    EXPECT_EQ(show(whole), "4 8 . .  16 . . .  64 . . .  . . . .");
    // Moving up joins the two 32s of column 0 into a 64, so the total goes from 60 to 124.
    EXPECT_EQ(whole.getScore(), 60 + 64);
}

struct EndCase {
    const char* name;
    const char* board;
    bool over;
    // The number of empty cells, checked beside the end test because a single blank is enough to
    // keep the game going.
    int blanks;
};

class G3RulesEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(G3RulesEnd, IsOverOnlyWhenFullWithoutEqualNeighbours) {
    const EndCase& c = GetParam();
    const G3BoardRules rules = boardOf(c.board);
    EXPECT_EQ(rules.isGameOver(), c.over) << c.name;
    EXPECT_EQ(rules.getBlankNum(), c.blanks) << c.name;
}

// The end test asks only for equal neighbours: a full board whose one pair is two 2048s is
// expected to be not over, although a move leaves such a pair as it is.
INSTANTIATE_TEST_SUITE_P(
    Ends, G3RulesEnd,
    ::testing::Values(
        EndCase{"an empty board", ". . . .  . . . .  . . . .  . . . .", false, 16},
        EndCase{"one empty cell", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 .", false, 1},
        EndCase{"full, equal values only diagonally", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 2", true, 0},
        EndCase{"full, a pair in the last row", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 2 8", false, 0},
        EndCase{"full, a pair in the last column", "2 4 2 4  4 2 4 2  2 4 2 8  4 2 4 8", false, 0},
        EndCase{"full, only 2048 pairs", "2048 2048 2 4  4 2 4 2  2 4 2 4  4 2 4 2", false, 0}),
    testcase::CaseName());

struct PackCase {
    const char* name;
    const char* board;
    // Cell k, counted along the rows from the top left, takes the four bits from bit 4k up. It
    // holds the power of two, or 0 when empty: 2 is stored as 1 and 2048 as 11, hex B. In cell 15
    // that B lands in the top digit.
    uint64_t packed;
};

class G3RulesPack : public ::testing::TestWithParam<PackCase> {};

TEST_P(G3RulesPack, PacksExponentsFourBitsPerCellInRowMajorOrder) {
    EXPECT_EQ(boardOf(GetParam().board).packed(), GetParam().packed) << GetParam().name;
}

// The last case reads backwards in hex because the first cell is the lowest digit: 2 gives the
// final 1, and 2048 in cell 10 gives the B.
INSTANTIATE_TEST_SUITE_P(
    Packing, G3RulesPack,
    ::testing::Values(PackCase{"empty board", ". . . .  . . . .  . . . .  . . . .", 0},
                      PackCase{"a 2048 in the bottom-right cell", ". . . .  . . . .  . . . .  . . . 2048",
                               0xB000000000000000ull},
                      PackCase{"a row of every size up to 2048",
                               "2 4 8 16  32 64 128 256  512 1024 2048 .  . . . .", 0x0BA987654321ull}),
    testcase::CaseName());

}  // namespace
}  // namespace g3test
