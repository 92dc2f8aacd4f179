// The star game's pause overlay.
#include "glimmo/GamePauseLayer.h"

#include "engine/input/Touch.h"
#include "framework/ScaleUtil.h"
#include "framework/VisibleRect.h"
#include "glimmo/StarSpokenNames.h"

namespace {
// Lays a continue and a cancel button over the paused game. Entering creates the missing buttons,
// places them and then registers for touches, which leaving undoes. A touch passes through
// buttonPress, and its release picks the callback: cancel sends a quit message, while continue
// just takes the layer away.
constexpr int kButtonZ = 1;
constexpr float kButtonWidthShare = 0.4f;
const char* const kCancelPicture = "glimmo/cancel_game.png";
const char* const kContinuePicture = "glimmo/continue_game.png";
}  // namespace

GamePauseLayer* GamePauseLayer::create() { return engine::createObject<GamePauseLayer>(); }

void GamePauseLayer::onEnter() {
    BaseLayer::onEnter();
    showBackgroundColorLayer();
    initGameSprite();
    registerTouchListener();
}

void GamePauseLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener();
}

// Safe to run on each entry: a button is created and added only while its member is null, and the
// layout is done afresh.
void GamePauseLayer::initGameSprite() {
    engine::Size screen = VisibleRect::getScreenSize();
    for (auto [field, picture] : {std::pair<BaseSprite**, const char*>{&cancelButton, kCancelPicture},
                                  std::pair<BaseSprite**, const char*>{&continueButton, kContinuePicture}}) {
        if (*field == nullptr) {
            *field = BaseSprite::create(picture);
            addChild(*field, kButtonZ);
        }
    }
    // The factor comes from the cancel picture alone and is applied to both buttons.
    float k = ScaleUtil::toWidth(cancelButton, screen.width * kButtonWidthShare);
    cancelButton->setScale(k);
    continueButton->setScale(k);
    // The buttons are stacked one button height below and above the middle: with a screen 1000
    // high and buttons 200 high, cancel sits at 300 and continue at 700, with 200 free between
    // them.
    cancelButton->setPosition(screen.width / 2, screen.height / 2 - cancelButton->getActualHeight());
    continueButton->setPosition(screen.width / 2, screen.height / 2 + continueButton->getActualHeight());
    SpokenNames::markDialog(this, StarSpokenNames::name("pause_dialog"));
    StarSpokenNames::table().markPictureButton(continueButton, kContinuePicture);
    StarSpokenNames::table().markPictureButton(cancelButton, kCancelPicture);
}

bool GamePauseLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    buttonPress.press(touch->getLocation(), {cancelButton, continueButton});
    return true;
}

void GamePauseLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    buttonPress.release(
        this, {
                  {cancelButton, [this](float dt) { onCancelGameClicked(dt); }, "onCancelGameClicked"},
                  {continueButton, [this](float dt) { onContinueGameClicked(dt); }, "onContinueGameClicked"},
              });
}

// Leaves the overlay in place, unlike continue; what happens next is up to the receiver of the
// message.
void GamePauseLayer::onCancelGameClicked(float /*dt*/) {
    sendMessage(MessageEvent(MSG_PAUSE_QUIT_GAME), true);
}

// No message is sent here, so a listener that must know of the resumption has to learn it from the
// layer's removal.
void GamePauseLayer::onContinueGameClicked(float /*dt*/) { removeFromParentAndCleanup(true); }
