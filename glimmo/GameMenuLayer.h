// The star game's menu screen: it owns the listeners and hands contents and touches to its presenter.
#pragma once

#include "framework/BaseLayer.h"

class GameMenuLayerPresenter;

class GameMenuLayer : public BaseLayer {
public:
    static GameMenuLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    GameMenuLayer() = default;
    ~GameMenuLayer() override;

private:
    GameMenuLayerPresenter* presenter = nullptr;
};
