// The press-and-release buttons of every screen of the three games: a touch that begins on a button holds
// it with its pressed look, a touch that ends on a still-held button clicks it. A touch that begins while a
// button is still held (its touch never ended) first lets that button go, so presses never add up. The
// first click that ends its screen wins: the helper takes no press after it, and a new screen has a new
// helper.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

template <class Button>
class ButtonPress {
public:
    struct Binding {
        Button* button;
        std::function<void(float)> handler;
        // The handler runs kClickDelaySeconds after the release under this timer key; null: at once.
        const char* timerKey;
        // After this click the screen (or overlay) goes away: no other button is taken.
        bool endsScreen = true;
    };

    static constexpr float kClickDelaySeconds = 0.1f;

    // slot is the screen's touched-sprite field, which its base layer's slide-off check may also clear.
    explicit ButtonPress(Button*& slot) : slot_(slot) {}

    // Holds the last of the buttons whose box contains location (absent buttons are skipped) and gives it
    // the pressed look. True when one is held.
    bool press(const engine::Point2D& location, std::initializer_list<Button*> buttons) {
        letGo();
        if (closed_) return false;
        for (Button* button : buttons) {
            if (button != nullptr && button->getBoundingBox().containsPoint(location)) slot_ = button;
        }
        if (slot_ == nullptr) return false;
        slot_->setTouchStatus(true);
        return true;
    }

    // The held button, if any, takes its normal look back and is no longer held; it is returned.
    Button* letGo() {
        Button* held = slot_;
        if (held != nullptr) held->setTouchStatus(false);
        slot_ = nullptr;
        return held;
    }

    // The touch ended: a held button is let go and its binding's handler runs. The held button, or null.
    Button* release(engine::Node* timerOwner, const std::vector<Binding>& bindings) {
        Button* held = letGo();
        if (held == nullptr) return nullptr;
        for (const Binding& binding : bindings) {
            if (binding.button != held) continue;
            if (binding.endsScreen) close();
            if (binding.timerKey != nullptr) {
                timerOwner->scheduleOnce(binding.handler, kClickDelaySeconds, binding.timerKey);
            } else {
                binding.handler(0.0f);
            }
            break;
        }
        return held;
    }

    // From now on no button of this screen is taken.
    void close() { closed_ = true; }

private:
    Button*& slot_;
    bool closed_ = false;
};
