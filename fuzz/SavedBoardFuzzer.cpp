// Fuzzes the saved-board parser: any text gives exactly the board's cells, each a colour or empty, and a
// board written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "glimmo/StarBoardRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<StarType> cells =
        StarBoardRules::parseSavedString(std::string(reinterpret_cast<const char*>(data), size));
    if (cells.size() != static_cast<size_t>(StarBoardRules::kCells)) std::abort();
    for (StarType cell : cells) {
        const int colour = static_cast<int>(cell);
        if (colour < 0 || colour > 5) std::abort();
    }
    const std::string saved = StarBoardRules(cells).toSavedString();
    if (StarBoardRules::parseSavedString(saved) != cells) std::abort();
    return 0;
}
