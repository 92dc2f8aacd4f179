// Option parsing: each option, its value and its check.
#include "app/CommandLine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "engine/core/DecimalText.h"

namespace {

// The text is read into 64 bits and checked against the range before narrowing, so 3000000000 is
// refused for an int option and does not wrap. out changes only on success.
bool parseIntIn(const std::string& text, int64_t low, int64_t high, int& out) {
    int64_t value = 0;
    if (!engine::DecimalText::readInteger(text, value) || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first x: "480x800" gives 480 and 800. Each side must lie in 1 to 16384. The width
// is stored before the height is checked, so a false result can leave it changed.
bool parseSize(const std::string& text, int& width, int& height) {
    constexpr int kMaxSidePixels = 16384;
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseIntIn(text.substr(0, x), 1, kMaxSidePixels, width) &&
           parseIntIn(text.substr(x + 1), 1, kMaxSidePixels, height);
}

bool parseZoom(const std::string& text, float& zoom) {
    constexpr float kMaxZoom = 16.0f;
    float value = 0.0f;
    // Written as !(value > 0) so that a NaN, which fails every comparison, is refused as well.
    if (!engine::DecimalText::readFloat(text, value) || !(value > 0.0f) || value > kMaxZoom) return false;
    zoom = value;
    return true;
}

}  // namespace

std::string CommandLine::usage() {
    return "usage: glimmospecial [--help] [--headless] [--size WxH] [--zoom F] [--seed N] [--epoch SECONDS]\n"
           "       [--data-dir DIR] [--assets DIR] [--lang en] [--script FILE] [--exit-at-end]\n"
           "       [--record FILE] [--host unlocked|silent] [--host-points N] [--report-sets FD]\n";
}

// Walks the arguments once, looking each name up among the flags first and then among the options
// with a value. A repeated option overwrites the earlier one. The first error ends the walk,
// leaving o partly filled, so use it only after true.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& o, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold references to o and live only for this call. Each stores its value and
    // returns whether it was acceptable; the loop below turns false into the error text.
    const std::map<std::string, Setter> withValue = {
        {"--size", [&](const std::string& v) { return parseSize(v, o.width, o.height); }},
        {"--zoom", [&](const std::string& v) { return parseZoom(v, o.zoom); }},
        {"--seed",
         [&](const std::string& v) {
             int64_t seed = 0;
             // Read as signed, so the largest seed is 2^63 - 1, and a minus sign cannot turn into
             // a huge unsigned number.
             if (!engine::DecimalText::readInteger(v, seed) || seed < 0) return false;
             o.seed = static_cast<uint64_t>(seed);
             return true;
         }},
        {"--epoch",
         [&](const std::string& v) {
             // The clock counts microseconds in 64 bits: the start must leave room for the run itself
             // (about 7000 years of it).
             constexpr int64_t kMaxEpochSeconds = 9'000'000'000'000;
             // The limit of 9e12 seconds is 9e18 microseconds, just under the 64-bit maximum of
             // about 9.22e18.
             return engine::DecimalText::readInteger(v, o.epochSeconds) && o.epochSeconds >= 0 &&
                    o.epochSeconds <= kMaxEpochSeconds;
         }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets",
         [&](const std::string& v) {
             o.assetsDir = v;
             return !v.empty();
         }},
        {"--lang",
         [&](const std::string& v) {
             o.lang = v;
             return v == "en";
         }},
        {"--script",
         [&](const std::string& v) {
             o.scriptFile = v;
             return !v.empty();
         }},
        {"--record",
         [&](const std::string& v) {
             o.recordFile = v;
             return !v.empty();
         }},
        {"--host",
         [&](const std::string& v) {
             // Any other word maps to Unlocked for the moment, but the next line then refuses it.
             o.host = v == "silent" ? HostMode::Silent : HostMode::Unlocked;
             return v == "silent" || v == "unlocked";
         }},
        {"--host-points",
         [&](const std::string& v) {
             o.hostPointsGiven = parseIntIn(v, INT32_MIN, INT32_MAX, o.hostPoints);
             return o.hostPointsGiven;
         }},
        {"--report-sets", [&](const std::string& v) { return parseIntIn(v, 0, INT32_MAX, o.reportSetsFd); }},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--help", &o.help}, {"--exit-at-end", &o.exitAtEnd}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        auto flag = flags.find(name);
        if (flag != flags.end()) {
            *flag->second = true;
            o.given.insert(name);
            continue;
        }
        auto setter = withValue.find(name);
        if (setter == withValue.end()) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option '" + name + "' needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--record --headless"
        // records to a file called --headless.
        const std::string& value = args[++i];
        if (!setter->second(value)) {
            error = "bad value '" + value + "' for option '" + name + "'";
            return false;
        }
        // Noted only once the value has passed, so isGiven is true just for accepted options.
        o.given.insert(name);
    }
    return true;
}

// Checks the names against the allowed set, then leaves values and errors to parse. Fields that
// args does not name keep what o already held.
bool CommandLine::parseRecorded(const std::vector<std::string>& args, CommandLine& o, std::string& error) {
    static const std::set<std::string> recorded = {"--seed", "--epoch", "--size",
                                                   "--lang", "--host",  "--host-points"};
    // Steps by two because each option in the set takes a value, so names sit at even positions. A
    // flag added to the set would break this. A last name without its value passes here and is
    // refused by parse.
    for (size_t i = 0; i < args.size(); i += 2) {
        if (recorded.count(args[i]) == 0) {
            error = "option '" + args[i] + "' cannot come from a script";
            return false;
        }
    }
    return parse(args, o, error);
}

std::vector<std::string> CommandLine::recordedArgs() const {
    std::vector<std::string> args = {"--seed",  std::to_string(seed),
                                     "--epoch", std::to_string(epochSeconds),
                                     "--size",  std::to_string(width) + "x" + std::to_string(height),
                                     "--host",  host == HostMode::Silent ? "silent" : "unlocked"};
    // Left out when empty, since parse accepts no --lang but "en" and the recording could not be
    // read back.
    if (!lang.empty()) args.insert(args.end(), {"--lang", lang});
    // Written only when given, because merely naming --host-points switches the points answer on
    // in the replay.
    if (hostPointsGiven) args.insert(args.end(), {"--host-points", std::to_string(hostPoints)});
    return args;
}
