// Recorded scripts: touches, keys and lifecycle as commands, time as waits of whole frames.
#include "app/ScriptRecorder.h"

#include <cstdio>
#include <iostream>

#include "app/ScriptHeader.h"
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
        // A script line cannot hold a line break, nor a key with spaces.
        if (value.text.find_first_of("\r\n") != std::string::npos ||
            key.find_first_of(" \t\r\n") != std::string::npos) {
            engine::writeErrorLine("glimmospecial: the stored value of '" + key +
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
