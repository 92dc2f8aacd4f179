// The star game's play screen: it owns the listeners and the per-frame tick and hands everything to
// its presenter, which runs the game.
#pragma once

#include "framework/BaseLayer.h"

class GameMainLayerPresenter;

class GameMainLayer : public BaseLayer {
public:
    static GameMainLayer* create();

    bool init() override;
    // true: a new game; false: continue the saved board.
    void setNewGame(bool newGame);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    void onTick(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    GameMainLayer() = default;
    ~GameMainLayer() override;

private:
    GameMainLayerPresenter* presenter = nullptr;
};
