// Reading the number of a host answer: white space, signs, trailing text, no digits, and numbers far
// beyond the int range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/HostAnswerNumber.h"

namespace {

// Each row pairs an answer text with the int that parse must return, and one loop checks them all,
// naming the row and its text when one fails.
struct Case {
    const char* what;
    std::string text;
    int value;
};

// Out of range means clamped, not wrapped: 2147483648 is one above INT_MAX and gives INT_MAX.
// Length alone does not clamp, as the long run of zeros before 42 shows. Just one sign is taken,
// so "+-3" has no digit where one is needed and gives 0.
const Case cases[] = {
    {"plain", "37", 37},
    {"zero", "0", 0},
    {"leading white space", " \t\n\v\f\r42", 42},
    {"plus sign", "+20", 20},
    {"minus sign", "-15", -15},
    {"stops at the first non-digit", "12abc", 12},
    {"stops at inner white space", "12 34", 12},
    {"decimal point", "3.9", 3},
    {"empty", "", 0},
    {"only white space", "   ", 0},
    {"no leading digits", "abc", 0},
    {"a sign alone", "-", 0},
    {"two signs", "+-3", 0},
    {"white space after the sign", "- 3", 0},
    {"largest int", "2147483647", INT_MAX},
    {"smallest int", "-2147483648", INT_MIN},
    {"one past the largest", "2147483648", INT_MAX},
    {"one past the smallest", "-2147483649", INT_MIN},
    {"huge", "99999999999999999999999999999999999999", INT_MAX},
    {"huge negative", "-99999999999999999999999999999999999999", INT_MIN},
    {"leading zeros", "000000000000000000000000000000000042", 42},
};

TEST(HostAnswerNumberTest, ReadsEveryCase) {
    for (const Case& c : cases) {
        EXPECT_EQ(HostAnswerNumber::parse(c.text), c.value) << c.what << ": \"" << c.text << "\"";
    }
}

}  // namespace
