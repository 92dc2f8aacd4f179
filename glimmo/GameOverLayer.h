// The star game's game-over overlay: quit to the menu or restart.
#pragma once

#include "engine/nodes/Label.h"
#include "framework/BaseLayer.h"
#include "framework/ButtonPress.h"

// An overlay that builds its title and two buttons on entry and turns a press and release on a
// button into a message.
class GameOverLayer : public BaseLayer {
public:
    static GameOverLayer* create();

    void onEnter() override;
    void onExit() override;
    void showGameOver();
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onCancelGameClicked(float dt);
    void onRestartGameClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    // Protected, so outside code goes through create; createObject can construct the layer because
    // it is a friend.
    GameOverLayer() = default;

private:
    engine::Label* titleLabel = nullptr;
    BaseSprite* cancelButton = nullptr;
    BaseSprite* restartButton = nullptr;
    // touchedSprite is inherited, so it is already constructed when this member is initialised
    // with it.
    ButtonPress<BaseSprite> buttonPress{touchedSprite};
};
