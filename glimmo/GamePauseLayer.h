// The star game's pause overlay: quit (the game saves and leaves) or continue.
#pragma once

#include "framework/BaseLayer.h"
#include "framework/ButtonPress.h"

// An overlay with two buttons whose press is remembered at touch begin and acted on at touch end.
class GamePauseLayer : public BaseLayer {
public:
    static GamePauseLayer* create();

    void onEnter() override;
    void onExit() override;
    void initGameSprite();
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onCancelGameClicked(float dt);
    void onContinueGameClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    // Kept from outside callers, who use create; the friend createObject needs access to it.
    GamePauseLayer() = default;

private:
    BaseSprite* cancelButton = nullptr;
    BaseSprite* continueButton = nullptr;
    // Works on the inherited touchedSprite, which the base class has constructed before this
    // member.
    ButtonPress<BaseSprite> buttonPress{touchedSprite};
};
