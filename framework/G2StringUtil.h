// Splitting a text at a separator; every field is returned, empty ones included.
#pragma once

#include <string>
#include <vector>

class G2StringUtil {
public:
    static std::vector<std::string> split(std::string text, std::string separator);
};
