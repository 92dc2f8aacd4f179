// The out-of-chances overlay: a still title with a confirm and a go-back button.
#include "game2/G2GameChanceUseUpLayer.h"

#include "framework/G2VisibleRect.h"
#include "game2/G2SpriteLayout.h"

namespace {
constexpr int kContentZ = 0;
constexpr float kTitleWidthOfScreen = 0.9f;
// Each button's centre lies this share of its own width from the screen's middle: a 120-wide
// button is centred 80 away, which leaves 20 between the middle and its near edge.
constexpr float kButtonOffsetOfWidth = 2.0f / 3.0f;
}  // namespace

G2GameChanceUseUpLayer* G2GameChanceUseUpLayer::create() {
    return engine::createObject<G2GameChanceUseUpLayer>();
}

void G2GameChanceUseUpLayer::onEnter() {
    G2OverlayLayer::onEnter();
    initUILayout();
    registerTouchListener();
}

void G2GameChanceUseUpLayer::initUILayout() {
    showBackdrop();
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    // A missing title is skipped and the buttons are still laid out. The width is fitted first
    // because the position is derived from the resulting height.
    if (G2SpriteLayout::ensureSprite(this, titleSprite, "game2/chance_use_up/chance_use_up_title.png",
                                     kContentZ)) {
        G2SpriteLayout::fitWidth(titleSprite, kTitleWidthOfScreen * screen.width);
        titleSprite->setPosition(screen.width / 2, screen.height / 2 + titleSprite->getActualHeight());
    }
    // Both buttons are needed for the row. If the confirm sprite fails, the go-back sprite is not
    // requested at all.
    if (G2SpriteLayout::ensureSprite(this, confirmSprite, "game2/chance_use_up/confirm.png", kContentZ) ==
            nullptr ||
        G2SpriteLayout::ensureSprite(this, goBackSprite, "game2/result/goback.png", kContentZ) == nullptr) {
        return;
    }
    confirmSprite->setScale(scale);
    goBackSprite->setScale(scale);
    // The confirm button's height sets the row for both, so the two stay level even if their
    // images differ in height.
    const float y = screen.height / 2 - confirmSprite->getActualHeight();
    confirmSprite->setPosition(screen.width / 2 + kButtonOffsetOfWidth * confirmSprite->getActualWidth(), y);
    goBackSprite->setPosition(screen.width / 2 - kButtonOffsetOfWidth * goBackSprite->getActualWidth(), y);
}

std::vector<G2OverlayLayer::Button> G2GameChanceUseUpLayer::buttons() {
    // The board does not answer the confirmation: the overlay stays, and so do its buttons.
    return {{confirmSprite, [this](float dt) { onConfirmBtnClicked(dt); }, "onConfirmBtnClicked", false},
            {goBackSprite, [this](float dt) { onCancelBtnClicked(dt); }, "onCancelBtnClicked"}};
}

void G2GameChanceUseUpLayer::onConfirmBtnClicked(float /*dt*/) {
    // The board's handler has no case for this message; it just refreshes the chance count and the
    // toast.
    sendOverlayMessage(G2MSG_CHANCE_USE_UP_CONFIRM);
}

void G2GameChanceUseUpLayer::onCancelBtnClicked(float /*dt*/) {
    // On this message the board removes the overlay and goes to the menu page.
    sendOverlayMessage(G2MSG_CHANCE_USE_UP_CANCEL);
}
