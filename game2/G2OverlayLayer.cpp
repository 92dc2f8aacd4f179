// Backdrop and button handling shared by the number-path game's overlays.
#include "game2/G2OverlayLayer.h"

#include "engine/input/Touch.h"
#include "engine/nodes/Semantics.h"
#include "game2/G2SpokenNames.h"

namespace {
// Runs the buttons of a modal screen from the list its subclass supplies. A touch presses the
// button found by buttonAt, and the release hands that button to onButtonReleased, which schedules
// its action after a short delay. The list is asked for anew at each use, so it can change while
// the overlay is open.
constexpr uint8_t kBackdropAlpha = 220;
constexpr int kBackdropZ = 0;
constexpr float kClickDelaySeconds = 0.1f;
}  // namespace

void G2OverlayLayer::onExit() {
    G2BaseLayer::onExit();
    removeTouchListener();
}

void G2OverlayLayer::showBackdrop() {
    // Also keeps the title from being announced, and the dialog marked, a second time.
    if (backgroundColorLayer != nullptr) return;
    backgroundColorLayer = engine::LayerColor::create(engine::Color4B(255, 255, 255, kBackdropAlpha));
    if (backgroundColorLayer != nullptr) addChild(backgroundColorLayer, kBackdropZ);
    const std::string title = G2SpokenNames::name(spokenTitleKey());
    engine::announce(title);
    SpokenNames::markDialog(this, title, [this] {
        for (const Button& button : buttons()) {
            if (button.sprite != nullptr)
                G2SpokenNames::table().markPictureButton(button.sprite, button.sprite->getNormalPicture());
        }
    });
}

float G2OverlayLayer::clickDelaySeconds() const { return kClickDelaySeconds; }

G2BaseSprite* G2OverlayLayer::buttonAt(const engine::Point2D& point) {
    G2BaseSprite* hit = nullptr;
    // The loop does not stop at a hit, so where boxes overlap the later button wins.
    for (const Button& button : buttons()) {
        if (button.sprite != nullptr && button.sprite->getBoundingBox().containsPoint(point))
            hit = button.sprite;
    }
    return hit;
}

void G2OverlayLayer::onButtonReleased(G2BaseSprite* sprite) {
    for (const Button& button : buttons()) {
        // A button without an action is passed over and its release does nothing.
        if (button.sprite == sprite && button.action) {
            buttonPress.click(this, button.action, button.timerKey.c_str(), button.endsOverlay,
                              clickDelaySeconds());
            return;
        }
    }
}

bool G2OverlayLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    buttonPress.press(touch->getLocation(), {buttonAt(touch->getLocation())});
    return true;
}

void G2OverlayLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    G2BaseSprite* button = buttonPress.letGo();
    if (button != nullptr) onButtonReleased(button);
}

void G2OverlayLayer::sendOverlayMessage(G2MessageEventType type) { sendMessage(G2MessageEvent(type), true); }
