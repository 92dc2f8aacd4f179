// The board rules on text boards: group search order, closing-up, end of play, bonus order, saved boards.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "BoardFixture.h"
#include "CaseName.h"
#include "glimmo/StarBoardRules.h"

namespace {

// Runs the star board's rules on boards drawn as text and compares the outcome as text: cells as
// "row,column", boards as drawings, saved boards as fields between semicolons. Row 0 is the bottom
// row throughout, so the last line of a drawing is row 0. Tables cover the group search, closing
// up, the end of play and parsing; single tests cover the bonus order, saving and the limits of
// the board.
std::string cellText(const StarBoardRules::Cell& cell) {
    return std::to_string(cell.row) + "," + std::to_string(cell.column);
}

// The group of the star at (row, column) as the cells in discovery order, "r,c r,c ...".
std::string groupOf(const BoardFixture& board, int row, int column) {
    // The search starts from a queue holding only the tapped cell, which is not yet in the group,
    // and is expected to use the queue up.
    std::vector<StarBoardRules::Cell> queue{{row, column}};
    std::vector<StarBoardRules::Cell> group;
    board.rules().searchGroup(queue, board.rules().at(row, column), group);
    EXPECT_TRUE(queue.empty());
    std::string cells;
    for (const StarBoardRules::Cell& cell : group) cells += (cells.empty() ? "" : " ") + cellText(cell);
    return cells;
}

struct GroupCase {
    const char* name;
    std::vector<std::string> board;
    // Counted from the bottom, so row 0 is the last string of the board.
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

// A cell joins the group when a neighbour of its colour reaches it, and so does the tapped star.
// In "RR" the search from 0,0 finds 0,1, and the search from 0,1 then finds 0,0. A lone star is
// reached by nobody, so its group is empty.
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
    // Needs as many rows and columns as the board before, because draw keeps the size the fixture
    // was built with.
    std::vector<std::string> after;
    // The stars that change cell, "r,c>r,c ...", in column order.
    const char* moves;
};

class CloseUp : public testing::TestWithParam<CloseUpCase> {};

TEST_P(CloseUp, PacksColumnsDownAndLeft) {
    const CloseUpCase& c = GetParam();
    BoardFixture board(c.before);
    std::string moves;
    // closeUp changes the board and returns where each star went, so the drawing below shows the
    // packed board.
    for (const StarBoardRules::Move& move : board.rules().closeUp()) {
        moves += (moves.empty() ? "" : " ") + cellText(move.from) + ">" + cellText(move.to);
    }
    std::string expected;
    // Joined as draw does it, with no newline after the last row.
    for (size_t i = 0; i < c.after.size(); ++i) expected += c.after[i] + (i + 1 < c.after.size() ? "\n" : "");
    EXPECT_EQ(board.draw(), expected) << c.name;
    EXPECT_EQ(moves, c.moves) << c.name;
}

// A star falls by the number of gaps below it, and a column moves left by the number of empty
// columns before it. In "R..B.Y" the B passes two empty columns, 3 to 1, and the Y passes three, 5
// to 2. Each star is listed once with its first and last cell, not step by step.
INSTANTIATE_TEST_SUITE_P(
    Boards, CloseUp,
    testing::Values(
        CloseUpCase{"stars above a gap fall and keep their order",
                    {"R.", "B.", "..", "G."},
                    {"..", "R.", "B.", "G."},
                    "2,0>1,0 3,0>2,0"},
        CloseUpCase{
            "an empty left column closes", {".RB", ".GY"}, {"RB.", "GY."}, "0,1>0,0 1,1>1,0 0,2>0,1 1,2>1,1"},
        CloseUpCase{
            "columns 1 to 8 empty: column 9 moves to column 1", {"R........B"}, {"RB........"}, "0,9>0,1"},
        CloseUpCase{"two empty columns in a row", {"R..B.Y"}, {"RBY..."}, "0,3>0,1 0,5>0,2"},
        CloseUpCase{"a full board stays", {"RB", "GY"}, {"RB", "GY"}, ""}),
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
    EXPECT_EQ(board.rules().isGameOver(), c.over) << c.name;
}

// Empty cells never count as a matching pair, so an empty board is over, and stars of one colour
// must touch side by side or one above the other.
INSTANTIATE_TEST_SUITE_P(Boards, EndOfPlay,
                         testing::Values(EndCase{"an empty board is over", {"...."}, true},
                                         EndCase{"a checkerboard is over", {"RBRB", "BRBR", "RBRB"}, true},
                                         EndCase{"a horizontal pair plays on", {"RBRB", "BRRR"}, false},
                                         EndCase{"a vertical pair plays on", {"RB", "RY"}, false},
                                         EndCase{"diagonal contact is over", {"R.", ".R"}, true},
                                         EndCase{"a pair across a gap is over", {"R.R"}, true}),
                         testcase::CaseName());

TEST(BonusOrder, ClearsTheTopRowFirstFromTheLeft) {
    // All ten rows are drawn, so string i is row 9 - i.
    std::vector<std::string> rows(10, "..........");
    rows[0] = ".........R";  // row 9, column 9
    rows[5] = "..B...Y...";  // row 4
    rows[9] = "G.........";  // row 0, column 0
    BoardFixture board(rows);
    StarBoardRules& left = board.rules();
    std::string order;
    while (std::optional<StarBoardRules::Cell> next = left.nextBonusCell()) {
        order += BoardFixture::letterOf(left.at(next->row, next->column));
        // The cell has to be emptied before the next call; otherwise the same star would be found
        // again and the loop would not end.
        left.set(next->row, next->column, StarType::None);
    }
    EXPECT_EQ(order, "RBYG");
    EXPECT_FALSE(left.nextBonusCell().has_value());
}

TEST(SavedBoard, WritesRowsFromTheBottomLeftWithZeroForEmptyCells) {
    BoardFixture board({"RB"});
    std::string saved = board.rules().toSavedString();
    // Red is saved as 4 and blue as 1. The single drawn line is row 0, so these are the first two
    // of the hundred fields.
    std::string expected = "4;1";
    for (int i = 2; i < 100; ++i) expected += ";0";
    EXPECT_EQ(saved, expected);
}

TEST(SavedBoard, RandomBoardsSurviveTheRoundTrip) {
    // A new seed for each run; the failure message prints it so that the same boards can be made
    // again.
    unsigned seed = std::random_device{}();
    std::mt19937 generator(seed);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (auto& row : rows) {
            // Six equally likely characters, one of them the empty cell, so the boards have holes
            // as well as all five colours.
            for (char& cell : row) cell = ".RBYGP"[generator() % 6];
        }
        BoardFixture board(rows);
        std::vector<StarType> cells = StarBoardRules::parseSavedString(board.rules().toSavedString());
        // Stops the test on a wrong size, since the loop below reads a hundred cells.
        ASSERT_EQ(cells.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            // Cell 37 is row 3, column 7.
            ASSERT_EQ(cells[static_cast<size_t>(i)], board.rules().at(i / 10, i % 10))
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
    // Whatever the text holds, parsing gives a full board of a hundred cells.
    ASSERT_EQ(cells.size(), 100u) << c.name;
    for (size_t i = 0; i < cells.size(); ++i) {
        StarType expected = i < c.first.size() ? c.first[i] : StarType::None;
        EXPECT_EQ(cells[i], expected) << c.name << " cell " << i;
    }
}

// No separator follows the last field, so text added after it must bring its own: three "0" fields
// give "0;0;0".
std::string manyFields(const std::string& field, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? ";" : "") + field;
    return text;
}

// A bad field still uses up its cell, so later fields keep their places. In "x;2;;10; 3;3" the 2
// is green in cell 1 and the last 3 is purple in cell 5, while the word, the empty field, the 10
// and the 3 with a space before it all leave empty cells.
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

TEST(BoardCells, ReadTheSavedOrderAndIgnoreCellsOffTheBoard) {
    std::vector<StarType> cells(StarBoardRules::kCells, StarType::None);
    cells[0] = StarType::Red;      // row 0, column 0
    cells[13] = StarType::Green;   // row 1, column 3
    cells[99] = StarType::Purple;  // row 9, column 9
    StarBoardRules board(cells);
    EXPECT_EQ(board.at(0, 0), StarType::Red);
    EXPECT_EQ(board.at(1, 3), StarType::Green);
    EXPECT_EQ(board.at(9, 9), StarType::Purple);
    // One step past each of the four sides.
    for (auto [row, column] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{10, 0}, std::pair{0, 10}}) {
        board.set(row, column, StarType::Blue);
        EXPECT_EQ(board.at(row, column), StarType::None) << row << "," << column;
    }
    // Catches a write that lands on another cell: without a column check, row 0, column 10 would
    // be the same place in the list as row 1, column 0.
    EXPECT_EQ(StarBoardRules::parseSavedString(board.toSavedString()), cells);
    // A short list leaves the later cells empty; a long one is cut at the hundredth cell.
    std::string shortList = "5";
    for (int i = 1; i < StarBoardRules::kCells; ++i) shortList += ";0";
    // Yellow is saved as 5; the 99 cells the list does not reach are written as 0.
    EXPECT_EQ(StarBoardRules({StarType::Yellow}).toSavedString(), shortList);
    std::string fullOfBlue = "1";
    for (int i = 1; i < StarBoardRules::kCells; ++i) fullOfBlue += ";1";
    EXPECT_EQ(
        StarBoardRules(std::vector<StarType>(StarBoardRules::kCells + 5, StarType::Blue)).toSavedString(),
        fullOfBlue);
}

}  // namespace
