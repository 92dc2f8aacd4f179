// Filling table texts with numbers: exact %d patterns are filled, anything else falls back safely.
#include <gtest/gtest.h>

#include "framework/TextFormat.h"

namespace {

// Fills patterns with lists of numbers and compares the resulting text, for matching and for
// mismatched input.
struct Case {
    const char* name;
    std::string pattern;
    std::vector<int> numbers;
    std::string expected;
};

TEST(TextFormat, FillsExactPatternsAndDropsConversionsOtherwise) {
    // Numbers go in only when the plain %d conversions match them in count. "%d of %d" with one
    // number is not half filled: both conversions are dropped and " of " remains. "%%" uses up no
    // number and prints one percent sign.
    const Case cases[] = {
        {"two numbers in order", "%d stars, %d points", {3, 45}, "3 stars, 45 points"},
        {"one number", "Level %d", {12}, "Level 12"},
        {"a negative number", "%d", {-5}, "-5"},
        {"a percent sign", "%d%% done", {50}, "50% done"},
        {"no conversion for one number", "Bonus", {2000}, "Bonus"},
        {"too few numbers", "%d of %d", {1}, " of "},
        {"too many numbers", "%d", {1, 2}, ""},
        {"a string conversion", "Level %s", {3}, "Level "},
        {"a width is not plain %d", "Bonus %5d!", {20}, "Bonus !"},
        {"a long conversion", "%ld stars", {4}, " stars"},
        {"a lone percent at the end", "Score %", {7}, "Score "},
        {"an empty pattern with no numbers", "", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::fill(c.pattern, c.numbers), c.expected) << c.name;
}

}  // namespace
