// The level solver: shortest winning walks of the eleven levels and of small boards given as text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "game2/G2CalculateManager.h"
#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2LevelSolver.h"

namespace {

// One row per line, layout codes separated by spaces ("4" start, "8" end, "10" power, ...).
G2GameLevelUILayoutModel boardFromText(const std::string& text, int startValue, int endValue, int steps) {
    G2GameLevelUILayoutModel model;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream codes(line);
        std::string code;
        // Counted afresh for each line, so the model ends up with the width of the last line that
        // holds codes. All rows of a board must therefore have the same length; "4 8\n6 7" gives
        // two rows, two columns and four tiles.
        int columns = 0;
        while (codes >> code) {
            model.tiles.push_back(G2GameLevelUILayoutManager::getInstance()->getGameTileType(code));
            ++columns;
        }
        // A blank line is skipped before it can add a row or set the column count to zero.
        if (columns == 0) continue;
        model.columnCount = columns;
        ++model.rowCount;
    }
    model.startValue = model.currentValue = startValue;
    model.endValue = endValue;
    model.maxStepCount = model.currentStepCount = steps;
    return model;
}

// Plays a walk by the board's rules and tells whether it wins on its last move and never before.
::testing::AssertionResult winsExactlyAtTheEnd(const G2GameLevelUILayoutModel& level,
                                               const std::vector<G2LevelSolver::Move>& moves) {
    // Without a start tile the position stays at -1, -1, from where a single step still lands
    // outside the grid, so the walk is rejected by the bounds check below.
    int row = -1;
    int column = -1;
    for (int r = 0; r < level.rowCount; ++r) {
        for (int c = 0; c < level.columnCount; ++c) {
            if (level.tileAt(r, c) == GameTileType::Start) {
                row = r;
                column = c;
            }
        }
    }
    int value = level.startValue;
    // Using up the whole allowance is permitted; only a longer walk fails.
    if (static_cast<int>(moves.size()) > level.maxStepCount) {
        return ::testing::AssertionFailure()
               << moves.size() << " moves exceed " << level.maxStepCount << " steps";
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        G2LevelSolver::step(moves[i].direction, row, column);
        if (row < 0 || column < 0 || row >= level.rowCount || column >= level.columnCount) {
            return ::testing::AssertionFailure() << "move " << i << " leaves the grid";
        }
        const GameTileType kind = level.tileAt(row, column);
        const bool nTile = kind == GameTileType::MultiplyN || kind == GameTileType::PowerN;
        // Checked in both directions: a tile that takes n must come with one, and any other tile
        // must carry the kNoNValue marker.
        if (nTile != (moves[i].nValue != G2LevelSolver::kNoNValue)) {
            return ::testing::AssertionFailure() << "move " << i << " types n on a tile that takes none";
        }
        // The end tile is judged by the value carried onto it and is never passed to
        // calculateValue. Entering it with the wrong value fails the walk at once, and so does a
        // correct entry that has further moves after it.
        if (kind == GameTileType::End) {
            if (value != level.endValue) return ::testing::AssertionFailure() << "end entered with " << value;
            if (i + 1 != moves.size()) return ::testing::AssertionFailure() << "walk goes on after the win";
            return ::testing::AssertionSuccess();
        }
        // The value changes after the move onto the tile, so the next tile sees the result.
        // Returning to the start tile goes through the same call.
        value = G2CalculateManager::getInstance()->calculateValue(kind, value, nTile ? moves[i].nValue : 0);
    }
    return ::testing::AssertionFailure() << "walk never reaches the end tile";
}

}  // namespace

TEST(G2LevelSolverTest, ShortestWalksOfTheElevenLevels) {
    // Indexed by level - 1. Level 1 needs the plain grid distance from corner to corner, 3 + 3 = 6
    // moves, whereas level 8 has its end right beside its start and still takes 9, because the
    // value must first be brought to 256.
    const size_t expectedMoves[] = {6, 5, 8, 6, 5, 8, 6, 9, 5, 6, 6};
    for (int level = 1; level <= 11; ++level) {
        const G2GameLevelUILayoutModel model =
            G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(level);
        const G2LevelSolver::Result result = G2LevelSolver::solve(model);
        SCOPED_TRACE("level " + std::to_string(level) + ": " + G2LevelSolver::describe(result.moves));
        ASSERT_TRUE(result.solved);
        EXPECT_EQ(result.moves.size(), expectedMoves[level - 1]);
        // The length alone would not show that the walk is legal, so it is replayed under the
        // rules coded in the helper above rather than those inside the solver.
        EXPECT_TRUE(winsExactlyAtTheEnd(model, result.moves));
    }
}

// Fixes the exact walk and not just its length. If several walks of six moves win, a change in the
// order in which the solver tries directions can fail this test while the lengths above still
// hold.
TEST(G2LevelSolverTest, LevelOneIsWonByRightDownDownRightDownRight) {
    const G2LevelSolver::Result result =
        G2LevelSolver::solve(G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(1));
    EXPECT_EQ(G2LevelSolver::describe(result.moves), "R D D R D R");
}

// In the second case the walk goes down onto AddTwo (2 becomes 4), back up over the start tile
// with 4 unchanged, then right into the end. That takes exactly the 3 steps allowed, so the third
// case, with 2 steps, has no solution. For times n, 3 * 4 = 12 gives R=4. An unsolved board must
// also describe as an empty walk.
TEST(G2LevelSolverTest, SmallBoards) {
    const struct {
        const char* name;
        const char* board;
        int startValue, endValue, steps;
        bool solved;
        const char* walk;
    } cases[] = {
        {"end next to start with the target already carried", "4 8", 2, 2, 1, true, "R"},
        {"the value must change before the end accepts it", "4 8\n6 7", 2, 4, 3, true, "D U R"},
        {"one step short of the allowance", "4 8\n6 7", 2, 4, 2, false, ""},
        {"no steps at all", "4 8", 2, 2, 0, false, ""},
        {"times n takes the smallest n that works", "4 2 8", 3, 12, 5, true, "R=4 R"},
        {"power n", "4 10 8", 2, 8, 5, true, "R=2 R"},
        {"an unreachable target", "4 7 8", 2, 64, 20, false, ""},
        {"no start tile", "6 8", 2, 2, 5, false, ""},
    };
    for (const auto& c : cases) {
        const G2GameLevelUILayoutModel model = boardFromText(c.board, c.startValue, c.endValue, c.steps);
        const G2LevelSolver::Result result = G2LevelSolver::solve(model);
        EXPECT_EQ(result.solved, c.solved) << c.name;
        EXPECT_EQ(G2LevelSolver::describe(result.moves), c.walk) << c.name;
        if (c.solved) {
            EXPECT_TRUE(winsExactlyAtTheEnd(model, result.moves)) << c.name;
        }
    }
}

TEST(G2LevelSolverTest, ABoardTheTilesDoNotFillHasNoWalk) {
    // Both numbers lie just outside the catalogue, which answers with a 4 by 4 grid but a single
    // tile.
    for (int level : {0, 12}) {
        const G2LevelSolver::Result result =
            G2LevelSolver::solve(G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(level));
        EXPECT_FALSE(result.solved) << "level " << level;
        EXPECT_TRUE(result.moves.empty()) << "level " << level;
    }
}

// Runs the built solve-levels program, which must already exist under GS_BINARY_DIR, and compares
// its text with what the solver returns inside this process.
TEST(G2LevelSolverTest, ProgramPrintsOneWinningWalkPerLevel) {
    const std::string program = std::string(GS_BINARY_DIR) + "/tools/solve-levels/solve-levels";
    FILE* pipe = popen(program.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // Called after the output has been read to its end, so the program cannot block on a full pipe
    // while it is being waited for. The status then tells a normal exit from death by a signal.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Matches a whole line such as "level 1: 6 moves: R D D R D R". At least one move is required,
    // and "=n" may follow a direction; any other text the program prints to standard output fails
    // the test.
    static const std::regex kLine("level ([0-9]+): ([0-9]+) moves: ([RLUD](=[0-9]+)?( [RLUD](=[0-9]+)?)*)");
    std::istringstream lines(output);
    std::string line;
    int level = 0;
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, kLine)) << line;
        // Counting lines and comparing with the printed number enforces ascending order from 1
        // without gaps.
        ++level;
        EXPECT_EQ(std::stoi(match[1]), level);
        const G2LevelSolver::Result result =
            G2LevelSolver::solve(G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(level));
        EXPECT_EQ(std::stoul(match[2]), result.moves.size()) << line;
        EXPECT_EQ(match[3].str(), G2LevelSolver::describe(result.moves)) << line;
    }
    // Catches output that stops early or is empty, for which the loop would report nothing.
    EXPECT_EQ(level, 11);
}
