// The press-and-release buttons of every screen of the three games: a touch that begins on a button holds
// it with its pressed look, a touch that ends on a still-held button clicks it. A touch that begins while a
// button is still held (its touch never ended) first lets that button go, so presses never add up. The
// first click that really leaves its screen (a scene change or the end of the app asked for, or the screen
// taken off the stage) wins: a click still waiting for its handler then does nothing, the helper takes no
// press again, and a new screen has a new helper. A click whose handler turned out to do nothing (a greyed
// button) leaves every button as it was, and so does one whose next screen waits for files that then
// fail to come: the screen stays, and its buttons work again.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Geometry.h"
#include "engine/files/FileGroups.h"
#include "engine/nodes/Node.h"

template <class Button>
class ButtonPress {
public:
    struct Binding {
        Button* button;
        std::function<void(float)> handler;
        // The handler runs kClickDelaySeconds after the release under this timer key; null: at once.
        const char* timerKey;
        // This click may take the screen (or overlay) away: when it did, no other button is taken after it.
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
            click(timerOwner, binding.handler, binding.timerKey, binding.endsScreen);
            break;
        }
        return held;
    }

    // Runs a clicked button's handler, at once without a timer key, otherwise delaySeconds later by a
    // one-shot timer of timerOwner. A click that may end the screen does nothing when its screen is already
    // being left by then (an earlier click or the back key took another way out), so a leaving screen never
    // asks for a second scene change; once its handler has really left the screen, no press is taken.
    void click(engine::Node* timerOwner, const std::function<void(float)>& handler, const char* timerKey,
               bool endsScreen, float delaySeconds = kClickDelaySeconds) {
        std::function<void(float)> run = handler;
        if (endsScreen) {
            run = [this, timerOwner, handler](float dt) {
                if (closed_ || isLeft(timerOwner)) {
                    if (!waitingForFiles()) close();
                    return;
                }
                handler(dt);
                if (isLeft(timerOwner) && !waitingForFiles()) close();
            };
        }
        if (timerKey != nullptr) {
            timerOwner->scheduleOnce(run, delaySeconds, timerKey);
        } else {
            run(0.0f);
        }
    }

    // From now on no button of this screen is taken.
    void close() { closed_ = true; }

private:
    // A scene change that waits for its files has not left the screen yet: they may fail to come. Input
    // is held meanwhile, and a click run by then still does nothing.
    static bool waitingForFiles() { return engine::FileGroups::getInstance()->isWaiting(); }
    // Whether the screen that owns the buttons is gone or going: off the stage, replaced, or the app ends.
    static bool isLeft(const engine::Node* owner) {
        engine::Director* director = engine::Director::getInstance();
        return !owner->isRunning() || director->isSceneChangePending() || director->isEnded();
    }

    Button*& slot_;
    bool closed_ = false;
};
