// Fills table texts with numbers without trusting their conversions.
#include "framework/TextFormat.h"

#include <cstring>

namespace {

// The characters that may sit between % and its conversion letter.
const char* const kFlagsAndWidth = "-+ #0123456789.*hlLqjzt";

}  // namespace

std::string TextFormat::fill(const std::string& pattern, const std::vector<int>& numbers) {
    std::string filled;
    std::string bare;
    size_t used = 0;
    bool exact = true;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            filled += pattern[i];
            bare += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            filled += '%';
            bare += '%';
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < pattern.size() && std::strchr(kFlagsAndWidth, pattern[end]) != nullptr) ++end;
        // end is at the conversion letter, if any.
        bool plainD = end == i + 1 && end < pattern.size() && pattern[end] == 'd';
        if (plainD && used < numbers.size()) {
            filled += std::to_string(numbers[used]);
        } else {
            exact = false;
        }
        ++used;
        i = end < pattern.size() ? end : pattern.size() - 1;
    }
    return exact && used == numbers.size() ? filled : bare;
}
