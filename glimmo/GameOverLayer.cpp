// The star game's game-over overlay.
#include "glimmo/GameOverLayer.h"

#include "engine/input/Touch.h"
#include "framework/ScaleUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/VisibleRect.h"
#include "glimmo/StarSpokenNames.h"

namespace {
// Lays a title and two picture buttons over the game and turns a tap on a button into a message.
// Entering the layer builds whatever nodes are still missing, places them and only then starts
// listening for touches; leaving it stops the listening. The start of a touch goes to buttonPress
// with the two buttons, and its end hands over the callback that belongs to each.
constexpr int kChildZ = 1;
constexpr float kButtonWidthShare = 0.4f;
constexpr float kTitleFontSize = 60.0f;
constexpr float kButtonOffsetWidths = 0.6f;
const char* const kFontFile = "glimmo/minijz.ttf";
const char* const kCancelPicture = "glimmo/cancel_game.png";
const char* const kRestartPicture = "glimmo/restart_game.png";
}  // namespace

GameOverLayer* GameOverLayer::create() { return engine::createObject<GameOverLayer>(); }

void GameOverLayer::onEnter() {
    BaseLayer::onEnter();
    showBackgroundColorLayer();
    showGameOver();
    registerTouchListener();
}

void GameOverLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener();
}

// Runs on each onEnter(), so a layer that is entered again keeps its title and buttons and only
// repeats the sizes, positions and spoken names.
void GameOverLayer::showGameOver() {
    engine::Size screen = VisibleRect::getScreenSize();
    if (titleLabel == nullptr) {
        titleLabel = engine::Label::createWithTTF(ShowChineseUtil::getInstance()->getGameOverTitle(),
                                                  kFontFile, kTitleFontSize * VisibleRect::getScaleX());
        addChild(titleLabel, kChildZ);
    }
    // Each pair holds the address of a member, so the loop fills cancelButton and restartButton
    // themselves, not copies.
    for (auto [field, picture] : {std::pair<BaseSprite**, const char*>{&cancelButton, kCancelPicture},
                                  std::pair<BaseSprite**, const char*>{&restartButton, kRestartPicture}}) {
        if (*field == nullptr) {
            *field = BaseSprite::create(picture);
            addChild(*field, kChildZ);
        }
    }
    // One factor, taken from the cancel picture, scales both buttons, so they come out equally
    // wide only if the pictures are.
    float k = ScaleUtil::toWidth(cancelButton, screen.width * kButtonWidthShare);
    cancelButton->setScale(k);
    restartButton->setScale(k);
    titleLabel->setPosition(screen.width / 2, screen.height / 2 + titleLabel->getContentSize().height);
    float buttonY = screen.height / 2 - cancelButton->getActualHeight();
    // The two centres lie 0.6 of a button's width either side of the middle: on a screen 1000 wide
    // with buttons 400 wide they are at 260 and 740, which leaves 80 between the buttons. The
    // scale has to be set before this, since the offsets use the actual widths.
    cancelButton->setPosition(screen.width / 2 - kButtonOffsetWidths * cancelButton->getActualWidth(),
                              buttonY);
    restartButton->setPosition(screen.width / 2 + kButtonOffsetWidths * restartButton->getActualWidth(),
                               buttonY);
    SpokenNames::markDialog(this, titleLabel->getString());
    StarSpokenNames::table().markPictureButton(cancelButton, kCancelPicture);
    StarSpokenNames::table().markPictureButton(restartButton, kRestartPicture);
}

bool GameOverLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    buttonPress.press(touch->getLocation(), {cancelButton, restartButton});
    // True wherever the touch falls, on a button or beside both.
    return true;
}

void GameOverLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    buttonPress.release(
        this, {
                  {cancelButton, [this](float dt) { onCancelGameClicked(dt); }, "onCancelGameClicked"},
                  {restartButton, [this](float dt) { onRestartGameClicked(dt); }, "onRestartGameClicked"},
              });
}

void GameOverLayer::onCancelGameClicked(float /*dt*/) { sendMessage(MessageEvent(MSG_GAMEOVER_QUIT), true); }

void GameOverLayer::onRestartGameClicked(float /*dt*/) {
    // The message goes out before the removal, because the removal may end this layer's life;
    // nothing that uses the layer may follow it.
    sendMessage(MessageEvent(MSG_GAMEOVER_RESTART), true);
    removeFromParentAndCleanup(true);
}
