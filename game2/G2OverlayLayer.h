// The common ground of the number-path game's modal overlays: the translucent white backdrop, touches
// that never reach the board below, and press-and-release picture buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "framework/ButtonPress.h"
#include "framework/G2BaseLayer.h"
#include "framework/G2MessageEvent.h"

class G2OverlayLayer : public G2BaseLayer {
public:
    void onExit() override;
    // Always claims the touch; the button under it, if any, is pressed.
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    G2OverlayLayer() = default;

    // Made once: white at alpha 220 over the whole window, at z-order 0. The overlay is then a dialog for
    // a player who does not see it, its buttons named by their pictures whenever they are listed.
    void showBackdrop();
    // The key of the overlay's spoken title in the game's spoken table.
    virtual const char* spokenTitleKey() const { return "pause_dialog"; }
    // A button and what its release runs, by a one-shot timer under the given key.
    struct Button {
        G2BaseSprite* sprite;
        std::function<void(float)> action;
        std::string timerKey;
        // The action takes the overlay away: no other of its buttons counts after it.
        bool endsOverlay = true;
    };
    // The overlay's buttons in the order their boxes are tested; absent ones may be null.
    virtual std::vector<Button> buttons() = 0;
    // How long after the release a button's action runs.
    virtual float clickDelaySeconds() const;
    // Which of the buttons a touch at point presses: by default the last whose box holds it.
    virtual G2BaseSprite* buttonAt(const engine::Point2D& point);
    // A button was released over itself: by default its action is scheduled.
    virtual void onButtonReleased(G2BaseSprite* button);
    void sendOverlayMessage(G2MessageEventType type);

    engine::LayerColor* backgroundColorLayer = nullptr;
    ButtonPress<G2BaseSprite> buttonPress{touchedSprite};
};
