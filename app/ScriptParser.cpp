// Script lines: the command word, then its arguments checked for count, type and range.
#include "app/ScriptParser.h"

#include <map>

#include "app/ScriptHeader.h"
#include "engine/core/DecimalText.h"
#include "engine/core/FrameLength.h"
#include "engine/input/KeyCode.h"

namespace {

// The keys a script may name; any other key is given by its code.
const std::map<std::string, engine::KeyCode>& namedKeys() {
    // Built on the first call and kept for the whole run, so each call returns the same map. The
    // `key` branch of parse compares iterators taken from separate calls, which is valid only
    // because of that.
    static const std::map<std::string, engine::KeyCode> keys = {
        {"back", engine::KeyCode::KEY_BACK},       {"backspace", engine::KeyCode::KEY_BACKSPACE},
        {"tab", engine::KeyCode::KEY_TAB},         {"shift-tab", engine::KeyCode::KEY_SHIFT_TAB},
        {"enter", engine::KeyCode::KEY_ENTER},     {"space", engine::KeyCode::KEY_SPACE},
        {"left", engine::KeyCode::KEY_LEFT_ARROW}, {"right", engine::KeyCode::KEY_RIGHT_ARROW},
        {"up", engine::KeyCode::KEY_UP_ARROW},     {"down", engine::KeyCode::KEY_DOWN_ARROW},
    };
    return keys;
}
// One script line cannot ask for more than an hour of frames.
constexpr float kMaxWaitSeconds = 3600.0f;
// At 60 frames per second this is 216000, a number the error text of `frames` spells out by hand;
// change both together.
constexpr int kMaxFrames = 3600 * engine::kFramesPerSecond;

// The words of the line after the command and what is left of the line after `skip` words.
std::string restAfterWords(const std::string& line, int skip) {
    // Each pass steps over blanks and then one word, leaving pos on the separator behind that
    // word. For "host 3  hi" with skip 2, pos ends at 6 and the result is " hi": only the first of
    // the two spaces is dropped.
    size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = line.find_first_of(" \t", pos);
        // The line ends with a skipped word, so nothing follows it; "store-set string name" gives
        // an empty value this way.
        if (pos == std::string::npos) return "";
    }
    // One separator after the last word belongs to the syntax; the rest is the text.
    return pos < line.size() ? line.substr(pos + 1) : "";
}

// The words of the line, split at the characters a stream's >> skips in the classic locale.
std::vector<std::string> splitWords(const std::string& line) {
    static const char* const kSpaces = " \t\n\v\f\r";
    std::vector<std::string> words;
    words.reserve(6);  // the longest command: swipe and its five numbers
    size_t pos = line.find_first_not_of(kSpaces);
    while (pos != std::string::npos) {
        const size_t end = line.find_first_of(kSpaces, pos);
        // The last word has no separator behind it: end is npos, the word takes the rest of the
        // line, and pos becomes npos, which ends the loop.
        words.emplace_back(line, pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? end : line.find_first_not_of(kSpaces, end);
    }
    return words;
}

// Takes the line both split and whole, because a value may hold blanks that splitting would lose.
// On false, why is set and out may already be partly filled.
bool parseStoreSet(const std::vector<std::string>& words, const std::string& line, ScriptCommand& out,
                   std::string& why) {
    // Only a string can be empty.
    if (words.size() < 4 && !(words.size() == 3 && words[1] == "string")) {
        why = "needs a type, a key and a value";
        return false;
    }
    // The key is a single word, while the value is everything after it: "store-set string title
    // two  words" stores "two  words" with both spaces.
    out.text = words[2];
    out.value = restAfterWords(line, 3);
    const std::string& type = words[1];
    if (type == "bool") {
        out.storeType = ScriptCommand::StoreType::Bool;
        // The value is compared untrimmed, so "true" followed by a space is refused.
        if (out.value == "true" || out.value == "1")
            out.boolValue = true;
        else if (out.value == "false" || out.value == "0")
            out.boolValue = false;
        else
            return why = "a bool is true, false, 1 or 0", false;
    } else if (type == "int") {
        out.storeType = ScriptCommand::StoreType::Int;
        if (!engine::DecimalText::readInt(out.value, out.intValue))
            return why = "the value is not an integer", false;
    } else if (type == "string") {
        out.storeType = ScriptCommand::StoreType::String;
    } else {
        return why = "the type is bool, int or string", false;
    }
    return true;
}

}  // namespace

bool ScriptParser::parse(const std::string& rawLine, ScriptCommand& out, std::string& error) {
    // A caller may reuse one command for many lines; the reset keeps numbers or text of the
    // previous line from leaking into this one, and leaves kind at Empty for the early return
    // below.
    out = ScriptCommand();
    std::string line = rawLine;
    // getline leaves the carriage return of a CRLF file on the line. Without this it would end up
    // in a stored value, and "true" would no longer match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = splitWords(line);
    // splitWords yields no empty words, so words[0][0] exists. A # counts only at the start of the
    // first word; further on it is ordinary text.
    if (words.empty() || words[0][0] == '#') return true;

    using Kind = ScriptCommand::Kind;
    struct Shape {
        Kind kind;
        size_t minNumbers;
        size_t maxNumbers;
    };
    static const std::map<std::string, Shape> numeric = {
        {"wait", {Kind::Wait, 1, 1}},
        {"tap", {Kind::Tap, 2, 2}},
        {"down", {Kind::Down, 2, 2}},
        {"move", {Kind::Move, 2, 2}},
        {"up", {Kind::Up, 2, 2}},
        {"swipe", {Kind::Swipe, 4, 5}},
        {"background", {Kind::Background, 0, 0}},
        {"foreground", {Kind::Foreground, 0, 0}},
        {"dump", {Kind::Dump, 0, 0}},
        {"semantics", {Kind::Semantics, 0, 0}},
        {"quit", {Kind::Quit, 0, 0}},
    };
    const std::string& name = words[0];
    std::string why;
    bool ok = true;
    auto shape = numeric.find(name);
    if (shape != numeric.end()) {
        out.kind = shape->second.kind;
        // The command word itself is not counted: "swipe 1 2 3 4" gives 4, within its range of 4
        // to 5.
        const size_t given = words.size() - 1;
        if (given < shape->second.minNumbers || given > shape->second.maxNumbers) {
            ok = false;
            why = "wrong number of arguments";
        }
        out.numbers.reserve(shape->second.maxNumbers);
        // A wrong count skips the loop and a bad number stops it, so why names the first word that
        // failed.
        for (size_t i = 1; ok && i < words.size(); ++i) {
            float value = 0;
            ok = engine::DecimalText::readFloat(words[i], value);
            if (!ok) why = "'" + words[i] + "' is not a number";
            out.numbers.push_back(value);
        }
        // numbers[0] exists here, since ok means that the minimum of one argument was met.
        if (ok && out.kind == Kind::Wait && (out.numbers[0] < 0 || out.numbers[0] > kMaxWaitSeconds)) {
            ok = false;
            why = "seconds must be between 0 and 3600";
        }
        // From here an accepted swipe has five numbers, which the next check relies on when it
        // reads numbers[4]. "swipe 1 2 3 4" becomes 1, 2, 3, 4, 0.1.
        if (ok && out.kind == Kind::Swipe && out.numbers.size() < 5)
            out.numbers.push_back(kDefaultSwipeSeconds);
        if (ok && out.kind == Kind::Swipe && (out.numbers[4] < 0 || out.numbers[4] > kMaxWaitSeconds)) {
            ok = false;
            why = "seconds must be between 0 and 3600";
        }
    } else if (name == "frames") {
        out.kind = Kind::Frames;
        ok = words.size() == 2 && engine::DecimalText::readInt(words[1], out.count) && out.count >= 0 &&
             out.count <= kMaxFrames;
        if (!ok) why = "needs a frame count between 0 and 216000";
    } else if (name == "key") {
        out.kind = Kind::Key;
        ok = words.size() == 2;
        // With a wrong word count the lookup is skipped and gives end; the else branch then stops
        // at the false ok before it touches words[1]. A name is tried before a number.
        const auto named = ok ? namedKeys().find(words[1]) : namedKeys().end();
        if (named != namedKeys().end())
            out.count = static_cast<int>(named->second);
        else
            ok = ok && engine::DecimalText::readInt(words[1], out.count) && out.count >= 0;
        if (!ok) why = "needs a key name (back, tab, enter, left...) or a key code";
    } else if (name == "host") {
        out.kind = Kind::Host;
        ok = words.size() >= 2 && engine::DecimalText::readInt(words[1], out.count);
        out.text = restAfterWords(line, 2);
        if (!ok) why = "needs an answer code";
    } else if (name == "store-set") {
        out.kind = Kind::StoreSet;
        ok = parseStoreSet(words, line, out, why);
    } else if (name == "shot") {
        out.kind = Kind::Shot;
        out.text = restAfterWords(line, 1);
        // If the text is all blanks, find_first_not_of gives npos and this empties it; the next
        // line then erases from npos + 1, which is 0, and the empty name is refused.
        out.text.erase(0, out.text.find_first_not_of(" \t"));
        out.text.erase(out.text.find_last_not_of(" \t") + 1);
        ok = !out.text.empty();
        if (!ok) why = "needs a file name";
    } else if (name == "files-hold" || name == "files-arrive" || name == "files-fail") {
        out.kind = name == "files-hold"     ? Kind::FilesHold
                   : name == "files-arrive" ? Kind::FilesArrive
                                            : Kind::FilesFail;
        ok = words.size() == 2;
        if (ok) out.text = words[1];
        if (!ok) why = "needs one file group";
    } else if (name == ScriptHeader::kOptionWord) {
        // ScriptHeader::read takes the option lines ahead of the first command, so one that gets
        // here came too late to affect the setup.
        ok = false;
        why = "options come before the first command";
    } else {
        error = "error: unknown command '" + name + "'";
        return false;
    }
    // Gives, for example, "error: wait: seconds must be between 0 and 3600 in 'wait 4000'".
    if (!ok) error = "error: " + name + ": " + why + " in '" + line + "'";
    return ok;
}
