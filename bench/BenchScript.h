// What the benchmarks share: screen-script lines scaled to the bench's size, and percentiles of timings.
#pragma once

#include <string>
#include <vector>

namespace bench {

// A script line with its touch coordinates (tap, down, move, up, swipe) multiplied by factor.
std::string scaledScriptLine(const std::string& line, float factor);

// The value at part (0..1) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double part);

}  // namespace bench
