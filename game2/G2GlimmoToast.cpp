// The star-game invitation on the number-path board.
#include "game2/G2GlimmoToast.h"

#include "engine/actions/MoveTo.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2SpokenNames.h"
#include "game2/G2SpriteLayout.h"
#include "shell/GlobalUserData.h"

namespace {

// Places a banner and its close button above the top edge of the screen, stores where each should
// rest, and leaves a timer on the parent node to slide them down to those targets. Closing sends
// both up again from wherever the banner stands. The two sprites share one scale and one height
// throughout, so they move as a single piece.
constexpr float kToastWidthOfScreen = 0.8f;
constexpr float kToastRestOfHeight = 1.05f;
constexpr float kToastDelaySeconds = 6.0f;
constexpr float kToastSlideSeconds = 0.3f;

}  // namespace

void G2GlimmoToast::show(engine::Node* parent, int z) {
    // The flag is set only past this check, so a call made while the star game is closed does not
    // use up the one showing. close() leaves the flag set, so a closed toast does not come back.
    if (!GlobalUserData::isCanShowGlimmoGame() || !GlobalUserData::getShow2048() || isShown) {
        return;
    }
    isShown = true;
    G2SpriteLayout::ensureSprite(parent, gotoGlimmoSprite, "game2/toast_bg.png", z);
    G2SpriteLayout::ensureSprite(parent, closeGotoGlimmoSprite, "game2/close_x.png", z);
    if (gotoGlimmoSprite == nullptr || closeGotoGlimmoSprite == nullptr) return;
    for (G2BaseSprite* button : {gotoGlimmoSprite, closeGotoGlimmoSprite})
        G2SpokenNames::table().markPictureButton(button, button->getNormalPicture());
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2SpriteLayout::scaleForWidth(gotoGlimmoSprite, kToastWidthOfScreen * screen.width);
    gotoGlimmoSprite->setScale(scale);
    closeGotoGlimmoSprite->setScale(scale);
    // Measured after scaling, since the positions depend on it. With a height of 100 on a 960 high
    // screen the toast starts at y 1060 and rests at 960 - 52.5 = 907.5, a gap of 2.5 below the
    // top edge.
    const float toastHeight = gotoGlimmoSprite->getActualHeight();
    const float startY = screen.height + toastHeight;
    const float restY = screen.height - kToastRestOfHeight * toastHeight / 2;
    // Lines up the right edges: on a 640 wide screen the toast is 512 wide and ends at x 576, so a
    // close button 60 wide is centred at 546.
    const float closeX = screen.width / 2 + gotoGlimmoSprite->getActualWidth() / 2 -
                         closeGotoGlimmoSprite->getActualWidth() / 2;
    gotoGlimmoSprite->setPosition(screen.width / 2, startY);
    gotoGlimmoSprite->setTargetPosition(engine::Point2D(screen.width / 2, restY));
    closeGotoGlimmoSprite->setPosition(closeX, startY);
    closeGotoGlimmoSprite->setTargetPosition(engine::Point2D(closeX, restY));
    parent->scheduleOnce([this](float) { slideIn(); }, kToastDelaySeconds, "showGotoGlimmoToast");
}

void G2GlimmoToast::slideIn() {
    for (G2BaseSprite* sprite : {gotoGlimmoSprite, closeGotoGlimmoSprite}) {
        if (sprite != nullptr)
            sprite->runAction(engine::MoveTo::create(kToastSlideSeconds, sprite->getTargetPosition()));
    }
}

void G2GlimmoToast::close() {
    if (gotoGlimmoSprite == nullptr) return;
    // One height serves both sprites, taken from the toast, while each keeps its own x, so they
    // leave side by side.
    const float awayY = gotoGlimmoSprite->getPositionY() + gotoGlimmoSprite->getActualHeight();
    for (G2BaseSprite* sprite : {gotoGlimmoSprite, closeGotoGlimmoSprite}) {
        if (sprite != nullptr) {
            sprite->runAction(
                engine::MoveTo::create(kToastSlideSeconds, engine::Point2D(sprite->getPositionX(), awayY)));
        }
    }
}
