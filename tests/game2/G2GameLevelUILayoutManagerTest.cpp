// The level catalogue: layout codes, the eleven levels' grids and the answers for levels it lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2GameLevelUIResourcesManager.h"

namespace {

// Checks the level catalogue against tables of expected results. Layout codes are first mapped to
// tile kinds one by one; then whole levels are fetched as models and compared with their tabled
// size, values and start and end cells. Further tests look at which kinds occur from which level
// on, what a level number outside 1 to 11 yields, and which picture belongs to a kind. The
// catalogue and the picture manager are shared instances, and the tests only query them.
struct CodeCase {
    const char* code;
    GameTileType kind;
};

// A code has to match as a whole string: "1" is MultiplyTwo, but "01", " 1" and "1 " fall through
// to SubtractTwo, as do the empty string and numbers outside 1 to 10. "10" guards against a parser
// that looks at the first character only, which would read it as "1".
const CodeCase kCodeCases[] = {
    {"1", GameTileType::MultiplyTwo},  {"2", GameTileType::MultiplyN},    {"3", GameTileType::DivideTwo},
    {"4", GameTileType::Start},        {"5", GameTileType::SquareRoot},   {"6", GameTileType::AddTwo},
    {"7", GameTileType::SubtractTwo},  {"8", GameTileType::End},          {"9", GameTileType::Square},
    {"10", GameTileType::PowerN},      {"11", GameTileType::SubtractTwo}, {" 1", GameTileType::SubtractTwo},
    {"1 ", GameTileType::SubtractTwo}, {"", GameTileType::SubtractTwo},   {"0", GameTileType::SubtractTwo},
    {"01", GameTileType::SubtractTwo},
};

// One size serves for both rows and columns, since the catalogue's levels are square. Cell
// positions count from zero, so the far corner of a size 4 level is row 3, column 3.
struct LevelCase {
    int level;
    int size;
    int startValue;
    int maxSteps;
    int startRow, startColumn;
    int endRow, endColumn;
};

const LevelCase kLevelCases[] = {
    {1, 4, 2, 16, 0, 0, 3, 3},   {2, 4, 2, 16, 0, 0, 3, 2},   {3, 5, 2, 20, 0, 4, 4, 2},
    {4, 5, 4, 20, 0, 2, 4, 2},   {5, 5, 4, 20, 2, 2, 3, 2},   {6, 5, 4, 20, 0, 0, 4, 4},
    {7, 6, 8, 30, 1, 1, 3, 3},   {8, 6, 8, 30, 1, 3, 1, 2},   {9, 6, 16, 30, 2, 2, 2, 3},
    {10, 7, 32, 40, 2, 2, 4, 4}, {11, 7, 64, 40, 3, 2, 3, 4},
};

}  // namespace

TEST(G2GameLevelUILayoutManagerTest, CodesMapWholeStringsAndEverythingElseIsSubtractTwo) {
    G2GameLevelUILayoutManager* catalogue = G2GameLevelUILayoutManager::getInstance();
    for (const CodeCase& c : kCodeCases) {
        EXPECT_EQ(catalogue->getGameTileType(c.code), c.kind) << "code \"" << c.code << "\"";
    }
}

TEST(G2GameLevelUILayoutManagerTest, EachLevelIsASquareGridWithOneStartAndOneEndWhereTabled) {
    G2GameLevelUILayoutManager* catalogue = G2GameLevelUILayoutManager::getInstance();
    for (const LevelCase& c : kLevelCases) {
        const G2GameLevelUILayoutModel model = catalogue->getGameLevelUILayoutModel(c.level);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(model.rowCount, c.size);
        EXPECT_EQ(model.columnCount, c.size);
        // A fatal check, because the cell checks below mean little unless the tiles fill the grid;
        // level 1 needs 4 * 4 = 16 of them.
        ASSERT_EQ(model.tiles.size(), static_cast<size_t>(c.size * c.size));
        EXPECT_TRUE(model.isComplete());
        EXPECT_EQ(model.startValue, c.startValue);
        EXPECT_EQ(model.currentValue, c.startValue);
        // The target doubles with the level: level 1 asks for 2, level 5 for 32 and level 11 for
        // 2048.
        EXPECT_EQ(model.endValue, 1 << c.level);
        EXPECT_EQ(model.maxStepCount, c.maxSteps);
        EXPECT_EQ(model.currentStepCount, c.maxSteps);
        EXPECT_EQ(std::count(model.tiles.begin(), model.tiles.end(), GameTileType::Start), 1);
        EXPECT_EQ(std::count(model.tiles.begin(), model.tiles.end(), GameTileType::End), 1);
        EXPECT_EQ(model.tileAt(c.startRow, c.startColumn), GameTileType::Start);
        EXPECT_EQ(model.tileAt(c.endRow, c.endColumn), GameTileType::End);
        // With no MultiplyN in the eleven levels, PowerN is the one kind there for which a walk
        // has to supply an n.
        EXPECT_EQ(std::count(model.tiles.begin(), model.tiles.end(), GameTileType::MultiplyN), 0);
    }
}

TEST(G2GameLevelUILayoutManagerTest, PowerTilesFromLevel9AndRootTilesFromLevel8) {
    G2GameLevelUILayoutManager* catalogue = G2GameLevelUILayoutManager::getInstance();
    for (int level = 1; level <= 11; ++level) {
        const std::vector<GameTileType> tiles = catalogue->getLevelUILayoutVector(level);
        const bool hasPower = std::count(tiles.begin(), tiles.end(), GameTileType::PowerN) > 0;
        const bool hasRoot = std::count(tiles.begin(), tiles.end(), GameTileType::SquareRoot) > 0;
        // Comparing two booleans checks both directions: the kind must occur from its first level
        // on and must be absent below it. Level 8 therefore has a root tile but no power tile.
        EXPECT_EQ(hasPower, level >= 9) << "level " << level;
        EXPECT_EQ(hasRoot, level >= 8) << "level " << level;
    }
}

TEST(G2GameLevelUILayoutManagerTest, LevelsOutsideTheCatalogueGetTheDefaultsAndOneParsedTile) {
    G2GameLevelUILayoutManager* catalogue = G2GameLevelUILayoutManager::getInstance();
    for (int level : {0, 12, -1, 1000}) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(catalogue->getLevelUIString(level), "");
        const G2GameLevelUILayoutModel model = catalogue->getGameLevelUILayoutModel(level);
        EXPECT_EQ(model.rowCount, 4);
        EXPECT_EQ(model.columnCount, 4);
        EXPECT_EQ(model.startValue, 2);
        EXPECT_EQ(model.endValue, 2);
        EXPECT_EQ(model.maxStepCount, 15);
        EXPECT_EQ(model.currentStepCount, 15);
        // The empty layout string still parses to one code, "", which maps to SubtractTwo. One
        // tile cannot fill the 4 by 4 default grid, so the model is incomplete and the cell at row
        // 3, column 3 has no tile behind it and reads as None.
        ASSERT_EQ(model.tiles.size(), 1u);
        EXPECT_EQ(model.tiles[0], GameTileType::SubtractTwo);
        EXPECT_FALSE(model.isComplete());
        EXPECT_EQ(model.tileAt(3, 3), GameTileType::None);
    }
}

TEST(G2GameLevelUILayoutManagerTest, EveryKindHasItsPictureAndNoneOrUnknownHaveNone) {
    G2GameLevelUIResourcesManager* pictures = G2GameLevelUIResourcesManager::getInstance();
    // The last two rows cast plain integers to the enum to show that an unknown kind gives an
    // empty path, just as None does.
    const struct {
        GameTileType kind;
        const char* picture;
    } cases[] = {
        {GameTileType::None, ""},
        {GameTileType::MultiplyTwo, "game2/game/cheng2.png"},
        {GameTileType::MultiplyN, "game2/game/chengn.png"},
        {GameTileType::DivideTwo, "game2/game/chu2.png"},
        {GameTileType::SquareRoot, "game2/game/gx.png"},
        {GameTileType::AddTwo, "game2/game/jia2.png"},
        {GameTileType::SubtractTwo, "game2/game/jian2.png"},
        {GameTileType::PowerN, "game2/game/xden.png"},
        {GameTileType::Square, "game2/game/xde2.png"},
        {GameTileType::Start, "game2/game/start.png"},
        {GameTileType::End, "game2/game/end.png"},
        {static_cast<GameTileType>(11), ""},
        {static_cast<GameTileType>(-1), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictures->getLevelUITileResources(c.kind), c.picture) << static_cast<int>(c.kind);
    }
}
