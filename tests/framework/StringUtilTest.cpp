// Splitting at a separator: every field, empty ones included, the same in the number-path game's copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/G2StringUtil.h"
#include "framework/StringUtil.h"

namespace {

// Runs one table of texts and separators through both split functions, so the two copies cannot
// drift apart unnoticed.
struct Case {
    const char* what;
    std::string text;
    std::string separator;
    std::vector<std::string> fields;
};

// A text with n separators gives n + 1 fields. In "a--b----c" the four dashes are two separators
// with an empty field between them. An empty separator has no position to split at, so the text
// comes back as one field.
const Case cases[] = {
    {"an empty field between two separators", "1,2,,3", ",", {"1", "2", "", "3"}},
    {"a trailing separator gives a final empty field", "1,2,", ",", {"1", "2", ""}},
    {"an empty text is one empty field", "", ",", {""}},
    {"a text without the separator is itself", "abc", ",", {"abc"}},
    {"a leading separator gives a first empty field", ",a", ",", {"", "a"}},
    {"a separator of several characters", "a--b----c", "--", {"a", "b", "", "c"}},
    {"a separator longer than the text", "ab", "abc", {"ab"}},
    {"an empty separator keeps the text whole", "1,2", "", {"1,2"}},
    {"saved star codes", "1|2|3|0", "|", {"1", "2", "3", "0"}},
};

TEST(StringUtilTest, SplitsEveryCase) {
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::split(c.text, c.separator), c.fields) << c.what;
        EXPECT_EQ(G2StringUtil::split(c.text, c.separator), c.fields) << c.what << " (number-path copy)";
    }
}

}  // namespace
