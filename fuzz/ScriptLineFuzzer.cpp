// Fuzzes the headless command parser: any line is a command or one error line naming it, and numbers
// that pass are finite and within the limits the driver relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptCommand command;
    std::string error;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const bool ok = ScriptParser::parse(line, command, error);
    if (!ok && error.rfind("error: ", 0) != 0) std::abort();
    if (ok && !error.empty()) std::abort();
    if (!ok) return 0;
    for (float n : command.numbers) {
        if (!std::isfinite(n)) std::abort();
    }
    if (command.kind == ScriptCommand::Kind::Wait && (command.numbers.size() != 1 || command.numbers[0] < 0))
        std::abort();
    if (command.kind == ScriptCommand::Kind::Frames && command.count < 0) std::abort();
    if (command.kind == ScriptCommand::Kind::Swipe && command.numbers.size() != 5) std::abort();
    return 0;
}
