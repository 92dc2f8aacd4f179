// The pause overlay: three buttons dropping from the top edge and the messages they send.
#include "game2/G2GamePauseLayer.h"

#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveTo.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2SpriteLayout.h"

namespace {
// Entering the stage lays out the backdrop and three buttons, starts them falling, and then
// registers for touches. Each button begins at the top edge and carries its resting place as its
// target position, which startBtnAction reads for the move. The handlers only send one message
// each, so the effect of continue, replay and back is decided by the receiver.
constexpr int kButtonZ = 0;
constexpr float kButtonSpacingOfHeight = 1.5f;
constexpr float kContinueDropSeconds = 1.5f;
constexpr float kOtherDropSeconds = 1.0f;
constexpr float kElasticPeriod = 0.35f;
}  // namespace

G2GamePauseLayer* G2GamePauseLayer::create() { return engine::createObject<G2GamePauseLayer>(); }

void G2GamePauseLayer::onEnter() {
    G2OverlayLayer::onEnter();
    initLayoutUI();
    registerTouchListener();
}

void G2GamePauseLayer::initLayoutUI() {
    showBackdrop();
    const engine::Size screen = G2VisibleRect::getScreenSize();
    G2SpriteLayout::ensureSprite(this, continueSprite, "game2/pause/continue.png", kButtonZ);
    G2SpriteLayout::ensureSprite(this, replaySprite, "game2/pause/replay.png", kButtonZ);
    G2SpriteLayout::ensureSprite(this, goBackSprite, "game2/pause/goback.png", kButtonZ);
    // Placing and dropping need all three sprites, so if one could not be made, none is moved.
    if (continueSprite == nullptr || replaySprite == nullptr || goBackSprite == nullptr) return;
    for (G2BaseSprite* button : {continueSprite, replaySprite, goBackSprite}) {
        button->setScale(G2VisibleRect::getScale());
        button->setPosition(screen.width / 2, screen.height);
    }
    const float middleY = screen.height / 2;
    // With a screen 800 high and buttons 100 high, continue rests at 550, replay at 400 and go
    // back at 250, which leaves half a button's height between neighbours.
    continueSprite->setTargetPosition(engine::Point2D(
        screen.width / 2, middleY + kButtonSpacingOfHeight * continueSprite->getActualHeight()));
    replaySprite->setTargetPosition(engine::Point2D(screen.width / 2, middleY));
    goBackSprite->setTargetPosition(engine::Point2D(
        screen.width / 2, middleY - kButtonSpacingOfHeight * goBackSprite->getActualHeight()));
    startBtnAction();
}

// Needs the target positions set by initLayoutUI. The elastic ease swings past the target before
// settling on it, and continue, with 1.5 seconds against 1.0, comes to rest last.
void G2GamePauseLayer::startBtnAction() {
    const struct {
        G2BaseSprite* button;
        float seconds;
    } drops[] = {{continueSprite, kContinueDropSeconds},
                 {replaySprite, kOtherDropSeconds},
                 {goBackSprite, kOtherDropSeconds}};
    for (const auto& drop : drops) {
        if (drop.button == nullptr) continue;
        drop.button->runAction(engine::EaseElasticOut::create(
            engine::MoveTo::create(drop.seconds, drop.button->getTargetPosition()), kElasticPeriod));
    }
}

// The list is built from the fields at the time of the call, so it holds sprites only after
// initLayoutUI has made them.
std::vector<G2OverlayLayer::Button> G2GamePauseLayer::buttons() {
    return {{continueSprite, [this](float dt) { onContinueSpriteClicked(dt); }, "onContinueSpriteClicked"},
            {goBackSprite, [this](float dt) { onBackSpriteClicked(dt); }, "onBackSpriteClicked"},
            {replaySprite, [this](float dt) { onReplaySpriteClicked(dt); }, "onReplaySpriteClicked"}};
}

void G2GamePauseLayer::onContinueSpriteClicked(float /*dt*/) { sendOverlayMessage(G2MSG_PAUSE_CONTINUE); }

void G2GamePauseLayer::onBackSpriteClicked(float /*dt*/) { sendOverlayMessage(G2MSG_PAUSE_BACK); }

void G2GamePauseLayer::onReplaySpriteClicked(float /*dt*/) { sendOverlayMessage(G2MSG_PAUSE_REPLAY); }
