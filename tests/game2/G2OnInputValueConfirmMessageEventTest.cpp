// Reading the typed n out of the keypad's entry text.
#include <gtest/gtest.h>

#include <climits>

#include "game2/G2OnInputValueConfirmMessageEvent.h"

// Expects the run of digits at the very start of the text as the value: "7x" gives 7 and "012"
// gives 12, while a leading space, minus sign or letter gives 0 and a number too large for int
// gives INT_MAX.
TEST(G2OnInputValueConfirmMessageEventTest, LeadingDigitsAreTheValue) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"5", 5},
        {"50", 50},
        {"99", 99},
        {"", 0},
        {"abc", 0},
        {"7x", 7},
        {" 8", 0},
        {"-3", 0},
        {"012", 12},
        {"99999999999", INT_MAX},
    };
    for (const auto& c : cases) {
        // The payload is reference counted, so it is given back with release and not deleted.
        G2OnInputValueConfirmMessageEvent* payload = new G2OnInputValueConfirmMessageEvent();
        payload->setNInputValue(c.text);
        EXPECT_EQ(payload->getNInputValue(), c.expected) << "\"" << c.text << "\"";
        payload->release();
    }
}
