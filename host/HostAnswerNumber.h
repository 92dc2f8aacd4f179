// Reads the decimal number in a host answer's text.
#pragma once

#include <string>

class HostAnswerNumber {
public:
    // Leading white space and one sign are accepted and reading stops at the first non-digit; a text
    // without leading digits reads as 0, and a number beyond the int range is clamped to it.
    static int parse(const std::string& text);
};
