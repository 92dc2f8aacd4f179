// Reading the typed n from the keypad's text.
#include "game2/G2OnInputValueConfirmMessageEvent.h"

#include <climits>

void G2OnInputValueConfirmMessageEvent::setNInputValue(std::string text) {
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // A text longer than the keypad allows still reads as a number in range.
        if (value > INT_MAX) value = INT_MAX;
    }
    nInputValue = static_cast<int32_t>(value);
}
