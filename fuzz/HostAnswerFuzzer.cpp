// Fuzzes the handling of the host's answers: a code and any text reach the host-aware layer, which stores
// what it must (the points total read as a clamped number) and never crashes.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/store/UserDefault.h"
#include "framework/GlobalBaseLayer.h"
#include "host/HostAnswerNumber.h"
#include "shell/GlobalScreenHost.h"

namespace {

class AnsweredLayer : public GlobalBaseLayer {};

// The reading the answer number promises: blanks, one sign, digits up to the first other byte, clamped.
long long expectedNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value;
}

constexpr int kKnownCodes[] = {10000, 11000, 12000, 13000};
constexpr int kWallPointsCode = 12000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks a known code or, above 3, takes the next four bytes as any code.
    int code = kKnownCodes[data[0] & 3];
    size_t at = 1;
    if (data[0] > 3 && size >= 5) {
        std::memcpy(&code, data + 1, sizeof code);
        at = 5;
    }
    const std::string text(reinterpret_cast<const char*>(data) + at, size - at);
    if (HostAnswerNumber::parse(text) != expectedNumber(text)) std::abort();

    // As in the program: the shell's one listener handles what reaches every host-aware layer.
    GlobalScreenHost::install();
    AnsweredLayer* layer = new AnsweredLayer();
    layer->onJniCall(code, text);
    if (code == kWallPointsCode && engine::UserDefault::getInstance()->getIntegerForKey(
                                       "global_wall_score", 0) != expectedNumber(text)) {
        std::abort();
    }
    layer->release();
    return 0;
}
