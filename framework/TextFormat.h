// Fills the games' texts from the string tables with numbers. A table text is a printf-style
// pattern; it is filled only when it has exactly one %d per number, so a wrong table is never read
// past its arguments.
#pragma once

#include <string>
#include <vector>

class TextFormat {
public:
    // Each %d takes the next number and %% is a percent sign. A pattern whose conversions are not exactly
    // one %d per number gives the pattern's text with every conversion left out.
    static std::string fill(const std::string& pattern, const std::vector<int>& numbers);
};
