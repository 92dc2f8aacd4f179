// The won-or-lost overlay: its entrance and the messages of its buttons.
#include "game2/G2GameWinLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2SpriteLayout.h"

namespace {
// Builds the overlay as it enters the stage, from the result set beforehand, which picks the title
// picture and the button that stands beside the go-back one. The title drops in on an elastic
// move, and the end of that drop calls back into the class, which then lets the buttons rise and
// fade in to targets stored during the layout. A press changes nothing here: it only goes out as a
// message, one type for each button.
constexpr int kContentZ = 1;
constexpr float kTitleWidthOfScreen = 0.75f;
constexpr float kTitleTopOfScreen = 0.9f;
constexpr float kTitleDropSeconds = 1.5f;
constexpr float kElasticPeriod = 0.35f;
constexpr float kButtonRiseSeconds = 0.3f;
constexpr float kButtonOffsetOfWidth = 2.0f / 3.0f;
}  // namespace

G2GameWinLayer* G2GameWinLayer::create() { return engine::createObject<G2GameWinLayer>(); }

// The layout runs before the touch registration, so the sprites that buttons() hands out are
// already made by then.
void G2GameWinLayer::onEnter() {
    G2OverlayLayer::onEnter();
    initLayoutUI();
    registerTouchListener();
}

void G2GameWinLayer::initLayoutUI() {
    showBackdrop();
    if (gameResultType == GameResultType::Win) {
        buildLayout("game2/result/win.png", nextSprite, "game2/result/next.png",
                    &G2GameWinLayer::onWinTitleActionCompleted);
    } else if (gameResultType == GameResultType::Failed) {
        buildLayout("game2/result/gameover.png", replaySprite, "game2/result/replay.png",
                    &G2GameWinLayer::onFailedTitleActionCompleted);
    }
}

// One layout serves both results. secondButton refers to the field itself, nextSprite or
// replaySprite, so the sprite made here is the one showButtons and buttons() later read;
// onTitleLanded is the step to run once the title is down.
void G2GameWinLayer::buildLayout(const char* titlePicture, G2BaseSprite*& secondButton,
                                 const char* secondPicture, void (G2GameWinLayer::*onTitleLanded)()) {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    // When one of the three sprites cannot be made, the layout ends before it sets a position or
    // starts an action.
    if (G2SpriteLayout::ensureSprite(this, titleSprite, titlePicture, kContentZ) == nullptr ||
        G2SpriteLayout::ensureSprite(this, goBackSprite, "game2/result/goback.png", kContentZ) == nullptr ||
        G2SpriteLayout::ensureSprite(this, secondButton, secondPicture, kContentZ) == nullptr) {
        return;
    }
    // The width is fitted first because the height read next goes into both positions. On a 640 x
    // 960 screen the title becomes 480 wide; if that makes it 200 high, it rests at y 864 - 100 =
    // 764 and starts at 960 + 100 = 1060.
    G2SpriteLayout::fitWidth(titleSprite, kTitleWidthOfScreen * screen.width);
    const float titleHeight = titleSprite->getActualHeight();
    titleSprite->setTargetPosition(
        engine::Point2D(screen.width / 2, kTitleTopOfScreen * screen.height - titleHeight / 2));
    titleSprite->setPosition(screen.width / 2, screen.height + titleHeight / 2);

    goBackSprite->setScale(scale);
    secondButton->setScale(scale);
    // A go-back button 150 wide gives an offset of 100, which on a 640 wide screen puts the two
    // centres at x 220 and 420.
    const float offset = kButtonOffsetOfWidth * goBackSprite->getActualWidth();
    goBackSprite->setTargetPosition(engine::Point2D(screen.width / 2 - offset, screen.height / 3));
    secondButton->setTargetPosition(engine::Point2D(screen.width / 2 + offset, screen.height / 3));
    // Both buttons wait transparent, one button height below their targets, until showButtons
    // moves them.
    for (G2BaseSprite* button : {goBackSprite, secondButton}) {
        const engine::Point2D target = button->getTargetPosition();
        button->setPosition(target.x, target.y - button->getActualHeight());
        button->setOpacity(0);
    }

    titleSprite->runAction(engine::Sequence::create(
        {engine::EaseElasticOut::create(
             engine::MoveTo::create(kTitleDropSeconds, titleSprite->getTargetPosition()), kElasticPeriod),
         engine::CallFunc::create([this, onTitleLanded]() { (this->*onTitleLanded)(); })}));
}

void G2GameWinLayer::showButtons() {
    // A layout makes only one of nextSprite and replaySprite, so the one still null is skipped.
    for (G2BaseSprite* button : {goBackSprite, nextSprite, replaySprite}) {
        if (button == nullptr) continue;
        button->runAction(
            engine::Spawn::create({engine::MoveTo::create(kButtonRiseSeconds, button->getTargetPosition()),
                                   engine::FadeIn::create(kButtonRiseSeconds)}));
    }
}

void G2GameWinLayer::onWinTitleActionCompleted() { showButtons(); }

void G2GameWinLayer::onFailedTitleActionCompleted() {
    showButtons();
    showAds(AdsTypeBanner);
}

const char* G2GameWinLayer::spokenTitleKey() const {
    return gameResultType == GameResultType::Win ? "game2/result/win.png" : "game2/result/gameover.png";
}

std::vector<G2OverlayLayer::Button> G2GameWinLayer::buttons() {
    return {{goBackSprite, [this](float dt) { onGoBackSpriteClicked(dt); }, "onGoBackSpriteClicked"},
            {nextSprite, [this](float dt) { onNextSpriteClciked(dt); }, "onNextSpriteClciked"},
            {replaySprite, [this](float dt) { onReplaySpriteClicked(dt); }, "onReplaySpriteClicked"}};
}

void G2GameWinLayer::onGoBackSpriteClicked(float /*dt*/) { sendSpriteClickedMessage(G2MSG_RESULT_BACK); }

void G2GameWinLayer::onNextSpriteClciked(float /*dt*/) { sendSpriteClickedMessage(G2MSG_RESULT_NEXT); }

void G2GameWinLayer::onReplaySpriteClicked(float /*dt*/) { sendSpriteClickedMessage(G2MSG_RESULT_REPLAY); }

void G2GameWinLayer::sendSpriteClickedMessage(G2MessageEventType type) { sendOverlayMessage(type); }
