// The all-levels-finished overlay: the title drops in a moment after the backdrop, then the button rises.
#include "game2/G2GameFinishedLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2SpriteLayout.h"

namespace {
constexpr int kContentZ = 0;
// Counted from onEnter, the button comes to rest after about 0.3 + 2.0 + 0.2 + 0.3 = 2.8 seconds.
constexpr float kLayoutDelaySeconds = 0.3f;
constexpr float kTitleWidthOfScreen = 0.6f;
constexpr float kTitleRestOfHeight = 0.6f;
constexpr float kButtonWidthOfScreen = 0.25f;
constexpr float kTitleDropSeconds = 2.0f;
constexpr float kElasticPeriod = 0.35f;
constexpr float kPauseAfterTitleSeconds = 0.2f;
constexpr float kButtonRiseSeconds = 0.3f;
constexpr float kClickDelaySeconds = 0.2f;
}  // namespace

G2GameFinishedLayer* G2GameFinishedLayer::create() { return engine::createObject<G2GameFinishedLayer>(); }

void G2GameFinishedLayer::onEnter() {
    G2OverlayLayer::onEnter();
    showBackdrop();
    // The backdrop is up at once, while the sprites do not exist until this timer runs. Until then
    // goBackSprite is still null in what buttons() returns.
    scheduleOnce([this](float dt) { startUIAction(dt); }, kLayoutDelaySeconds, "startUIAction");
    registerTouchListener();
}

void G2GameFinishedLayer::startUIAction(float /*dt*/) { initUILayout(); }

void G2GameFinishedLayer::initUILayout() {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    // Both sprites or no animation: the end of the title's sequence is what brings the button in,
    // so neither is started without the other.
    if (G2SpriteLayout::ensureSprite(this, titleSprite, "game2/result/game_finished.png", kContentZ) ==
            nullptr ||
        G2SpriteLayout::ensureSprite(this, goBackSprite, "game2/result/goback.png", kContentZ) == nullptr) {
        return;
    }
    G2SpriteLayout::fitWidth(titleSprite, kTitleWidthOfScreen * screen.width);
    // The centre starts one title height above the top edge, so the whole title is off screen
    // before it drops. On a 1000-high screen it comes to rest at y = 600.
    titleSprite->setPosition(screen.width / 2, screen.height + titleSprite->getActualHeight());
    titleSprite->setTargetPosition(engine::Point2D(screen.width / 2, kTitleRestOfHeight * screen.height));

    G2SpriteLayout::fitWidth(goBackSprite, kButtonWidthOfScreen * screen.width);
    goBackSprite->setPosition(screen.width / 2, screen.height / 2 - goBackSprite->getActualHeight());
    // Transparent and one button height below its resting place; onFinishedCompleted later moves
    // it up to the target position stored here.
    goBackSprite->setOpacity(0);
    goBackSprite->setTargetPosition(engine::Point2D(screen.width / 2, screen.height / 2));

    // The steps run in order, so the callback comes after the elastic drop and the pause.
    titleSprite->runAction(engine::Sequence::create(
        {engine::EaseElasticOut::create(
             engine::MoveTo::create(kTitleDropSeconds, titleSprite->getTargetPosition()), kElasticPeriod),
         engine::DelayTime::create(kPauseAfterTitleSeconds),
         engine::CallFunc::create([this]() { onFinishedCompleted(); })}));
}

void G2GameFinishedLayer::onFinishedCompleted() {
    if (goBackSprite == nullptr) return;
    // The rise and the fade run side by side for the same time, so the button is fully opaque just
    // as it reaches the screen's centre.
    goBackSprite->runAction(
        engine::Spawn::create({engine::MoveTo::create(kButtonRiseSeconds, goBackSprite->getTargetPosition()),
                               engine::FadeIn::create(kButtonRiseSeconds)}));
}

std::vector<G2OverlayLayer::Button> G2GameFinishedLayer::buttons() {
    return {{goBackSprite, [this](float dt) { onGoBackClicked(dt); }, "onGoBackClicked"}};
}

float G2GameFinishedLayer::clickDelaySeconds() const { return kClickDelaySeconds; }

// The board answers by closing the pause overlay and the keypad, if open, and going to the menu
// page.
void G2GameFinishedLayer::onGoBackClicked(float /*dt*/) { sendOverlayMessage(G2MSG_FINISHED_BACK); }
