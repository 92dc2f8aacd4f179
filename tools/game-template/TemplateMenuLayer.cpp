// The template game's menu.
#include "TemplateMenuLayer.h"

#include "TemplateNavigation.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "shell/GlobalPageTransaction.h"

namespace {
// Shows a titled screen with two ways out: a finished tap goes to the board, and the back key goes
// to another game. onEnter builds the nodes and registers the listeners, and onExit removes the
// listeners again. Both exits share one flag, so whichever comes first decides.
const char* const kTitle = "Template game: tap to play";
const char* const kFont = "fonts/minijz.ttf";
constexpr float kTitleFontSize = 32.0f;
const engine::Color4B kBackground(40, 60, 120, 255);
}  // namespace

TemplateMenuLayer* TemplateMenuLayer::create() { return engine::createObject<TemplateMenuLayer>(); }

void TemplateMenuLayer::onEnter() {
    BaseLayer::onEnter();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* background = engine::LayerColor::create(kBackground, window.width, window.height);
    if (background != nullptr) addChild(background, -1);
    engine::Label* title = engine::Label::createWithTTF(kTitle, kFont, kTitleFontSize);
    if (title != nullptr) {
        title->setPosition(window.width / 2, window.height / 2);
        addChild(title);
    }
    registerTouchListener();
    registerKeyListener();
}

void TemplateMenuLayer::onExit() {
    removeTouchListener();
    removeKeyListener();
    BaseLayer::onExit();
}

// Accepts the touch without acting on it; the board opens when the touch ends.
bool TemplateMenuLayer::onTouchBegin(engine::Touch*, engine::Event*) { return true; }

void TemplateMenuLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // One way out per screen: a second tap or key during the fade asks for nothing more.
    if (left) return;
    left = true;
    TemplateNavigation::NavigateToBoard();
}

void TemplateMenuLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (left || !engine::isBackKey(code)) return;
    left = true;
    // This exit leaves the template game, so it goes through the shell's transaction and not
    // through TemplateNavigation.
    GlobalPageTransaction::gotoGlimmo();
}
