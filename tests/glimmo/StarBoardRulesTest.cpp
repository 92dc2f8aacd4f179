// The board rules on text boards: group search order, closing-up, end of play, bonus order, saved boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "BoardFixture.h"
#include "CaseName.h"
#include "glimmo/StarBoardRules.h"

namespace {

// The group of the star at (row, column) as the cells in discovery order, "r,c r,c ...".
std::string groupOf(const BoardFixture& board, int row, int column) {
    // The cell must hold a star, because its colour is read below without a null check.
    StarModel* tapped = board.at(row, column);
    // The search starts from a queue that holds just the tapped star, while the group starts
    // empty. The tapped star joins the result only when a matching neighbour finds it, which is
    // why a lone star yields an empty string.
    std::vector<StarModel*> queue{tapped};
    std::vector<StarModel*> group;
    StarBoardRules::searchGroup(board.stars(), queue, tapped->getStarType(), group);
    // The search takes the queue by reference and has to drain it. A star left behind would mean
    // the fill stopped early.
    EXPECT_TRUE(queue.empty());
    std::string cells;
    for (StarModel* star : group) {
        if (!cells.empty()) cells += ' ';
        cells += std::to_string(star->getStarPositionX()) + "," + std::to_string(star->getStarPositionY());
    }
    return cells;
}

// Boards are written top row first, so row 0 is the last string: in {"YYB", "BYY"} the cell (1, 0)
// is the first Y of the upper string. An empty expected text means that no group was found.
struct GroupCase {
    const char* name;
    std::vector<std::string> board;
    int row;
    int column;
    const char* expected;
};

class GroupSearch : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupSearch, FindsTheGroupInDiscoveryOrder) {
    const GroupCase& c = GetParam();
    BoardFixture board(c.board);
    EXPECT_EQ(groupOf(board, c.row, c.column), c.expected) << c.name;
}

// The order matters as much as the membership. In the "GG." board the first pass finds (1,0) and
// (0,1). Starting the next pass at (0,1) adds 0,0 1,1 0,2, whereas starting at (1,0) would add 1,1
// before 0,0.
INSTANTIATE_TEST_SUITE_P(
    Boards, GroupSearch,
    testing::Values(
        GroupCase{"a lone star has no group", {"RB", "BR"}, 0, 0, ""},
        GroupCase{"a pair: the tapped star enters as its neighbour's neighbour", {"RR"}, 0, 0, "0,1 0,0"},
        // Around the centre (1,1): left (1,0), up (2,1), right (1,2), down (0,1), then from them.
        GroupCase{"a plus: left, up, right, down first", {"BRB", "RRR", "BRB"}, 1, 1, "1,0 2,1 1,2 0,1 1,1"},
        // The queue is taken from its last star back to its first: (0,1) before (1,0).
        GroupCase{"later passes take the queue from the back", {"GG.", "GGG"}, 0, 0, "1,0 0,1 0,0 1,1 0,2"},
        GroupCase{"diagonal stars do not join", {"R.", ".R"}, 0, 1, ""},
        GroupCase{"other colours stop the fill", {"YYB", "BYY"}, 1, 0, "1,1 1,0 0,1 0,2"}),
    testcase::CaseName());

struct CloseUpCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class CloseUp : public testing::TestWithParam<CloseUpCase> {};

TEST_P(CloseUp, PacksColumnsDownAndLeft) {
    const CloseUpCase& c = GetParam();
    BoardFixture board(c.before);
    StarBoardRules::closeUp(board.stars());
    std::string expected;
    // Rows are joined by a newline with none after the last, so that the text matches what draw()
    // returns.
    for (size_t i = 0; i < c.after.size(); ++i) expected += c.after[i] + (i + 1 < c.after.size() ? "\n" : "");
    EXPECT_EQ(board.draw(), expected) << c.name;
}

// Dots to the right are part of the expectation, since the drawing keeps its width after columns
// move. In "R..B.Y" columns 0, 3 and 5 end up as 0, 1 and 2, so each column shifts by the number
// of empty columns to its left.
INSTANTIATE_TEST_SUITE_P(
    Boards, CloseUp,
    testing::Values(CloseUpCase{"stars above a gap fall and keep their order",
                                {"R.", "B.", "..", "G."},
                                {"..", "R.", "B.", "G."}},
                    CloseUpCase{"an empty left column closes", {".RB", ".GY"}, {"RB.", "GY."}},
                    CloseUpCase{
                        "columns 1 to 8 empty: column 9 moves to column 1", {"R........B"}, {"RB........"}},
                    CloseUpCase{"two empty columns in a row", {"R..B.Y"}, {"RBY..."}},
                    CloseUpCase{"a full board stays", {"RB", "GY"}, {"RB", "GY"}}),
    testcase::CaseName());

struct EndCase {
    const char* name;
    std::vector<std::string> board;
    bool over;
};

class EndOfPlay : public testing::TestWithParam<EndCase> {};

TEST_P(EndOfPlay, IsOverOnlyWithoutTouchingSameColours) {
    const EndCase& c = GetParam();
    BoardFixture board(c.board);
    EXPECT_EQ(StarBoardRules::isGameOver(board.stars()), c.over) << c.name;
}

// Contact is judged by grid position: the two stars in "R.R" share a row and a colour, yet the
// empty cell between them ends play.
INSTANTIATE_TEST_SUITE_P(Boards, EndOfPlay,
                         testing::Values(EndCase{"an empty board is over", {"...."}, true},
                                         EndCase{"a checkerboard is over", {"RBRB", "BRBR", "RBRB"}, true},
                                         EndCase{"a horizontal pair plays on", {"RBRB", "BRRR"}, false},
                                         EndCase{"a vertical pair plays on", {"RB", "RY"}, false},
                                         EndCase{"diagonal contact is over", {"R.", ".R"}, true},
                                         EndCase{"a pair across a gap is over", {"R.R"}, true}),
                         testcase::CaseName());

TEST(BonusOrder, ClearsTheTopRowFirstFromTheLeft) {
    std::vector<std::string> rows(10, "..........");
    // String index i is board row 9 - i, so index 5 below is row 4.
    rows[0] = ".........R";  // row 9, column 9
    rows[5] = "..B...Y...";  // row 4
    rows[9] = "G.........";  // row 0, column 0
    BoardFixture board(rows);
    // The loop erases from its own vector, so the board's list is not consumed.
    std::vector<StarModel*> left = board.stars();
    std::string order;
    while (StarModel* next = StarBoardRules::nextBonusStar(left)) {
        order += BoardFixture::letterOf(next->getStarType());
        // The star just returned has to be removed, or the next call would see the same list
        // again. The erase relies on nextBonusStar returning an element of the list it was given,
        // because erasing end() is undefined.
        left.erase(std::find(left.begin(), left.end(), next));
    }
    EXPECT_EQ(order, "RBYG");
    EXPECT_EQ(StarBoardRules::nextBonusStar(left), nullptr);
}

TEST(SavedBoard, WritesRowsFromTheBottomLeftWithZeroForEmptyCells) {
    BoardFixture board({"RB"});
    std::string saved = StarBoardRules::toSavedString(board.stars());
    // Red is saved as 4 and blue as 1. Cell index is row * 10 + column, so the two stars fill
    // fields 0 and 1, and the loop adds the other 98 without a trailing separator.
    std::string expected = "4;1";
    for (int i = 2; i < 100; ++i) expected += ";0";
    EXPECT_EQ(saved, expected);
}

TEST(SavedBoard, RandomBoardsSurviveTheRoundTrip) {
    // Each run draws a new seed. The failure message prints it so that a failing board can be
    // generated again by fixing the seed to that value.
    unsigned seed = std::random_device{}();
    std::mt19937 generator(seed);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (auto& row : rows) {
            // Index 0 picks the dot, so empty cells occur along with the five colours.
            for (char& cell : row) cell = ".RBYGP"[generator() % 6];
        }
        BoardFixture board(rows);
        std::vector<StarType> cells =
            StarBoardRules::parseSavedString(StarBoardRules::toSavedString(board.stars()));
        // The size is asserted first because the loop indexes all 100 cells.
        ASSERT_EQ(cells.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            // The flat index splits into row and column: 37 is row 3, column 7. An empty cell
            // gives a null star, which must come back as None.
            StarModel* star = board.at(i / 10, i % 10);
            ASSERT_EQ(cells[static_cast<size_t>(i)], star != nullptr ? star->getStarType() : StarType::None)
                << "seed " << seed << " round " << round << " cell " << i;
        }
    }
}

struct ParseCase {
    const char* name;
    std::string text;
    // The expected colours of the first cells; every later cell is empty.
    std::vector<StarType> first;
};

class SavedBoardParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SavedBoardParse, KeepsTheFieldsItHasAndNothingElse) {
    const ParseCase& c = GetParam();
    std::vector<StarType> cells = StarBoardRules::parseSavedString(c.text);
    ASSERT_EQ(cells.size(), 100u) << c.name;
    for (size_t i = 0; i < cells.size(); ++i) {
        StarType expected = i < c.first.size() ? c.first[i] : StarType::None;
        EXPECT_EQ(cells[i], expected) << c.name << " cell " << i;
    }
}

// Joins count copies with separators only between them: ("0", 3) gives "0;0;0". A suffix starting
// with ";" therefore opens a new field.
std::string manyFields(const std::string& field, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? ";" : "") + field;
    return text;
}

// A bad field still takes up its cell, so later fields keep their positions. In "x;2;;10; 3;3"
// only the second and sixth fields count: "10" is not cut to 1, and " 3" is refused for its
// leading space. In the overlong text the three 4s are fields 101 to 103, so no red may appear.
INSTANTIATE_TEST_SUITE_P(
    Strings, SavedBoardParse,
    testing::Values(
        ParseCase{"too short", "4;1;5", {StarType::Red, StarType::Blue, StarType::Yellow}},
        ParseCase{"garbage fields stay empty",
                  "x;2;;10; 3;3",
                  {StarType::None, StarType::Green, StarType::None, StarType::None, StarType::None,
                   StarType::Purple}},
        ParseCase{"too long: fields after the hundredth are ignored", manyFields("0", 100) + ";4;4;4", {}},
        ParseCase{"no separator at all", "garbage", {}}, ParseCase{"empty text", "", {}}),
    testcase::CaseName());

}  // namespace
