// The star game's flow controller.
#include "glimmo/GameMainLayerPresenter.h"

#include "glimmo/GameMainLayer.h"

GameMainLayerPresenter::GameMainLayerPresenter(GameMainLayer* mainLayer) : layer(mainLayer) {}
GameMainLayerPresenter::~GameMainLayerPresenter() = default;
void GameMainLayerPresenter::setIsNewGame(bool newGame) { isNewGame = newGame; }
void GameMainLayerPresenter::onEnter() { BasePresenter::onEnter(); }
void GameMainLayerPresenter::onExit() { BasePresenter::onExit(); }
bool GameMainLayerPresenter::onTouchBegin(engine::Touch*, engine::Event*) { return false; }
void GameMainLayerPresenter::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameMainLayerPresenter::onTouchEnded(engine::Touch*, engine::Event*) {}
void GameMainLayerPresenter::onTick(float) {}
void GameMainLayerPresenter::showPauseLayer() {}
void GameMainLayerPresenter::onMessageHandler(MessageEvent*) {}
