// Script lines scaled to a bench size, and percentiles.
#include "bench/BenchScript.h"

#include <algorithm>
#include <sstream>

namespace bench {

std::string scaledScriptLine(const std::string& line, float factor) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    const bool touch = command == "tap" || command == "down" || command == "move" || command == "up";
    if (!touch && command != "swipe") return line;
    std::ostringstream out;
    out << command;
    float value = 0;
    // A swipe has four numbers, the others two; the cast drops fractions, so at factor 1.5 "tap
    // 101 33" becomes "tap 151 49".
    for (int i = 0; i < (touch ? 2 : 4) && (in >> value); ++i) out << ' ' << static_cast<int>(value * factor);
    std::string rest;
    // The remainder still has its leading space, so later arguments follow unscaled.
    std::getline(in, rest);
    out << rest;
    return out.str();
}

double percentile(std::vector<double> values, double part) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // No interpolation: 0.5 of four values picks index 2; part 1 would land one past the end,
    // hence the cap.
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(part * static_cast<double>(values.size())));
    return values[at];
}

}  // namespace bench
