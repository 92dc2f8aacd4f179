// The number-path game's menu: layout, the drop-in of its buttons and where each button leads.
#include "game2/G2MenuLayer.h"

#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "framework/G2VisibleRect.h"
#include "framework/ShowChineseUtil.h"
#include "game2/G2PageNavigationUtil.h"
#include "game2/G2SpokenNames.h"
#include "game2/G2SpriteLayout.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/GlobalUserData.h"

namespace {
// Builds the menu in two stages: init adds only the backdrop and bands, and each entry lays those
// out again, places the logo and buttons, and then registers touch and key input. The layout
// stores a landing point on the start and quit buttons and leaves them at the top edge; the
// drop-in action then moves each one to its stored point. The links take their row from the start
// button's landing point, so they are placed after it. Sprites live in fields and are made once,
// and a later entry reuses them.
constexpr uint8_t kBackdropOpacity = 220;
constexpr int kBackdropZ = 0;
constexpr int kBackgroundZ = 1;
constexpr int kContentZ = 3;
constexpr float kButtonWidthOfScreen = 0.42f;
constexpr float kLogoWidthOfScreen = 0.8f;
constexpr float kLinkWidthOfScreen = 0.2f;
constexpr float kLinkInsetOfWidth = 0.6f;
// Both pulse factors multiply the scale that fits the link to the screen, so the pulse swings
// around the fitted size and not around the picture's own size.
constexpr float kLinkPulseLow = 0.95f;
constexpr float kLinkPulseHigh = 1.05f;
constexpr float kLinkPulseSeconds = 2.0f;
constexpr float kStartDropSeconds = 1.5f;
constexpr float kQuitDropSeconds = 0.8f;
constexpr float kDropElasticPeriod = 0.35f;
constexpr float kTipFontSize = 18.0f;
// The 2048 screen returns to this menu when it was opened with this entry index.
constexpr int kFromGame2EntryIndex = 50000;
const char* const kLogoPicture = "game2/menu/menu_logo.png";
const char* const kStartPicture = "game2/menu/menu_start.png";
const char* const kStartPressedPicture = "game2/menu/menu_start_pressed.png";
const char* const kQuitPicture = "game2/menu/menu_quit.png";
const char* const kQuitPressedPicture = "game2/menu/menu_quit_pressed.png";
const char* const kGlimmoPicture = "game2/menu/glimmo.png";
const char* const kZinqPicture = "glimmo/zinq.png";
}  // namespace

G2MenuLayer* G2MenuLayer::create() { return engine::createObject<G2MenuLayer>(); }

// Holds the pressed pictures as well as the normal ones, and the links' pictures even while the
// links are locked. A picture newly used by the layout has to be added here too.
std::vector<std::string> G2MenuLayer::pictures() {
    return {kLogoPicture,        kStartPicture,  kStartPressedPicture, kQuitPicture,
            kQuitPressedPicture, kGlimmoPicture, kZinqPicture};
}

bool G2MenuLayer::init() {
    if (!G2BaseLayer::init()) return false;
    // The backdrop and the screen's bands are there from the start (a screen made ready before it is
    // shown has them at the size they are drawn); entering lays them out again.
    initBackground();
    return true;
}

void G2MenuLayer::onEnter() {
    G2BaseLayer::onEnter();
    initBackground();
    initLayout();
    // Input is registered last, once the layout has run, and onExit removes both listeners, so
    // entering again does not pile up a second pair.
    registerTouchListener();
    registerKeyListener();
}

void G2MenuLayer::onExit() {
    G2BaseLayer::onExit();
    removeTouchListener();
    removeKeyListener();
}

void G2MenuLayer::initBackground() {
    // Both init and onEnter come through here. Without this check each entry would add another
    // translucent black layer and the screen behind would get darker.
    if (backdrop == nullptr) {
        backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropOpacity));
        addChild(backdrop, kBackdropZ);
    }
    G2SpriteLayout::placeScreenBands(this, backgroundTop, backgroundBottom, kBackgroundZ);
}

void G2MenuLayer::initLayout() {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float width = screen.width;
    const float height = screen.height;
    G2SpriteLayout::ensureSprite(this, logoSprite, kLogoPicture, kContentZ);
    G2SpriteLayout::ensureSprite(this, startButton, kStartPicture, kContentZ, kStartPressedPicture);
    G2SpriteLayout::ensureSprite(this, quitButton, kQuitPicture, kContentZ, kQuitPressedPicture);
    // Everything below uses these three without further checks. If one could not be made, the
    // links and the drop-in are skipped as well.
    if (logoSprite == nullptr || startButton == nullptr || quitButton == nullptr) return;

    const float buttonWidth = width * kButtonWidthOfScreen;
    G2SpriteLayout::fitWidth(logoSprite, width * kLogoWidthOfScreen);
    logoSprite->setPosition(width / 2, 2 * height / 3);

    // Each button is scaled against its on-screen width at this moment, so a later layout keeps it.
    for (G2BaseSprite* button : {startButton, quitButton}) {
        const float actualWidth = button->getActualWidth();
        if (actualWidth > 0.0f) button->setScale(buttonWidth / actualWidth);
        // The start height is set again on each entry, so the drop plays again even when the
        // buttons already rest at their landing points.
        button->setPosition(width / 2, height);
    }
    // The landing points are set after the loop because the quit button's distance uses the start
    // button's scaled height. On a screen 1500 high with a start button 100 high, start lands at
    // 600 and quit at 600 - 200 = 400.
    startButton->setTargetPosition(engine::Point2D(width / 2, 2 * height / 5));
    quitButton->setTargetPosition(
        engine::Point2D(width / 2, 2 * height / 5 - 2 * startButton->getActualHeight()));

    G2SpokenNames::table().markPictureButton(startButton, kStartPicture);
    G2SpokenNames::table().markPictureButton(quitButton, kQuitPicture);
    showGlimmoSprite();
    showZinqSprite();
    startBtnAction();
}

void G2MenuLayer::placeLinkSprite(G2BaseSprite*& link, const char* picture, bool atLeftEdge) {
    const float width = G2VisibleRect::getScreenSize().width;
    if (G2SpriteLayout::ensureSprite(this, link, picture, kContentZ) == nullptr) return;
    const float scale = G2SpriteLayout::scaleForWidth(link, width * kLinkWidthOfScreen);
    // The scale has to be set before the inset is read, since the inset is a share of the width on
    // screen. With a screen 1000 wide the link is 200 wide and the inset 120, so x is 120 at the
    // left or 880 at the right.
    link->setScale(scale);
    const float inset = kLinkInsetOfWidth * link->getActualWidth();
    const float y = startButton != nullptr ? startButton->getTargetPosition().y : 0.0f;
    link->setPosition(atLeftEdge ? inset : width - inset, y);
    G2SpokenNames::table().markPictureButton(link, picture);
    // ScaleTo aims at absolute scales, hence the multiplication. A link fitted at scale 0.5 swings
    // between 0.475 and 0.525, two seconds each way.
    link->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(kLinkPulseSeconds, scale * kLinkPulseLow),
                                  engine::ScaleTo::create(kLinkPulseSeconds, scale * kLinkPulseHigh)})));
}

void G2MenuLayer::showGlimmoSprite() {
    // The same check gates both links. While it fails the sprite is not made here and its field
    // stays as it was, null on a first entry.
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    placeLinkSprite(glimmoButton, kGlimmoPicture, true);
}

void G2MenuLayer::showZinqSprite() {
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    placeLinkSprite(zinqButton, kZinqPicture, false);
    if (zinqButton == nullptr) return;
    const engine::Size screen = G2VisibleRect::getScreenSize();
    // The label is made once, but its position and visibility are set again on each call, below
    // this block.
    if (to2048TipLabel == nullptr) {
        to2048TipLabel =
            engine::Label::createWithTTF(ShowChineseUtil::getInstance()->getGameTo2048TipTitle(),
                                         "glimmo/minijz.ttf", kTipFontSize * G2VisibleRect::getScale());
        if (to2048TipLabel == nullptr) return;
        to2048TipLabel->setAlignment(engine::TextHAlignment::CENTER);
        // The cast drops the fraction, so the line width is a whole number: a screen 1079 wide
        // gives 215, not 215.8.
        to2048TipLabel->setMaxLineWidth(
            static_cast<float>(static_cast<int>(kLinkWidthOfScreen * screen.width)));
        addChild(to2048TipLabel, kContentZ);
    }
    // Puts the label at the link's upper edge: a link at y 600 that is 200 high gives 700. It
    // therefore has to follow the placing of the link.
    to2048TipLabel->setPosition(zinqButton->getPositionX(),
                                zinqButton->getPositionY() + zinqButton->getActualHeight() / 2);
    to2048TipLabel->setVisible(GlobalUserData::getShow2048());
}

// Needs the landing points from initLayout. The elastic ease overshoots and settles; quit takes
// 0.8 seconds and start 1.5, so the lower button comes to rest first.
void G2MenuLayer::startBtnAction() {
    if (startButton == nullptr || quitButton == nullptr) return;
    startButton->runAction(engine::EaseElasticOut::create(
        engine::MoveTo::create(kStartDropSeconds, startButton->getTargetPosition()), kDropElasticPeriod));
    quitButton->runAction(engine::EaseElasticOut::create(
        engine::MoveTo::create(kQuitDropSeconds, quitButton->getTargetPosition()), kDropElasticPeriod));
}

bool G2MenuLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    // The result of the press tells the dispatcher whether this layer claims the touch and so gets
    // its end.
    return buttonPress.press(touch->getLocation(), {startButton, quitButton, glimmoButton, zinqButton});
}

void G2MenuLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // A button has to be in the press list above and in this table: the first lets it be pressed,
    // the second says what its release runs.
    buttonPress.release(this,
                        {
                            {startButton, [this](float) { onStartBtnClicked(); }, nullptr},
                            {quitButton, [this](float) { onQuitBtnClicked(); }, nullptr},
                            {glimmoButton, [this](float) { onGlimmoClicked(); }, nullptr},
                            {zinqButton, [this](float dt) { onZinqGameClicked(dt); }, "onZinqGameClicked"},
                        });
}

void G2MenuLayer::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (engine::isBackKey(code)) onQuitBtnClicked();
}

void G2MenuLayer::onStartBtnClicked() { G2PageNavigationUtil::NavigateToGamePage(); }

void G2MenuLayer::onQuitBtnClicked() { G2PageNavigationUtil::NavigateToQuit(); }

void G2MenuLayer::onGlimmoClicked() {
    onEvent("G2_ToGlimmo_Clicked");
    GlobalPageTransaction::gotoGlimmo();
    GlobalUserData::setShow2048();
}

void G2MenuLayer::onZinqGameClicked(float /*dt*/) {
    GlobalPageTransaction::goto2048(kFromGame2EntryIndex);
    GlobalUserData::setShow2048();
}
