// The star menu's layout and its press-and-release buttons.
#include "glimmo/GameMenuLayerPresenter.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "framework/ScaleUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/VisibleRect.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/GlimmoUserData.h"
#include "glimmo/PageNavigationUtil.h"
#include "glimmo/StarSpokenNames.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/GlobalUserData.h"

namespace {

// Lays out the star menu from the screen size and turns a press and release on a button into a
// screen change, a quit or a jump to another game. Each onEnter runs the layout again, creating
// sprites the first time and reusing them afterwards. The order matters: the buttons are placed by
// the title, and the two links by the buttons. buttonPress carries the marked button from
// onTouchBegin to onTouchEnded, which supplies the handlers.
constexpr int kTitleZ = 1;
constexpr int kButtonZ = 2;
constexpr float kTitleWidthShare = 0.9f;
constexpr float kTitleHeightShare = 0.72f;
constexpr float kButtonWidthShare = 0.42f;
constexpr float kStartHeightShare = 0.45f;
// Measured from centre to centre, so buttons of equal height keep 0.8 of a height free between
// them.
constexpr float kButtonGapHeights = 1.8f;
constexpr float kLinkWidthShare = 0.2f;
// Distance of a link's centre from the screen edge in link widths: half the link takes 0.5, which
// leaves a margin of 0.1.
constexpr float kLinkInsetWidths = 0.6f;
constexpr float kPulseSeconds = 2.0f;
constexpr float kPulseLow = 0.95f;
constexpr float kPulseHigh = 1.05f;
constexpr float kTipFontSize = 18.0f;

const char* const kFontFile = "glimmo/minijz.ttf";
const char* const kTitlePicture = "glimmo/title_glimmo.png";
const char* const kStartPicture = "glimmo/menu_start.png";
const char* const kRestorePicture = "glimmo/menu_restore_game.png";
const char* const kRestoreGreyPicture = "glimmo/menu_restore_game_black.png";
const char* const kQuitPicture = "glimmo/menu_quit.png";
const char* const kZinqPicture = "glimmo/zinq.png";
const char* const kZinq2Picture = "glimmo/zinq2.png";

}  // namespace

GameMenuLayerPresenter::GameMenuLayerPresenter(GameMenuLayer* menuLayer) : layer(menuLayer) {}

std::vector<std::string> GameMenuLayerPresenter::pictures() {
    // Both restore pictures are listed, since the saved board decides only at layout time which
    // one is shown.
    return {kTitlePicture, kStartPicture, kRestorePicture, kRestoreGreyPicture,
            kQuitPicture,  kZinqPicture,  kZinq2Picture};
}

void GameMenuLayerPresenter::onEnter() {
    BasePresenter::onEnter();
    initLayout();
}

void GameMenuLayerPresenter::initLayout() {
    initTitleLayout();
    initMenuItemButton();
}

// The field comes in by reference so that the new sprite lands in the presenter's member, where
// the layout and touch methods look for it.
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
    titleSprite->setScale(ScaleUtil::toWidth(titleSprite, screen.width * kTitleWidthShare));
    titleSprite->setPosition(screen.width / 2, screen.height * kTitleHeightShare);
}

// Needs the title in place, because the start button's height is limited by the title's position.
void GameMenuLayerPresenter::initMenuItemButton() {
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(startButton, kStartPicture);
    // Asked once, so that the restore button's picture and its mark below rest on the same answer.
    bool saved = GlimmoData::getInstance()->hasSavedBoard();
    makeButton(restoreButton, saved ? kRestorePicture : kRestoreGreyPicture);
    makeButton(quitButton, kQuitPicture);

    // One factor, taken from the start picture, serves all three buttons, so their pictures keep
    // their sizes relative to each other.
    float k = ScaleUtil::toWidth(startButton, screen.width * kButtonWidthShare);
    for (BaseSprite* button : {startButton, restoreButton, quitButton}) button->setScale(k);

    float x = screen.width / 2;
    float y1 = screen.height * kStartHeightShare;
    float belowTitle = titleSprite->getPositionY() - titleSprite->getContentSize().height / 2 -
                       startButton->getActualHeight();
    // When the title reaches too far down, the start button gives way, and the other two move with
    // it because they are placed from y1.
    if (y1 > belowTitle) y1 = belowTitle;
    // With buttons 100 high and y1 at 450, y2 becomes 270 and y3 becomes 90.
    float y2 = y1 - kButtonGapHeights * restoreButton->getActualHeight();
    float y3 = y2 - kButtonGapHeights * quitButton->getActualHeight();
    startButton->setPosition(x, y1);
    restoreButton->setPosition(x, y2);
    quitButton->setPosition(x, y3);
    for (BaseSprite* button : {startButton, quitButton})
        StarSpokenNames::table().markPictureButton(button, button->getNormalPicture());
    StarSpokenNames::table().markPictureButton(restoreButton, restoreButton->getNormalPicture(), !saved);

    // The links come last because they take their heights from the start and restore buttons
    // placed above.
    showZinqSprite();
    showZinq2Sprite();
}

void GameMenuLayerPresenter::runPulse(BaseSprite* link, float k) {
    // A repeated layout would otherwise start a second endless pulse that competes with the first
    // for the scale.
    link->stopAllActions();
    // The targets are multiples of k, not of the current scale, so the pulse does not drift: k =
    // 0.5 swings between 0.475 and 0.525, four seconds a round.
    link->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kPulseSeconds, k * kPulseLow),
        engine::ScaleTo::create(kPulseSeconds, k * kPulseHigh),
    })));
}

void GameMenuLayerPresenter::showZinqSprite() {
    // While the links are not allowed, this returns before zinqButton and its label are made, and
    // both stay null.
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(zinqButton, kZinqPicture);
    float k = ScaleUtil::toWidth(zinqButton, screen.width * kLinkWidthShare);
    // Set before the position, which is reckoned from the button's actual size.
    zinqButton->setScale(k);
    zinqButton->setPosition(screen.width - kLinkInsetWidths * zinqButton->getActualWidth(),
                            startButton->getPositionY() - kLinkInsetWidths * zinqButton->getActualHeight());
    runPulse(zinqButton, k);
    StarSpokenNames::table().markPictureButton(zinqButton, kZinqPicture);

    if (to2048TipLabel == nullptr) {
        to2048TipLabel = engine::Label::createWithTTF(ShowChineseUtil::getInstance()->getGameTo2048TipTitle(),
                                                      kFontFile, kTipFontSize * VisibleRect::getScale());
        to2048TipLabel->setAlignment(engine::TextHAlignment::CENTER);
        // The casts drop the fraction, so a link 215.7 wide wraps its tip at 215.
        to2048TipLabel->setMaxLineWidth(static_cast<float>(static_cast<int>(zinqButton->getActualWidth())));
        layer->addChild(to2048TipLabel, kButtonZ);
    }
    to2048TipLabel->setPosition(zinqButton->getPositionX(),
                                zinqButton->getPositionY() + zinqButton->getActualHeight() / 2);
    // Read at each layout rather than once at creation, because onZinqGameClicked calls
    // setShow2048 on the same data.
    to2048TipLabel->setVisible(GlimmoUserData::getInstance()->getShow2048());
}

void GameMenuLayerPresenter::showZinq2Sprite() {
    if (!GlobalUserData::isCanShowGlimmoGame()) return;
    engine::Size screen = VisibleRect::getScreenSize();
    makeButton(zinq2Button, kZinq2Picture);
    float k = ScaleUtil::toWidth(zinq2Button, screen.width * kLinkWidthShare);
    zinq2Button->setScale(k);
    // Mirrors the inset of the other link at the left edge, level with the restore button.
    zinq2Button->setPosition(kLinkInsetWidths * zinq2Button->getActualWidth(), restoreButton->getPositionY());
    runPulse(zinq2Button, k);
    StarSpokenNames::table().markPictureButton(zinq2Button, kZinq2Picture);
}

bool GameMenuLayerPresenter::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    return buttonPress.press(touch->getLocation(),
                             {startButton, restoreButton, quitButton, zinqButton, zinq2Button});
}

void GameMenuLayerPresenter::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameMenuLayerPresenter::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Binds the same five buttons that onTouchBegin offers; one left out here could be pressed but
    // would have no handler. The handlers capture this and get the layer as timer owner, which
    // holds its presenter until its own destructor.
    buttonPress.release(
        layer, {
                   {startButton, [this](float dt) { onStartGameClicked(dt); }, "onStartGameClicked"},
                   {restoreButton, [this](float dt) { onReStoreGameClicked(dt); }, "onReStoreGameClicked"},
                   {quitButton, [this](float dt) { onQuitGameClicked(dt); }, "onQuitGameClicked"},
                   {zinqButton, [this](float dt) { onZinqGameClicked(dt); }, "onZinqGameClicked"},
                   {zinq2Button, [this](float dt) { onZinq2GameClicked(dt); }, "onZinq2GameClicked"},
               });
}

void GameMenuLayerPresenter::onStartGameClicked(float /*dt*/) { PageNavigationUtil::NavigateToGameLayer(); }

void GameMenuLayerPresenter::onReStoreGameClicked(float /*dt*/) {
    // The grey restore button takes presses too, so this check is what makes a tap without a saved
    // board do nothing.
    if (GlimmoData::getInstance()->hasSavedBoard()) PageNavigationUtil::NavigateToRestoreGameLayer();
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
