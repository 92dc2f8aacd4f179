// The star game's play screen.
#include "glimmo/GameMainLayer.h"

#include <new>

#include "glimmo/GameMainLayerPresenter.h"
#include "glimmo/GlimmoGame.h"

namespace {
// Forwards the play screen's life cycle, touches, back key and ticks to one presenter, which init
// creates and the destructor releases. setNewGame has to come after init, which makes the
// presenter, and before onEnter, where the presenter reads the choice between dealing a board and
// continuing the stored one. The touch, key and JNI listeners registered in onEnter are removed in
// onExit.
const char* const kPageName = "Glimmo_MainLayer";
const char* const kTickKey = "GameMainLayer::onTick";
}  // namespace

GameMainLayer* GameMainLayer::create() { return engine::createObject<GameMainLayer>(); }

GameMainLayer::~GameMainLayer() {
    // Still null when BaseLayer::init failed, because init then returns before making the
    // presenter.
    if (presenter != nullptr) presenter->release();
}

bool GameMainLayer::init() {
    if (!BaseLayer::init()) return false;
    showBackgroundLayer(GlimmoGame::kBackgroundPicture);
    presenter = new (std::nothrow) GameMainLayerPresenter(this);
    return presenter != nullptr;
}

void GameMainLayer::setNewGame(bool newGame) { presenter->setIsNewGame(newGame); }

void GameMainLayer::onEnter() {
    BaseLayer::onEnter();
    getWallScore();
    presenter->onEnter();
    // Interval 0 asks for a call every frame; each tick raises the shown score by at most one
    // point.
    schedule([this](float dt) { onTick(dt); }, 0.0f, kTickKey);
    registerTouchListener();
    registerKeyListener();
    registerJniListener();
    onPageStart(kPageName);
}

void GameMainLayer::onExit() {
    BaseLayer::onExit();
    presenter->onExit();
    removeTouchListener();
    removeKeyListener();
    unRegisterJniListener();
    onPageEnd(kPageName);
}

bool GameMainLayer::onTouchBegin(engine::Touch* touch, engine::Event* event) {
    return presenter->onTouchBegin(touch, event);
}

void GameMainLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    BaseLayer::onTouchMoved(touch, event);
    presenter->onTouchMoved(touch, event);
}

void GameMainLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    presenter->onTouchEnded(touch, event);
}

void GameMainLayer::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (engine::isBackKey(code)) presenter->showPauseLayer();
}

void GameMainLayer::onTick(float dt) { presenter->onTick(dt); }
