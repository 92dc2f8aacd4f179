// The star menu's layout and its press-and-release buttons.
#include "glimmo/GameMenuLayerPresenter.h"

#include "engine/Director.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"
#include "framework/ShowChineseUtil.h"
#include "framework/VisibleRect.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/GlimmoUserData.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/GlobalUserData.h"
#include "shell/PageNavigationUtil.h"

namespace {

constexpr int kTitleZ = 1;
constexpr int kButtonZ = 2;
constexpr float kTitleWidthShare = 0.9f;
constexpr float kTitleHeightShare = 0.72f;
constexpr float kButtonWidthShare = 0.42f;
constexpr float kStartHeightShare = 0.45f;
constexpr float kButtonGapHeights = 1.8f;
constexpr float kLinkWidthShare = 0.2f;
constexpr float kLinkInsetWidths = 0.6f;
constexpr float kPulseSeconds = 2.0f;
constexpr float kPulseLow = 0.95f;
constexpr float kPulseHigh = 1.05f;
constexpr float kTipFontSize = 18.0f;
constexpr float kClickDelaySeconds = 0.1f;

const char* const kFontFile = "glimmo/minijz.ttf";
const char* const kTitlePicture = "glimmo/title_glimmo.png";
const char* const kStartPicture = "glimmo/menu_start.png";
const char* const kRestorePicture = "glimmo/menu_restore_game.png";
const char* const kRestoreGreyPicture = "glimmo/menu_restore_game_black.png";
const char* const kQuitPicture = "glimmo/menu_quit.png";
const char* const kZinqPicture = "glimmo/zinq.png";
const char* const kZinq2Picture = "glimmo/zinq2.png";

// A picture that failed to load has width 0; it then keeps scale 1 instead of dividing by zero.
float scaleToWidth(const engine::Node* node, float width) {
    float pictureWidth = node->getContentSize().width;
    return pictureWidth > 0 ? width / pictureWidth : 1.0f;
}

bool hits(const engine::Node* node, const engine::Point2D& location) {
    return node != nullptr && node->getBoundingBox().containsPoint(location);
}

}  // namespace

GameMenuLayerPresenter::GameMenuLayerPresenter(GameMenuLayer* menuLayer) : layer(menuLayer) {}

void GameMenuLayerPresenter::onEnter() {
    BasePresenter::onEnter();
    initLayout();
}

void GameMenuLayerPresenter::initLayout() {
    initTitleLayout();
    initMenuItemButton();
}

BaseSprite* GameMenuLayerPresenter::makeButton(BaseSprite*& field, const char* picture) {
    if (field == nullptr) {
        field = BaseSprite::create(picture);
        layer->addChild(field, kButtonZ);
    }
    return field;
}

void GameMenuLayerPresenter::initTitleLayout() {
    engine::Size screen = VisibleRect::getScreenSize();
    if (titleSprite == nullptr) {
        titleSprite = BaseSprite::create(kTitlePicture);
        layer->addChild(titleSprite, kTitleZ);
    }
    titleSprite->setScale(scaleToWidth(titleSprite, screen.width * kTitleWidthShare));
    titleSprite->setPosition(screen.width / 2, screen.height * kTitleHeightShare);
}

void GameMenuLayerPresenter::initMenuItemButton() {
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(startButton, kStartPicture);
    bool saved = !GlimmoUserData::getInstance()->getLastStars().empty();
    makeButton(restoreButton, saved ? kRestorePicture : kRestoreGreyPicture);
    makeButton(quitButton, kQuitPicture);

    float k = scaleToWidth(startButton, screen.width * kButtonWidthShare);
    for (BaseSprite* button : {startButton, restoreButton, quitButton}) button->setScale(k);

    float x = screen.width / 2;
    float y1 = screen.height * kStartHeightShare;
    float belowTitle =
        titleSprite->getPositionY() - titleSprite->getContentSize().height / 2 - startButton->getActualHeight();
    if (y1 > belowTitle) y1 = belowTitle;
    float y2 = y1 - kButtonGapHeights * restoreButton->getActualHeight();
    float y3 = y2 - kButtonGapHeights * quitButton->getActualHeight();
    startButton->setPosition(x, y1);
    restoreButton->setPosition(x, y2);
    quitButton->setPosition(x, y3);

    showZinqSprite();
    showZinq2Sprite();
}

void GameMenuLayerPresenter::runPulse(BaseSprite* link, float k) {
    link->stopAllActions();
    link->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kPulseSeconds, k * kPulseLow),
        engine::ScaleTo::create(kPulseSeconds, k * kPulseHigh),
    })));
}

void GameMenuLayerPresenter::showZinqSprite() {
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(zinqButton, kZinqPicture);
    float k = scaleToWidth(zinqButton, screen.width * kLinkWidthShare);
    zinqButton->setScale(k);
    zinqButton->setPosition(screen.width - kLinkInsetWidths * zinqButton->getActualWidth(),
                            startButton->getPositionY() - kLinkInsetWidths * zinqButton->getActualHeight());
    runPulse(zinqButton, k);

    if (to2048TipLabel == nullptr) {
        to2048TipLabel = engine::Label::createWithTTF(ShowChineseUtil::getInstance()->getGameTo2048TipTitle(),
                                                      kFontFile, kTipFontSize * VisibleRect::getScale());
        to2048TipLabel->setAlignment(engine::TextHAlignment::CENTER);
        to2048TipLabel->setMaxLineWidth(static_cast<float>(static_cast<int>(zinqButton->getActualWidth())));
        layer->addChild(to2048TipLabel, kButtonZ);
    }
    to2048TipLabel->setPosition(zinqButton->getPositionX(),
                                zinqButton->getPositionY() + zinqButton->getActualHeight() / 2);
    to2048TipLabel->setVisible(GlimmoUserData::getInstance()->getShow2048());
}

void GameMenuLayerPresenter::showZinq2Sprite() {
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(zinq2Button, kZinq2Picture);
    float k = scaleToWidth(zinq2Button, screen.width * kLinkWidthShare);
    zinq2Button->setScale(k);
    zinq2Button->setPosition(kLinkInsetWidths * zinq2Button->getActualWidth(), restoreButton->getPositionY());
    runPulse(zinq2Button, k);
}

bool GameMenuLayerPresenter::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    engine::Point2D location = touch->getLocation();
    touchedSprite = nullptr;
    for (BaseSprite* button : {startButton, restoreButton, quitButton, zinqButton, zinq2Button}) {
        if (hits(button, location)) touchedSprite = button;
    }
    if (touchedSprite == nullptr) return false;
    touchedSprite->setTouchStatus(true);
    return true;
}

void GameMenuLayerPresenter::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameMenuLayerPresenter::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (touchedSprite == nullptr) return;
    struct Route {
        BaseSprite* button;
        void (GameMenuLayerPresenter::*handler)(float);
        const char* key;
    };
    const Route routes[] = {
        {startButton, &GameMenuLayerPresenter::onStartGameClicked, "onStartGameClicked"},
        {restoreButton, &GameMenuLayerPresenter::onReStoreGameClicked, "onReStoreGameClicked"},
        {quitButton, &GameMenuLayerPresenter::onQuitGameClicked, "onQuitGameClicked"},
        {zinqButton, &GameMenuLayerPresenter::onZinqGameClicked, "onZinqGameClicked"},
        {zinq2Button, &GameMenuLayerPresenter::onZinq2GameClicked, "onZinq2GameClicked"},
    };
    for (const Route& route : routes) {
        if (route.button == touchedSprite) {
            auto handler = route.handler;
            layer->scheduleOnce([this, handler](float dt) { (this->*handler)(dt); }, kClickDelaySeconds, route.key);
        }
    }
    touchedSprite->setTouchStatus(false);
    touchedSprite = nullptr;
}

void GameMenuLayerPresenter::onStartGameClicked(float /*dt*/) { PageNavigationUtil::NavigateToGameLayer(); }

void GameMenuLayerPresenter::onReStoreGameClicked(float /*dt*/) {
    if (!GlimmoUserData::getInstance()->getLastStars().empty()) PageNavigationUtil::NavigateToRestoreGameLayer();
}

void GameMenuLayerPresenter::onQuitGameClicked(float /*dt*/) { engine::Director::getInstance()->end(); }

void GameMenuLayerPresenter::onZinqGameClicked(float /*dt*/) {
    layer->onEvent("Glimmo_To2048_Clicked");
    GlobalPageTransaction::goto2048();
    GlimmoUserData::getInstance()->setShow2048();
}

void GameMenuLayerPresenter::onZinq2GameClicked(float /*dt*/) {
    layer->onEvent("Glimmo_Game2_Clicked");
    GlobalPageTransaction::gotoTallo();
}
