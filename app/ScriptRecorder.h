// Writes what the player did in a window as a headless script, with waits that put every event in the
// frame it happened in, so the session replays headless.
#pragma once

#include <fstream>
#include <string>

#include "engine/platform/InputEvent.h"

class ScriptRecorder {
public:
    explicit ScriptRecorder(const std::string& path);
    bool isOpen() const { return out_.is_open(); }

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
