// The screen of the template game's board: the back key returns to the menu.
#pragma once

#include "framework/BaseLayer.h"

class TemplateBoardLayer : public BaseLayer {
public:
    static TemplateBoardLayer* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    TemplateBoardLayer() = default;

private:
    bool left = false;
};
