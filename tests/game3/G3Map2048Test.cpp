// The 2048 model: moves and merges in every direction, spawns, the end test and the packed board, with
// the sprites that follow each change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "G3BoardText.h"
#include "G3Stage.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "game3/G3Map2048.h"
#include "game3/G3TileSprite.h"

namespace g3test {
namespace {

// Long enough for every slide and entry animation to end.
constexpr int kSettleFrames = 12;

// Gives the trace messages a readable move name. The fallback after the switch covers a CONTROL
// value outside the four directions, since the switch has no default.
const char* directionName(CONTROL direction) {
    switch (direction) {
        case CONTROL::Up:
            return "up";
        case CONTROL::Down:
            return "down";
        case CONTROL::Left:
            return "left";
        case CONTROL::Right:
            return "right";
    }
    return "?";
}

// Adds to the stage a check that ties the model's cells to the sprites under the board node. It
// reads map->tiles directly, because a wrong sprite pointer would not show in valueAt().
class G3Map2048Test : public G3Stage {
protected:
    // Every tile has exactly one sprite on the board showing its value, empty cells have none, and
    // (once the animations are over) each sprite stands at its cell's centre at full size.
    void expectSpritesFollowCells(bool settled) {
        // Counted here and compared below with the sprites found under the board node. The cell
        // loop sees just the sprites that some cell points at, so a merged-away sprite left on the
        // board shows up as a difference between the two counts.
        int tilesOnBoard = 0;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE("cell [" + std::to_string(row) + "][" + std::to_string(column) + "]");
                const G3Map2048::G3Tile& tile = map->tiles[row][column];
                const unsigned int value = map->valueAt(row, column);
                if (value == 0) {
                    EXPECT_EQ(tile.sprite, nullptr);
                    continue;
                }
                ++tilesOnBoard;
                // A failed ASSERT leaves this function but not the test that called it. It is
                // needed because the lines below dereference the sprite.
                ASSERT_NE(tile.sprite, nullptr);
                EXPECT_EQ(tile.sprite->getNumber(), value);
                EXPECT_EQ(tile.sprite->getParent(), board);
                // Right after a move the sprites are still on their way, so position and scale are
                // compared only when the caller has run enough frames first.
                if (settled) {
                    EXPECT_NEAR(tile.sprite->getPositionX(), cellCentre(row, column).x, 1e-3);
                    EXPECT_NEAR(tile.sprite->getPositionY(), cellCentre(row, column).y, 1e-3);
                    EXPECT_FLOAT_EQ(tile.sprite->getScaleX(), 1.0f);
                }
            }
        }
        int spritesOnBoard = 0;
        // The cast picks out the tile sprites, so a child of another class would not disturb the
        // count.
        for (engine::Node* child : board->getChildren()) {
            spritesOnBoard += dynamic_cast<G3TileSprite*>(child) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(spritesOnBoard, tilesOnBoard);
    }
};

struct MoveCase {
    const char* name;
    const char* before;
    CONTROL direction;
    // The new tile's cell and value are random, so the test looks for it as the one cell that
    // differs from this board.
    const char* after;  // without the spawned tile
    // The sum of the values of the tiles made by merging. For 2 2 4 4 moved left, the new 4 and 8
    // give 12; a slide without a merge gives 0.
    int scoreAdded;
    // False when the move leaves every tile where it was. The board then has to equal the after
    // board exactly.
    bool spawns;
};

// Boards are written row by row from the top, with a dot for an empty cell. The cases pin down the
// merge order: pairs form from the side the tiles move towards, and a merged tile takes no part in
// a second merge. So 4 4 4 gives 8 4 going up but 4 8 (read downwards) going down.
const MoveCase kMoveCases[] = {
    {"2 2 2 2 up -> 4 4", "2 . . .  2 . . .  2 . . .  2 . . .", CONTROL::Up,
     "4 . . .  4 . . .  . . . .  . . . .", 8, true},
    {"2 2 4 up -> 4 4, the new 4 does not merge again", ". 2 . .  . 2 . .  . 4 . .  . . . .", CONTROL::Up,
     ". 4 . .  . 4 . .  . . . .  . . . .", 4, true},
    {"4 4 4 up -> 8 4", ". . 4 .  . . 4 .  . . 4 .  . . . .", CONTROL::Up,
     ". . 8 .  . . 4 .  . . . .  . . . .", 8, true},
    {"2 2 2 2 down -> 4 4 at the bottom", ". . . 2  . . . 2  . . . 2  . . . 2", CONTROL::Down,
     ". . . .  . . . .  . . . 4  . . . 4", 8, true},
    {"4 4 4 down -> 4 8, the merge stays at the bottom", "4 . . .  4 . . .  4 . . .  . . . .", CONTROL::Down,
     ". . . .  . . . .  4 . . .  8 . . .", 8, true},
    {"2 2 4 4 left -> 4 8", "2 2 4 4  . . . .  . . . .  . . . .", CONTROL::Left,
     "4 8 . .  . . . .  . . . .  . . . .", 12, true},
    {"4 2 2 left -> 4 4, a merged tile is not compared again", ". . . .  4 2 2 .  . . . .  . . . .",
     CONTROL::Left, ". . . .  4 4 . .  . . . .  . . . .", 4, true},
    {"8 8 16 16 right -> 16 32", ". . . .  . . . .  8 8 16 16  . . . .", CONTROL::Right,
     ". . . .  . . . .  . . 16 32  . . . .", 48, true},
    {"2 . 2 . right -> 4 across a gap", ". . . .  . . . .  . . . .  2 . 2 .", CONTROL::Right,
     ". . . .  . . . .  . . . .  . . . 4", 4, true},
    {"a tile slides three cells", ". . . 2  . . . .  . . . .  . . . .", CONTROL::Left,
     "2 . . .  . . . .  . . . .  . . . .", 0, true},
    {"every line moves on its own", "2 . . 2  . 4 . .  8 . 8 8  . . . 16", CONTROL::Left,
     "4 . . .  4 . . .  16 8 . .  16 . . .", 20, true},
    {"columns close up before they merge", "2 . 4 .  . . . .  2 . 4 .  . . . 8", CONTROL::Up,
     "4 . 8 8  . . . .  . . . .  . . . .", 12, true},
    {"two 2048s never merge", "2048 2048 . .  . . . .  . . . .  . . . .", CONTROL::Left,
     "2048 2048 . .  . . . .  . . . .  . . . .", 0, false},
    {"two 2048s slide side by side", ". 2048 2048 .  . . . .  . . . .  . . . .", CONTROL::Left,
     "2048 2048 . .  . . . .  . . . .  . . . .", 0, true},
    {"1024s merge into a 2048", "1024 . . .  1024 . . .  . . . .  . . . .", CONTROL::Up,
     "2048 . . .  . . . .  . . . .  . . . .", 2048, true},
    {"nothing can move: no spawn", "2 4 8 16  . . . .  . . . .  . . . .", CONTROL::Up,
     "2 4 8 16  . . . .  . . . .  . . . .", 0, false},
    {"a blocked move the other way still spawns nothing", "2 4 8 16  . . . .  . . . .  . . . .",
     CONTROL::Left, "2 4 8 16  . . . .  . . . .  . . . .", 0, false},
};

class G3MoveTest : public G3Map2048Test, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(G3MoveTest, SlidesMergesScoresAndSpawns) {
    const MoveCase& c = GetParam();
    SCOPED_TRACE(std::string(c.name) + " (" + directionName(c.direction) + ", seed " + std::to_string(kSeed) +
                 ")");
    loadBoard(*map, c.before);
    // Lets the entry animations finish, so that the settled check at the end sees the effects of
    // the move alone.
    frames(kSettleFrames);
    // The score is checked as a difference, so the case does not depend on the score the map has
    // after loading.
    const int scoreBefore = map->getScore();

    // True is expected even in the cases where nothing can move: the return value tells that the
    // board is not over, not that a tile moved.
    EXPECT_TRUE(map->doControl(c.direction));

    EXPECT_EQ(map->getScore() - scoreBefore, c.scoreAdded);
    unsigned int expected[16];
    parseBoard(c.after, expected);
    std::vector<int> differing;
    // k counts the cells row by row, so k = 6 is row 1, column 2. Differing cells are collected
    // rather than failed at once, because one of them may be the spawned tile.
    for (int k = 0; k < 16; ++k) {
        if (map->valueAt(k / 4, k % 4) != expected[k]) {
            differing.push_back(k);
        }
    }
    if (c.spawns) {
        // Exactly one cell may differ. This has to be an ASSERT, since differing[0] is read next
        // and the list may be empty.
        ASSERT_EQ(differing.size(), 1u) << showBoard(*map);
        EXPECT_EQ(expected[differing[0]], 0u) << "the new tile took an occupied cell\n" << showBoard(*map);
        const unsigned int spawned = map->valueAt(differing[0] / 4, differing[0] % 4);
        EXPECT_TRUE(spawned == 2 || spawned == 4) << spawned;
    } else {
        EXPECT_TRUE(differing.empty()) << showBoard(*map);
    }
    // Checked twice: first before any frame has run, when cells, numbers and parents must already
    // agree, then with positions once the slides have ended.
    expectSpritesFollowCells(false);
    frames(kSettleFrames);
    expectSpritesFollowCells(true);
}

INSTANTIATE_TEST_SUITE_P(Moves, G3MoveTest, ::testing::ValuesIn(kMoveCases), testcase::CaseName());

TEST_F(G3Map2048Test, SlidesOfEveryLengthArriveTogetherAfterEightyMilliseconds) {
    // One tile slides three cells, one two, one a single cell.
    loadBoard(*map, ". . . 2  . . 4 .  . 8 . .  . . . .");
    frames(kSettleFrames);
    ASSERT_TRUE(map->doControl(CONTROL::Left));
    // The cells are already updated when doControl() returns, so column 0 holds the moved sprites
    // while they still stand at their starting points. The spawned tile cannot be among these
    // three, as it takes an empty cell.
    G3TileSprite* sprites[3] = {map->tiles[0][0].sprite, map->tiles[1][0].sprite, map->tiles[2][0].sprite};
    const float startX[3] = {sprites[0]->getPositionX(), sprites[1]->getPositionX(),
                             sprites[2]->getPositionX()};
    // One target serves all three rows because the tiles end in the same column and only x is
    // compared.
    const float target = cellCentre(0, 0).x;

    frames(4);  // 0.067 s: every tile is on its way, each the same share of its own distance
    // The part of its way the three-cell tile has covered. Dividing by the full distance makes the
    // three tiles comparable: equal shares mean equal durations, so the longer slide runs faster.
    const float share = (startX[0] - sprites[0]->getPositionX()) / (startX[0] - target);
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 1.0f);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR((startX[i] - sprites[i]->getPositionX()) / (startX[i] - target), share, 1e-4) << i;
    }

    frames(1);  // 0.083 s: all of them have arrived
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(sprites[i]->getPositionX(), target, 1e-3) << i;
        // Standing at the target is not enough; the slide must also have ended and left no action
        // behind.
        EXPECT_EQ(sprites[i]->getNumberOfRunningActions(), 0u) << i;
    }
}

TEST_F(G3Map2048Test, NewBoardHoldsTwoTwosInDifferentCells) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding before the map is built makes each of the 40 boards repeatable from the seed in
        // the trace.
        engine::Random::seed(seed);
        newMap();
        map->initStart2();
        int twos = 0;
        for (int k = 0; k < 16; ++k) {
            const unsigned int value = map->valueAt(k / 4, k % 4);
            EXPECT_TRUE(value == 0 || value == 2) << value;
            twos += value == 2 ? 1 : 0;
        }
        // Two tiles placed in the same cell would leave just one 2, so this count also proves that
        // the cells differ.
        EXPECT_EQ(twos, 2) << showBoard(*map);
        EXPECT_EQ(map->getBlankNum(), 14);
        EXPECT_EQ(map->getScore(), 0);
    }
}

TEST_F(G3Map2048Test, SpawnsAreTwosWithAFourOneTimeInTenOnAnyEmptyCell) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    constexpr int kDraws = 4000;
    int fours = 0;
    std::set<int> cellsUsed;
    for (int i = 0; i < kDraws; ++i) {
        // Each draw starts from an empty map, so all sixteen cells are open to the new tile every
        // time.
        newMap();
        map->genRandom_2_4();
        ASSERT_EQ(map->getBlankNum(), 15);
        for (int k = 0; k < 16; ++k) {
            const G3Map2048::G3Tile& tile = map->tiles[k / 4][k % 4];
            const unsigned int value = map->valueAt(k / 4, k % 4);
            if (value != 0) {
                ASSERT_TRUE(value == 2 || value == 4) << value;
                fours += value == 4 ? 1 : 0;
                cellsUsed.insert(k);
                // newMap() itself takes nothing off the board node, so the sprite is removed here
                // to keep thousands of them from piling up. The cell is not read again before its
                // map is replaced.
                tile.sprite->removeFromLayer();
            }
        }
    }
    // About 400 fours are expected in 4000 draws, and 320 to 480 are accepted. That is roughly
    // four standard deviations (19 each) either way, and the fixed seed keeps the outcome the same
    // from run to run.
    EXPECT_NEAR(static_cast<double>(fours) / kDraws, 0.1, 0.02);
    EXPECT_EQ(cellsUsed.size(), 16u);
}

TEST_F(G3Map2048Test, SpawnFindsTheOnlyEmptyCellAndDoesNothingOnAFullBoard) {
    loadBoard(*map, "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 .");
    // With one free cell left at [3][3], the spawn must land there whatever the random numbers
    // are.
    map->genRandom_2_4();
    EXPECT_NE(map->valueAt(3, 3), 0u);
    EXPECT_EQ(map->getBlankNum(), 0);
    const std::string full = showBoard(*map);
    map->genRandom_2_4();
    EXPECT_EQ(showBoard(*map), full);
    expectSpritesFollowCells(false);
}

struct EndCase {
    const char* name;
    const char* board;
    bool over;
};

// Only neighbours in a row or column count, not repeats elsewhere: in the fifth case 2 stands at
// both [0][0] and [2][2] and the board is still over. Two neighbouring 2048s keep a board going
// even though they never merge.
const EndCase kEndCases[] = {
    {"one empty cell", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 .", false},
    {"full, equal values only diagonally", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 2", true},
    {"full, one pair side by side", "2 4 2 4  4 2 4 2  2 4 2 4  4 2 2 8", false},
    {"full, one pair one above the other", "2 4 2 4  4 2 4 2  2 4 2 8  4 2 4 8", false},
    {"full, every value different", "2 4 8 16  32 64 128 256  512 1024 2 4  8 16 32 64", true},
    {"full, only 2048 pairs", "2048 2048 2 4  4 2 4 2  2 4 2 4  4 2 4 2", false},
};

class G3EndTest : public G3Map2048Test, public ::testing::WithParamInterface<EndCase> {};

TEST_P(G3EndTest, BoardIsOverOnlyWhenFullWithoutEqualNeighbours) {
    loadBoard(*map, GetParam().board);
    EXPECT_EQ(map->isGameOver(), GetParam().over) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Ends, G3EndTest, ::testing::ValuesIn(kEndCases), testcase::CaseName());

TEST_F(G3Map2048Test, AFinishedBoardRefusesEveryMoveAndKeepsEverything) {
    loadBoard(*map, "2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 2");
    frames(kSettleFrames);
    for (CONTROL direction : {CONTROL::Up, CONTROL::Down, CONTROL::Left, CONTROL::Right}) {
        SCOPED_TRACE(directionName(direction));
        // Kept to show that a refused move leaves the same sprite object in place, not a new one
        // with an equal number.
        const G3TileSprite* corner = map->tiles[0][0].sprite;
        EXPECT_FALSE(map->doControl(direction));
        EXPECT_EQ(showBoard(*map), "2 4 2 4\n4 2 4 2\n2 4 2 4\n4 2 4 2\n");
        EXPECT_EQ(map->getScore(), 0);
        EXPECT_EQ(map->tiles[0][0].sprite, corner);
        EXPECT_EQ(corner->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(G3Map2048Test, AFullBoardWhoseOnlyPairsAre2048sAcceptsMovesThatChangeNothing) {
    const char* board = "2048 2048 2 4  4 2 4 2  2 4 2 4  4 2 4 2";
    loadBoard(*map, board);
    const std::string before = showBoard(*map);
    for (CONTROL direction : {CONTROL::Up, CONTROL::Down, CONTROL::Left, CONTROL::Right}) {
        SCOPED_TRACE(directionName(direction));
        // The equal 2048s keep the board from being over, so the move is accepted, yet nothing
        // merges, scores or spawns.
        EXPECT_TRUE(map->doControl(direction));
        EXPECT_EQ(showBoard(*map), before);
        EXPECT_EQ(map->getScore(), 0);
    }
    // No frame has run since the board was loaded, so positions and scale are not compared.
    expectSpritesFollowCells(false);
}

struct PackCase {
    const char* name;
    const char* board;
    // Each cell takes four bits holding the power of two of its value, 0 when empty, and cell
    // [row][column] starts at bit 4 * (4 * row + column). A 4 at [0][1] is 2 << 4 = 0x20 and an 8
    // at [1][0] is 3 << 16 = 0x30000, together 0x30020. Sixteen cells fill the 64 bits exactly.
    uint64_t packed;
};

const PackCase kPackCases[] = {
    {"empty board", ". . . .  . . . .  . . . .  . . . .", 0},
    {"a 2 in the top-left cell", "2 . . .  . . . .  . . . .  . . . .", 1},
    {"a 2048 in the bottom-right cell", ". . . .  . . . .  . . . .  . . . 2048", 0xB000000000000000ull},
    {"a 4 at [0][1] and an 8 at [1][0]", ". 4 . .  8 . . .  . . . .  . . . .", 0x30020ull},
    {"a row of every size up to 2048", "2 4 8 16  32 64 128 256  512 1024 2048 .  . . . .",
     0x0BA987654321ull},
};

class G3PackTest : public G3Map2048Test, public ::testing::WithParamInterface<PackCase> {};

TEST_P(G3PackTest, PacksExponentsFourBitsPerCellInRowMajorOrder) {
    loadBoard(*map, GetParam().board);
    EXPECT_EQ(map->getBoard(), GetParam().packed) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Packing, G3PackTest, ::testing::ValuesIn(kPackCases), testcase::CaseName());

// A wall clock stopped at a known second.
class FixedClock : public engine::Clock {
public:
    // Takes whole seconds but stores milliseconds, from which both readings are derived.
    explicit FixedClock(int64_t seconds) : ms_(seconds * 1000) {}
    int64_t nowMilliseconds() const override { return ms_; }
    int64_t nowMicroseconds() const override { return ms_ * 1000; }

private:
    int64_t ms_;
};

TEST_F(G3Map2048Test, BuildingAMapReseedsTheOtherGamesGeneratorFromTheClock) {
    constexpr int64_t kSeconds = 1750000123;
    // Works out beforehand the first number that a generator seeded with the clock's second must
    // give.
    srand48(kSeconds);
    const long expected = lrand48();
    engine::Clock::install(std::make_unique<FixedClock>(kSeconds));
    // Puts the generator in a different state, so that the expected number can come only from the
    // map's constructor seeding it again. The clock has to be installed before that constructor
    // runs.
    srand48(7);
    G3Map2048 reseeding;
    EXPECT_EQ(lrand48(), expected);
}

}  // namespace
}  // namespace g3test
