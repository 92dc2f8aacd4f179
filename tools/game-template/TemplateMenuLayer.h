// The screen of the template game's menu: a tap starts the board, the back key opens the star game.
#pragma once

#include "framework/BaseLayer.h"

class TemplateMenuLayer : public BaseLayer {
public:
    static TemplateMenuLayer* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    TemplateMenuLayer() = default;

private:
    bool left = false;
};
