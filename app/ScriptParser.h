// Reads one line of a runner script into a command, or says what is wrong with it.
#pragma once

#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind {
        Empty,  // blank line or comment ("# ...")
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Swipe,
        Key,
        Background,
        Foreground,
        Host,
        StoreSet,
        Shot,
        Dump,
        Semantics,  // what a player can reach now, as one line of JSON
        Quit,
        FilesHold,    // a file group held back as if still on its way
        FilesArrive,  // ... let arrive
        FilesFail,    // ... failing to arrive (it stays held)
    };
    enum class StoreType { Bool, Int, String };

    Kind kind = Kind::Empty;
    std::vector<float> numbers;  // coordinates and seconds
    int count = 0;               // Frames: frames; Key: key code; Host: answer code
    std::string text;            // Host: answer text; StoreSet: key; Shot: file; Files*: the group
    StoreType storeType = StoreType::String;
    std::string value;  // StoreSet: the value as written
    bool boolValue = false;
    int intValue = 0;
};

class ScriptParser {
public:
    static constexpr float kDefaultSwipeSeconds = 0.1f;

    // False with a one-line reason that names the command.
    static bool parse(const std::string& line, ScriptCommand& out, std::string& error);
};
