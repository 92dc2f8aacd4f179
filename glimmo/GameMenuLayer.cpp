// The star game's menu screen.
#include "glimmo/GameMenuLayer.h"

#include <new>

#include "glimmo/GameMenuLayerPresenter.h"
#include "glimmo/GlimmoGame.h"
#include "glimmo/PageNavigationUtil.h"

// Passes the star menu's life cycle and touches to a presenter that init creates and the
// destructor releases. onEnter lets the presenter build its buttons before the touch listener is
// registered, so a touch finds them in place. The back key goes straight to
// PageNavigationUtil::Quit, without the presenter.
GameMenuLayer* GameMenuLayer::create() { return engine::createObject<GameMenuLayer>(); }

GameMenuLayer::~GameMenuLayer() {
    if (presenter != nullptr) presenter->release();
}

bool GameMenuLayer::init() {
    if (!BaseLayer::init()) return false;
    presenter = new (std::nothrow) GameMenuLayerPresenter(this);
    // Failing here leaves presenter null, which the destructor checks for before it releases.
    if (presenter == nullptr) return false;
    showBackgroundLayer(GlimmoGame::kBackgroundPicture);
    return true;
}

void GameMenuLayer::onEnter() {
    BaseLayer::onEnter();
    getWallScore();
    presenter->onEnter();
    registerTouchListener();
    registerKeyListener();
}

void GameMenuLayer::onExit() {
    BaseLayer::onExit();
    presenter->onExit();
    removeTouchListener();
    removeKeyListener();
}

bool GameMenuLayer::onTouchBegin(engine::Touch* touch, engine::Event* event) {
    return presenter->onTouchBegin(touch, event);
}

void GameMenuLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    presenter->onTouchMoved(touch, event);
}

void GameMenuLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    presenter->onTouchEnded(touch, event);
}

void GameMenuLayer::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (engine::isBackKey(code)) PageNavigationUtil::Quit();
}
