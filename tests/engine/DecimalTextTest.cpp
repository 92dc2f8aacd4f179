// Decimal numbers read as a whole text: what passes, what is refused, and that a refusal keeps the old value.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "CaseName.h"
#include "engine/core/DecimalText.h"

namespace {

// The value is looked at when isInteger is true and is a mere filler otherwise. A text that fits
// int fits 64 bits as well, so isInt implies isInteger.
struct IntegerCase {
    const char* name;
    std::string text;
    bool isInteger;  // fits 64 bits
    int64_t value;
    bool isInt;  // fits int as well
};

class DecimalIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalIntegers, ReadTheWholeTextOrNothing) {
    const IntegerCase& c = GetParam();
    // No case has -7 as its value, so finding it afterwards proves that a refused text left the
    // output alone. The same holds for the narrower read below.
    int64_t wide = -7;
    ASSERT_EQ(engine::DecimalText::readInteger(c.text, wide), c.isInteger) << c.name;
    EXPECT_EQ(wide, c.isInteger ? c.value : -7) << c.name;
    int narrow = -7;
    ASSERT_EQ(engine::DecimalText::readInt(c.text, narrow), c.isInt) << c.name;
    EXPECT_EQ(narrow, c.isInt ? static_cast<int>(c.value) : -7) << c.name;
}

// The limits come in pairs, the last value that fits and the first that does not, for both widths.
// Spaces pass in front but not behind. Texts with a NUL are built with an explicit length, since a
// plain literal would end at the NUL; "12\0" and "3" are separate literals because \03 would be
// read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalIntegers,
    testing::Values(
        IntegerCase{"plain", "42", true, 42, true}, IntegerCase{"negative", "-15", true, -15, true},
        IntegerCase{"plus sign", "+8", true, 8, true}, IntegerCase{"leading space", "  3", true, 3, true},
        IntegerCase{"largest int", "2147483647", true, INT_MAX, true},
        IntegerCase{"smallest int", "-2147483648", true, INT_MIN, true},
        IntegerCase{"past int", "2147483648", true, 2147483648LL, false},
        IntegerCase{"below int", "-2147483649", true, -2147483649LL, false},
        IntegerCase{"smallest 64 bits", "-9223372036854775808", true, INT64_MIN, false},
        IntegerCase{"below 64 bits", "-9223372036854775809", false, 0, false},
        IntegerCase{"largest 64 bits", "9223372036854775807", true, INT64_MAX, false},
        IntegerCase{"past 64 bits", "9223372036854775808", false, 0, false},
        IntegerCase{"empty", "", false, 0, false}, IntegerCase{"spaces only", "  ", false, 0, false},
        IntegerCase{"trailing space", "3 ", false, 0, false},
        IntegerCase{"trailing letters", "12ab", false, 0, false},
        IntegerCase{"a fraction", "1.5", false, 0, false}, IntegerCase{"a sign alone", "-", false, 0, false},
        IntegerCase{"a NUL first", std::string("\0", 1), false, 0, false},
        IntegerCase{"a NUL inside",
                    std::string("12\0"
                                "3",
                                4),
                    false, 0, false},
        IntegerCase{"a NUL last", std::string("12\0", 3), false, 0, false}),
    testcase::CaseName());

struct FloatCase {
    const char* name;
    std::string text;
    bool isNumber;
    float value;
};

class DecimalFloats : public testing::TestWithParam<FloatCase> {};

TEST_P(DecimalFloats, ReadTheWholeTextOrNothing) {
    const FloatCase& c = GetParam();
    // The marker is a whole number that a float holds exactly and that no case uses, so the exact
    // comparison below can tell an untouched output from a written one.
    float value = -7.0f;
    ASSERT_EQ(engine::DecimalText::readFloat(c.text, value), c.isNumber) << c.name;
    EXPECT_EQ(value, c.isNumber ? c.value : -7.0f) << c.name;
}

// A number outside the range of float is refused rather than turned into infinity or zero: 1e39
// lies above the largest float, about 3.4e38, and 1e-50 below the smallest one above zero, about
// 1.4e-45. The words for infinity and NaN are refused too, though the C library's strtof would
// accept them.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalFloats,
    testing::Values(FloatCase{"a fraction", "0.25", true, 0.25f},
                    FloatCase{"negative whole", "-2", true, -2.0f},
                    FloatCase{"exponent form", "1e3", true, 1000.0f},
                    FloatCase{"no leading digit", ".5", true, 0.5f}, FloatCase{"empty", "", false, 0},
                    FloatCase{"a dot alone", ".", false, 0}, FloatCase{"trailing letters", "0.5s", false, 0},
                    FloatCase{"infinity", "inf", false, 0}, FloatCase{"NaN", "nan", false, 0},
                    FloatCase{"too large for a float", "1e39", false, 0},
                    FloatCase{"too small for a float", "1e-50", false, 0},
                    FloatCase{"too large the other way", "-1e39", false, 0},
                    FloatCase{"the largest float", "3.40282e38", true, 3.40282e38f},
                    FloatCase{"a NUL inside",
                              std::string("0.5\0"
                                          "1",
                                          5),
                              false, 0}),
    testcase::CaseName());

}  // namespace
