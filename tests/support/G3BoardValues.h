// 2048 boards as text for the tests: sixteen cells separated by white space, top row first, "." for an
// empty cell.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

namespace g3test {

// The values of a text, row-major; throws on a text of more or fewer than sixteen cells.
inline void parseBoard(const std::string& text, unsigned int (&values)[16]) {
    std::istringstream in(text);
    std::string token;
    int k = 0;
    while (in >> token) {
        if (k == 16) {
            throw std::invalid_argument("more than sixteen cells in: " + text);
        }
        values[k++] = token == "." ? 0u : static_cast<unsigned int>(std::stoul(token));
    }
    if (k != 16) {
        throw std::invalid_argument("fewer than sixteen cells in: " + text);
    }
}

}  // namespace g3test
