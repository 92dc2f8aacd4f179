// Fuzzes the saved-board parser: any text gives exactly the board's cells, each a colour or empty, and a
// board written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "glimmo/StarBoardRules.h"
#include "glimmo/StarModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<StarType> cells =
        StarBoardRules::parseSavedString(std::string(reinterpret_cast<const char*>(data), size));
    if (cells.size() != static_cast<size_t>(StarBoardRules::kCells)) std::abort();
    std::vector<StarModel*> stars;
    for (int i = 0; i < StarBoardRules::kCells; ++i) {
        const int colour = static_cast<int>(cells[static_cast<size_t>(i)]);
        if (colour < 0 || colour > 5) std::abort();
        if (colour == 0) continue;
        StarModel* star = new StarModel();
        star->setStartType(cells[static_cast<size_t>(i)]);
        star->setStarPositionX(i / StarBoardRules::kColumns);
        star->setStarPositionY(i % StarBoardRules::kColumns);
        stars.push_back(star);
    }
    const std::string saved = StarBoardRules::toSavedString(stars);
    if (StarBoardRules::parseSavedString(saved) != cells) std::abort();
    for (StarModel* star : stars) star->release();
    return 0;
}
