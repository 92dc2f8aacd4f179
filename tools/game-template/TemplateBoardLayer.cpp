// The template game's board.
#include "TemplateBoardLayer.h"

#include "TemplateNavigation.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

namespace {
// Shows a plain coloured screen with a centred title and takes input while it is entered. onEnter
// builds the nodes and registers the listeners, and onExit removes the listeners before the base
// class leaves. The first back key release sets a flag and asks for the menu.
const char* const kTitle = "Board: back key for the menu";
const char* const kFont = "fonts/minijz.ttf";
constexpr float kTitleFontSize = 32.0f;
const engine::Color4B kBackground(30, 110, 60, 255);
}  // namespace

TemplateBoardLayer* TemplateBoardLayer::create() { return engine::createObject<TemplateBoardLayer>(); }

void TemplateBoardLayer::onEnter() {
    BaseLayer::onEnter();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* background = engine::LayerColor::create(kBackground, window.width, window.height);
    // Order -1 puts the background behind the title.
    if (background != nullptr) addChild(background, -1);
    engine::Label* title = engine::Label::createWithTTF(kTitle, kFont, kTitleFontSize);
    if (title != nullptr) {
        title->setPosition(window.width / 2, window.height / 2);
        addChild(title);
    }
    registerTouchListener();
    registerKeyListener();
}

void TemplateBoardLayer::onExit() {
    removeTouchListener();
    removeKeyListener();
    BaseLayer::onExit();
}

bool TemplateBoardLayer::onTouchBegin(engine::Touch*, engine::Event*) { return true; }

void TemplateBoardLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void TemplateBoardLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
    // Keys can still arrive while the fade runs, so the flag keeps a second release from starting
    // another scene change.
    if (left || !engine::isBackKey(code)) return;
    left = true;
    TemplateNavigation::NavigateToMenu();
}
