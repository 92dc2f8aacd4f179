// Input waiting for the frames it belongs to: single events, taps and swipes spread over frames.
#pragma once

#include <deque>
#include <vector>

#include "engine/platform/InputEvent.h"

class InputQueue {
public:
    // Due at the start of the frame `framesAhead` frames from now (0: the next frame).
    void add(const engine::InputEvent& event, int framesAhead = 0);
    // Down in the next frame (or framesAhead frames later), up in the one after.
    void addTap(const engine::Point2D& at, int framesAhead = 0);
    // Down in the next frame (or framesAhead frames later), then one move per frame reaching `to` after
    // `frames` frames, then up in the frame after that. Returns the frames the swipe spans.
    int addSwipe(const engine::Point2D& from, const engine::Point2D& to, int frames, int framesAhead = 0);
    // The events due at the next frame, in the order they were added; the queue moves on one frame.
    std::vector<engine::InputEvent> takeNextFrame();
    // How many frames it takes to deliver everything queued (0 when empty).
    int framesQueued() const;
    bool empty() const { return frames_.empty(); }

private:
    std::deque<std::vector<engine::InputEvent>> frames_;
};
