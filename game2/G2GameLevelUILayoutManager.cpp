// The eleven levels of the number-path game and the mapping of layout codes to tile kinds.
#include "game2/G2GameLevelUILayoutManager.h"

#include "framework/G2StringUtil.h"

namespace {

// Answers every question about a level from one row of a compiled-in table: entryFor picks the
// row, the single-field queries read it, and getGameLevelUILayoutModel gathers them into a new
// model for play. The layout text is split at commas and each piece is looked up in kCodes, so the
// tiles keep the order of the text. Nothing is cached: each call parses again and returns its own
// copy. Rows and columns are stored apart from the layout, so an edited layout must still hold
// rows * columns codes.
struct LevelEntry {
    int rows;
    int columns;
    int startValue;
    int endValue;
    int maxSteps;
    const char* layout;
};

// Levels 1 to 11; the target of level n is 2 to the power n.
constexpr LevelEntry kLevels[] = {
    {4, 4, 2, 2, 16, "4,6,6,7,7,1,1,3,1,7,7,6,6,3,7,8"},
    {4, 4, 2, 4, 16, "4,3,6,3,1,7,6,1,1,7,7,3,3,6,8,6"},
    {5, 5, 2, 8, 20, "1,7,9,9,4,1,9,7,7,9,7,6,3,7,1,1,3,3,3,1,9,7,8,6,6"},
    {5, 5, 4, 16, 20, "3,9,4,9,1,6,6,1,7,3,9,6,9,7,6,3,3,3,3,7,9,6,8,6,1"},
    {5, 5, 4, 32, 20, "6,3,9,7,6,7,3,1,1,3,9,3,4,1,7,6,7,8,1,9,3,7,1,1,1"},
    {5, 5, 4, 64, 20, "4,9,6,1,6,9,1,6,6,3,6,3,7,7,1,9,3,1,7,1,1,6,3,9,8"},
    {6, 6, 8, 128, 30, "1,9,3,6,9,7,9,4,9,7,6,6,1,3,1,1,9,9,7,7,1,8,7,3,7,9,1,6,7,6,3,6,3,3,3,9"},
    {6, 6, 8, 256, 30, "1,6,6,5,9,1,5,1,8,4,3,6,9,1,3,5,9,6,3,1,1,1,3,1,1,6,7,7,3,9,1,3,1,6,5,3"},
    {6, 6, 16, 512, 30, "6,9,7,3,5,3,9,6,5,10,9,3,6,3,4,8,10,3,3,9,3,3,3,5,7,7,6,6,3,7,5,10,3,7,7,6"},
    {7, 7, 32, 1024, 40,
     "1,3,3,3,3,9,7,9,6,3,5,6,3,3,3,3,4,3,10,7,5,9,3,3,10,1,5,3,3,1,9,1,8,6,10,6,7,5,10,10,7,7,7,3,7,6,10,3,"
     "7"},
    {7, 7, 64, 2048, 40,
     "9,6,7,3,1,5,9,3,6,5,10,7,3,6,1,1,3,3,3,6,7,9,3,4,5,8,7,7,6,3,5,3,7,5,7,6,5,10,3,6,3,1,6,3,5,10,1,9,3"},
};

// What every query answers for a level the catalogue does not have.
constexpr LevelEntry kOutsideCatalogue = {4, 4, 2, 2, 15, ""};

// Levels count from 1 and the array from 0, so level 3 reads kLevels[2], the 5 x 5 grid with
// target 8. The range check stands in for the array's bounds, so kLastLevel must change together
// with the number of rows in kLevels.
const LevelEntry& entryFor(int level) {
    if (level < G2GameLevelUILayoutManager::kFirstLevel || level > G2GameLevelUILayoutManager::kLastLevel) {
        return kOutsideCatalogue;
    }
    return kLevels[level - G2GameLevelUILayoutManager::kFirstLevel];
}

struct CodeEntry {
    const char* code;
    GameTileType kind;
};

constexpr CodeEntry kCodes[] = {
    {"1", GameTileType::MultiplyTwo}, {"2", GameTileType::MultiplyN},  {"3", GameTileType::DivideTwo},
    {"4", GameTileType::Start},       {"5", GameTileType::SquareRoot}, {"6", GameTileType::AddTwo},
    {"7", GameTileType::SubtractTwo}, {"8", GameTileType::End},        {"9", GameTileType::Square},
    {"10", GameTileType::PowerN},
};

}  // namespace

// The instance is made on the first call and not deleted here, so callers may keep the pointer.
G2GameLevelUILayoutManager* G2GameLevelUILayoutManager::getInstance() {
    static G2GameLevelUILayoutManager* instance = new G2GameLevelUILayoutManager();
    return instance;
}

std::string G2GameLevelUILayoutManager::getLevelUIString(int level) { return entryFor(level).layout; }

int G2GameLevelUILayoutManager::getLevelUILayoutRowCount(int level) { return entryFor(level).rows; }

int G2GameLevelUILayoutManager::getLevelUILayoutColumnCount(int level) { return entryFor(level).columns; }

int G2GameLevelUILayoutManager::getLevelUILayoutStartValue(int level) { return entryFor(level).startValue; }

int G2GameLevelUILayoutManager::getLevelUILayoutEndValue(int level) { return entryFor(level).endValue; }

int G2GameLevelUILayoutManager::getLevelUILayoutMaxStepCount(int level) { return entryFor(level).maxSteps; }

std::vector<GameTileType> G2GameLevelUILayoutManager::getLevelUILayoutVector(int level) {
    std::vector<GameTileType> tiles;
    for (const std::string& code : G2StringUtil::split(getLevelUIString(level), ",")) {
        tiles.push_back(getGameTileType(code));
    }
    return tiles;
}

// Whole strings are compared, so "10" is not mistaken for "1", and a code with a space beside it
// matches nothing and falls through to the default.
GameTileType G2GameLevelUILayoutManager::getGameTileType(std::string code) {
    for (const CodeEntry& entry : kCodes) {
        if (code == entry.code) return entry.kind;
    }
    return GameTileType::SubtractTwo;
}

G2GameLevelUILayoutModel G2GameLevelUILayoutManager::getGameLevelUILayoutModel(int level) {
    G2GameLevelUILayoutModel model;
    model.tiles = getLevelUILayoutVector(level);
    model.rowCount = getLevelUILayoutRowCount(level);
    model.columnCount = getLevelUILayoutColumnCount(level);
    model.startValue = getLevelUILayoutStartValue(level);
    model.endValue = getLevelUILayoutEndValue(level);
    // The two live numbers start from the fixed ones: level 3 begins with a carried value of 2 and
    // 20 steps left.
    model.currentValue = model.startValue;
    model.maxStepCount = getLevelUILayoutMaxStepCount(level);
    model.currentStepCount = model.maxStepCount;
    return model;
}
