// Whole-text decimal numbers through the C library's readers, with their range errors kept.
#include "engine/core/DecimalText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// The C reader stopped at the text's end, having read something: a NUL inside the text is no end.
bool readsToTheEnd(const std::string& text, const char* end) {
    return end != text.c_str() && end == text.c_str() + text.size();
}

}  // namespace

bool DecimalText::readInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !readsToTheEnd(text, end)) return false;
    out = value;
    return true;
}

bool DecimalText::readInt(const std::string& text, int& out) {
    int64_t value = 0;
    if (!readInteger(text, value) || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

bool DecimalText::readFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || !readsToTheEnd(text, end) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace engine
