// The star board's rules on plain models.
#include "glimmo/StarBoardRules.h"

#include <algorithm>
#include <array>

#include "framework/StringUtil.h"
#include "glimmo/GlimmoData.h"

namespace {

const char* const kFieldSeparator = ";";

struct Offset {
    int rows;
    int columns;
};

// The neighbour order of the group search and of the end-of-play test: left, up, right, down.
const Offset kNeighbours[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

bool onBoard(int row, int column) {
    return row >= 0 && row < StarBoardRules::kRows && column >= 0 && column < StarBoardRules::kColumns;
}

}  // namespace

StarModel* StarBoardRules::starAt(const std::vector<StarModel*>& stars, int row, int column) {
    if (!onBoard(row, column)) return nullptr;
    for (StarModel* star : stars) {
        if (star->getStarPositionX() == row && star->getStarPositionY() == column) return star;
    }
    return nullptr;
}

void StarBoardRules::searchGroup(const std::vector<StarModel*>& stars, std::vector<StarModel*>& queue,
                                 StarType colour, std::vector<StarModel*>& group) {
    while (!queue.empty()) {
        std::vector<StarModel*> pass(queue.rbegin(), queue.rend());
        queue.clear();
        for (StarModel* taken : pass) {
            for (const Offset& offset : kNeighbours) {
                StarModel* neighbour = starAt(stars, taken->getStarPositionX() + offset.rows,
                                              taken->getStarPositionY() + offset.columns);
                if (neighbour == nullptr || neighbour->getStarType() != colour) continue;
                if (std::find(group.begin(), group.end(), neighbour) != group.end()) continue;
                group.push_back(neighbour);
                queue.push_back(neighbour);
            }
        }
    }
}

void StarBoardRules::closeUp(const std::vector<StarModel*>& stars) {
    // Read every cell before renumbering, so a moved star is never met again at its new cell.
    std::array<std::array<StarModel*, kRows>, kColumns> cells{};
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) cells[column][row] = starAt(stars, row, column);
    }
    int target = -1;
    bool previousColumnHeldStars = true;
    for (int column = 0; column < kColumns; ++column) {
        if (previousColumnHeldStars) ++target;
        previousColumnHeldStars = false;
        int packedRow = -1;
        for (StarModel* star : cells[column]) {
            if (star == nullptr) continue;
            star->setStarPositionX(++packedRow);
            star->setStarPositionY(target);
            previousColumnHeldStars = true;
        }
    }
}

bool StarBoardRules::isGameOver(const std::vector<StarModel*>& stars) {
    for (StarModel* star : stars) {
        for (const Offset& offset : kNeighbours) {
            StarModel* neighbour = starAt(stars, star->getStarPositionX() + offset.rows,
                                          star->getStarPositionY() + offset.columns);
            if (neighbour != nullptr && neighbour->getStarType() == star->getStarType()) return false;
        }
    }
    return true;
}

StarModel* StarBoardRules::nextBonusStar(const std::vector<StarModel*>& stars) {
    for (int row = kRows - 1; row >= 0; --row) {
        for (int column = 0; column < kColumns; ++column) {
            if (StarModel* star = starAt(stars, row, column)) return star;
        }
    }
    return nullptr;
}

std::string StarBoardRules::toSavedString(const std::vector<StarModel*>& stars) {
    GlimmoData* data = GlimmoData::getInstance();
    std::string text;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!text.empty()) text += kFieldSeparator;
            StarModel* star = starAt(stars, row, column);
            text += data->getStarType(star != nullptr ? star->getStarType() : StarType::None);
        }
    }
    return text;
}

std::vector<StarType> StarBoardRules::parseSavedString(const std::string& text) {
    std::vector<std::string> fields = StringUtil::split(text, kFieldSeparator);
    std::vector<StarType> cells(kCells, StarType::None);
    size_t count = std::min(fields.size(), cells.size());
    for (size_t i = 0; i < count; ++i) cells[i] = GlimmoData::getInstance()->getStarType(fields[i]);
    return cells;
}

bool StarBoardRules::isSavedString(const std::string& text) {
    std::vector<std::string> fields = StringUtil::split(text, kFieldSeparator);
    if (fields.size() != static_cast<size_t>(kCells)) return false;
    for (const std::string& field : fields) {
        if (field != "0" && GlimmoData::getInstance()->getStarType(field) == StarType::None) return false;
    }
    return true;
}
