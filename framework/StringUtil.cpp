// Splitting a text at a separator.
#include "framework/StringUtil.h"

std::vector<std::string> StringUtil::split(std::string text, std::string separator) {
    // An empty separator would be found at every position without ever moving on: the text is one field.
    if (separator.empty()) {
        return {text};
    }
    std::vector<std::string> fields;
    text += separator;
    const size_t length = text.size();
    for (size_t i = 0; i < length; ++i) {
        size_t found = text.find(separator, i);
        if (found != std::string::npos && found < length) {
            fields.push_back(text.substr(i, found - i));
            i = found + separator.size() - 1;
        }
    }
    return fields;
}
