// Reads numbers written in decimal, the whole text or nothing: the store's integers, script arguments and
// command-line values.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class DecimalText {
public:
    // Leading white space and one sign are allowed; anything after the digits, an empty text and a value
    // outside the type's range are not a number, and `out` is then left alone.
    static bool readInteger(const std::string& text, int64_t& out);
    static bool readInt(const std::string& text, int& out);
    // The same for a decimal fraction or exponent form ("0.5", "-2", "1e3"); infinities, NaN and values
    // too small or too large for a float are not a number.
    static bool readFloat(const std::string& text, float& out);
};

}  // namespace engine
