// The number-path game's splitting; the same fields as the shared one.
#include "framework/G2StringUtil.h"

#include "framework/StringUtil.h"

std::vector<std::string> G2StringUtil::split(std::string text, std::string separator) {
    return StringUtil::split(std::move(text), std::move(separator));
}
