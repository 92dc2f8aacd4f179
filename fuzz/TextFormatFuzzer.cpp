// Fuzzes the string-table formats: a table text (any bytes) filled with numbers never reads past its
// arguments, and a pattern with one %d per number shows every number.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte is how many numbers (0 to 3) follow as four bytes each; the rest is the pattern.
    const size_t count = data[0] & 3;
    if (size < 1 + 4 * count) return 0;
    std::vector<int> numbers(count);
    for (size_t i = 0; i < count; ++i) std::memcpy(&numbers[i], data + 1 + 4 * i, sizeof(int));
    const size_t at = 1 + 4 * count;
    const std::string pattern(reinterpret_cast<const char*>(data) + at, size - at);
    const std::string text = TextFormat::fill(pattern, numbers);

    // "<pattern-without-%> %d ..." built from plain bytes must show each number in order.
    std::string plain;
    for (char c : pattern) {
        if (c != '%') plain += c;
    }
    std::string built = plain;
    for (size_t i = 0; i < count; ++i) built += " %d";
    std::string expected = plain;
    for (int n : numbers) expected += " " + std::to_string(n);
    if (TextFormat::fill(built, numbers) != expected) std::abort();
    (void)text;  // any pattern: the fill above must only stay within its arguments
    return 0;
}
