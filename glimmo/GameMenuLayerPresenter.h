// The star menu's contents and touches: title, start, continue and quit, and the links to the other
// games once the host allows them.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "framework/BasePresenter.h"
#include "framework/BaseSprite.h"
#include "framework/ButtonPress.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class GameMenuLayer;

class GameMenuLayerPresenter : public BasePresenter {
public:
    explicit GameMenuLayerPresenter(GameMenuLayer* menuLayer);
    // Every picture the layout (initLayout) may show.
    static std::vector<std::string> pictures();

    void onEnter() override;
    void initLayout();
    void initTitleLayout();
    void initMenuItemButton();
    void showZinqSprite();
    void showZinq2Sprite();

    bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void onStartGameClicked(float dt);
    void onReStoreGameClicked(float dt);
    void onQuitGameClicked(float dt);
    void onZinqGameClicked(float dt);
    void onZinq2GameClicked(float dt);

private:
    // Adds a button of the given picture at the buttons' z-order unless the field already holds one.
    BaseSprite* makeButton(BaseSprite*& field, const char* picture);
    // The pulsing of the two links around their uniform scale k.
    static void runPulse(BaseSprite* link, float k);

    GameMenuLayer* layer = nullptr;
    BaseSprite* titleSprite = nullptr;
    BaseSprite* touchedSprite = nullptr;
    ButtonPress<BaseSprite> buttonPress{touchedSprite};
    BaseSprite* startButton = nullptr;
    BaseSprite* restoreButton = nullptr;
    BaseSprite* quitButton = nullptr;
    engine::Label* to2048TipLabel = nullptr;
    BaseSprite* zinqButton = nullptr;
    BaseSprite* zinq2Button = nullptr;
};
