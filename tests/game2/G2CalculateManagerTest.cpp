// The number-path operators: wrapping products and sums, truncating division and root, powers with n.
#include <gtest/gtest.h>

#include <climits>

#include "game2/G2CalculateManager.h"

namespace {

// One call and its expected result. Kinds that take no n still carry one in the table, set to 0,
// because calculateValue is given all three arguments each time.
struct Case {
    const char* name;
    GameTileType kind;
    int value;
    int n;
    int expected;
};

// Results keep the low 32 bits: 46341 squared is 2147488281, and minus 4294967296 that is
// -2147479015. PowerN multiplies n + 1 factors, so n 2 turns 2 into 8, and an n of 0 or less keeps
// the value. An unknown kind gives -1, which is also a normal result, as 1 - 2 shows, so -1 alone
// does not signal a bad kind.
const Case kCases[] = {
    {"start keeps the value", GameTileType::Start, 37, 0, 37},
    {"end keeps the value", GameTileType::End, -5, 0, -5},
    {"none keeps the value", GameTileType::None, 9, 0, 9},
    {"x2 doubles", GameTileType::MultiplyTwo, 21, 0, 42},
    {"x2 wraps 2^30 to INT_MIN", GameTileType::MultiplyTwo, 1073741824, 0, INT_MIN},
    {"x2 wraps INT_MIN to 0", GameTileType::MultiplyTwo, INT_MIN, 0, 0},
    {"x2 wraps INT_MAX to -2", GameTileType::MultiplyTwo, INT_MAX, 0, -2},
    {"xn with n 0 gives 0", GameTileType::MultiplyN, 7, 0, 0},
    {"xn with n 5", GameTileType::MultiplyN, 7, 5, 35},
    {"xn with n 99 wraps INT_MAX", GameTileType::MultiplyN, INT_MAX, 99, 2147483549},
    {"/2 truncates 7 to 3", GameTileType::DivideTwo, 7, 0, 3},
    {"/2 truncates -3 toward zero", GameTileType::DivideTwo, -3, 0, -1},
    {"/2 turns 1 into 0", GameTileType::DivideTwo, 1, 0, 0},
    {"/2 of INT_MIN", GameTileType::DivideTwo, INT_MIN, 0, -1073741824},
    {"root of 15 is 3", GameTileType::SquareRoot, 15, 0, 3},
    {"root of 16 is 4", GameTileType::SquareRoot, 16, 0, 4},
    {"root of -4 is 0", GameTileType::SquareRoot, -4, 0, 0},
    {"root of INT_MAX", GameTileType::SquareRoot, INT_MAX, 0, 46340},
    {"+2 adds", GameTileType::AddTwo, 4, 0, 6},
    {"+2 wraps INT_MAX", GameTileType::AddTwo, INT_MAX, 0, INT_MIN + 1},
    {"-2 subtracts into negatives", GameTileType::SubtractTwo, 1, 0, -1},
    {"-2 wraps INT_MIN", GameTileType::SubtractTwo, INT_MIN, 0, INT_MAX - 1},
    {"square of 9", GameTileType::Square, 9, 0, 81},
    {"square wraps 65536 to 0", GameTileType::Square, 65536, 0, 0},
    {"square wraps 46341", GameTileType::Square, 46341, 0, -2147479015},
    {"square of INT_MIN wraps to 0", GameTileType::Square, INT_MIN, 0, 0},
    {"power n 0 keeps 5", GameTileType::PowerN, 5, 0, 5},
    {"power n negative keeps 5", GameTileType::PowerN, 5, -3, 5},
    {"power n 1 squares 3", GameTileType::PowerN, 3, 1, 9},
    {"power n 2 cubes 2", GameTileType::PowerN, 2, 2, 8},
    {"power n 99 of 2 wraps to 0", GameTileType::PowerN, 2, 99, 0},
    {"power n 99 raises 3 to the 100th, wrapped", GameTileType::PowerN, 3, 99, -818408495},
    {"power n 99 raises 7 to the 100th, wrapped", GameTileType::PowerN, 7, 99, 1027218017},
    {"power n 99 of -1 is 1 (100 factors)", GameTileType::PowerN, -1, 99, 1},
    {"kind 11 is unknown", static_cast<GameTileType>(11), 8, 0, -1},
    {"kind -1 is unknown", static_cast<GameTileType>(-1), 8, 3, -1},
};

}  // namespace

TEST(G2CalculateManagerTest, OperatorsWrapAndTruncateAsTheGameDoes) {
    G2CalculateManager* calculator = G2CalculateManager::getInstance();
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which operator
    // failed.
    for (const Case& c : kCases) {
        EXPECT_EQ(calculator->calculateValue(c.kind, c.value, c.n), c.expected) << c.name;
    }
}

// The pair kept by storeNValue is the kind and the value, not n; n comes later as the argument of
// reStoreNValue. With 3 stored, n 2 gives 3 * 3 * 3 = 27. The second call must give 9 from the
// same 3, and not continue from 27.
TEST(G2CalculateManagerTest, StoredNOperationIsReappliedFromTheSamePair) {
    G2CalculateManager* calculator = G2CalculateManager::getInstance();
    calculator->storeNValue(GameTileType::PowerN, 3);
    EXPECT_EQ(calculator->reStoreNValue(2), 27);
    EXPECT_EQ(calculator->reStoreNValue(1), 9);
    // Storing again replaces both the kind and the value, so 6 times 5 gives 30 with nothing left
    // of the power before it.
    calculator->storeNValue(GameTileType::MultiplyN, 6);
    EXPECT_EQ(calculator->reStoreNValue(5), 30);
    EXPECT_EQ(calculator->reStoreNValue(0), 0);
}
