// Writes what the player did in a window as a headless script, with waits that put every event in the
// frame it happened in, so the session replays headless.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/store/UserDefault.h"

class ScriptRecorder {
public:
    explicit ScriptRecorder(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // False once a line could not be written (a full disk, a closed device).
    bool isWriting() const { return out_.good(); }

    // What the run depends on, written before any event: options as NAME VALUE pairs for the header,
    // and the values stored at launch, set again before the replay launches.
    void start(const std::vector<std::string>& optionArgs,
               const std::map<std::string, engine::UserDefault::Value>& store);
    // An event handed to the game at the start of frame `frame` (1 for the first frame).
    void record(const engine::InputEvent& event, unsigned long frame);
    // The session has run this many frames in all; closes the script with a wait up to there.
    void finish(unsigned long framesRun);

private:
    // A wait so that the next command takes effect at the start of frame `frame`.
    void waitUntil(unsigned long frame);

    std::ofstream out_;
    unsigned long framesWritten_ = 0;
};
