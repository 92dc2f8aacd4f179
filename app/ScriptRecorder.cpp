// Recorded scripts: touches, keys and lifecycle as commands, time as waits of whole frames.
#include "app/ScriptRecorder.h"

#include <cstdio>
#include <iostream>

#include "app/ScriptHeader.h"
#include "engine/core/DecimalText.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/FrameLength.h"

namespace {

std::string point(const engine::Point2D& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g %.6g", p.x, p.y);
    return text;
}

std::string keyName(engine::KeyCode key) {
    if (key == engine::KeyCode::KEY_BACK) return "back";
    if (key == engine::KeyCode::KEY_BACKSPACE) return "backspace";
    return std::to_string(static_cast<int>(key));
}

// The replay reads a key as one word and a value as the rest of one line, typed as it was stored: a key
// with a character the reader splits words at, a value with a line break, or a number or switch its
// type cannot read would come back as something else.
bool replayable(const std::string& key, const engine::UserDefault::Value& value) {
    using Type = engine::UserDefault::Value::Type;
    if (key.empty() || key.find_first_of(" \t\n\v\f\r") != std::string::npos) return false;
    if (value.text.find_first_of("\r\n") != std::string::npos) return false;
    int number = 0;
    if (value.type == Type::INTEGER) return engine::DecimalText::readInt(value.text, number);
    if (value.type == Type::BOOL) return value.text == "true" || value.text == "false";
    return true;
}

// The key as one line of text: control characters as \xNN.
std::string printable(const std::string& key) {
    std::string out;
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    }
    return out;
}

}  // namespace

ScriptRecorder::ScriptRecorder(const std::string& path) : out_(path, std::ios::trunc) {
    out_ << "# recorded in a window; replays with glimmospecial --headless --script FILE\n";
}

void ScriptRecorder::start(const std::vector<std::string>& optionArgs,
                           const std::map<std::string, engine::UserDefault::Value>& store) {
    for (size_t i = 0; i + 1 < optionArgs.size(); i += 2)
        out_ << ScriptHeader::line(optionArgs[i], optionArgs[i + 1]) << "\n";
    using Type = engine::UserDefault::Value::Type;
    for (const auto& [key, value] : store) {
        if (!replayable(key, value)) {
            engine::writeErrorLine("glimmospecial: the stored value of '" + printable(key) +
                                   "' cannot be written to a script; the replay starts without it");
            continue;
        }
        const char* type = value.type == Type::BOOL ? "bool" : value.type == Type::INTEGER ? "int" : "string";
        out_ << "store-set " << type << " " << key << (value.text.empty() ? "" : " " + value.text) << "\n";
    }
    out_.flush();
}

void ScriptRecorder::waitUntil(unsigned long frame) {
    // Commands without time apply at the start of the next frame, so frame f needs f - 1 frames first.
    if (frame <= framesWritten_ + 1) return;
    const unsigned long frames = frame - 1 - framesWritten_;
    // Four decimals are enough for the replay to round back to the same whole frames.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", static_cast<double>(frames) / engine::kFramesPerSecond);
    out_ << "wait " << seconds << "\n";
    framesWritten_ += frames;
}

void ScriptRecorder::record(const engine::InputEvent& event, unsigned long frame) {
    using Kind = engine::InputEvent::Kind;
    waitUntil(frame);
    switch (event.kind) {
        case Kind::TouchDown:
            out_ << "down " << point(event.location) << "\n";
            break;
        case Kind::TouchMove:
            out_ << "move " << point(event.location) << "\n";
            break;
        case Kind::TouchUp:
            out_ << "up " << point(event.location) << "\n";
            break;
        case Kind::Key:
            out_ << "key " << keyName(event.key) << "\n";
            break;
        case Kind::Background:
            out_ << "background\n";
            break;
        case Kind::Foreground:
            out_ << "foreground\n";
            break;
        case Kind::Quit:
            break;
    }
    out_.flush();
}

void ScriptRecorder::finish(unsigned long framesRun) {
    waitUntil(framesRun + 1);
    out_ << "dump\n";
    out_.flush();
}
