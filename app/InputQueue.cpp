// Per-frame buckets of input events, with the frame layout of taps and swipes.
#include "app/InputQueue.h"

#include <algorithm>

// Splits taps and swipes into single events that all pass through add into a deque whose front is
// the next frame; each takeNextFrame drops that front, bringing the rest one frame nearer.
void InputQueue::add(const engine::InputEvent& event, int framesAhead) {
    const size_t slot = static_cast<size_t>(std::max(0, framesAhead));
    // Only ever grows: resizing down to a nearer slot would drop later frames.
    if (frames_.size() <= slot) frames_.resize(slot + 1);
    frames_[slot].push_back(event);
}

void InputQueue::addTap(const engine::Point2D& at, int framesAhead) {
    add({engine::InputEvent::Kind::TouchDown, at, engine::KeyCode::KEY_NONE}, framesAhead);
    add({engine::InputEvent::Kind::TouchUp, at, engine::KeyCode::KEY_NONE}, framesAhead + 1);
}

int InputQueue::addSwipe(const engine::Point2D& from, const engine::Point2D& to, int frames,
                         int framesAhead) {
    // At least one move, so the division below never has a zero divisor.
    const int moves = std::max(1, frames);
    add({engine::InputEvent::Kind::TouchDown, from, engine::KeyCode::KEY_NONE}, framesAhead);
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        add({engine::InputEvent::Kind::TouchMove, from + (to - from) * t, engine::KeyCode::KEY_NONE},
            framesAhead + i);
    }
    add({engine::InputEvent::Kind::TouchUp, to, engine::KeyCode::KEY_NONE}, framesAhead + moves + 1);
    // For 6 moves: down at 0, moves at 1 to 6, up at 7, so 8 frames.
    return moves + 2;
}

std::vector<engine::InputEvent> InputQueue::takeNextFrame() {
    if (frames_.empty()) return {};
    std::vector<engine::InputEvent> due = std::move(frames_.front());
    frames_.pop_front();
    return due;
}

// Counts empty gaps too; passed as framesAhead, it lands just behind everything queued.
int InputQueue::framesQueued() const { return static_cast<int>(frames_.size()); }
