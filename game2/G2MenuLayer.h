// The number-path game's menu: logo, start and quit dropping in, and the links into the other games once
// the star game is unlocked.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "framework/ButtonPress.h"
#include "framework/G2BaseLayer.h"
#include "framework/G2BaseSprite.h"

class G2MenuLayer : public G2BaseLayer {
public:
    static G2MenuLayer* create();
    // Every picture the layout (initLayout and the links) may show, beyond the backdrop's bands.
    static std::vector<std::string> pictures();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    void initBackground();
    void initLayout();
    void showGlimmoSprite();
    void showZinqSprite();
    void startBtnAction();
    void onStartBtnClicked();
    void onQuitBtnClicked();
    void onGlimmoClicked();
    void onZinqGameClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2MenuLayer() = default;

private:
    // Makes the link's sprite once, sizes it to a fifth of the screen width, puts it at x on the start
    // button's row and starts its pulse.
    void placeLinkSprite(G2BaseSprite*& link, const char* picture, bool atLeftEdge);

    ButtonPress<G2BaseSprite> buttonPress{touchedSprite};
    engine::LayerColor* backdrop = nullptr;
    G2BaseSprite* backgroundTop = nullptr;
    G2BaseSprite* backgroundBottom = nullptr;
    G2BaseSprite* logoSprite = nullptr;
    G2BaseSprite* startButton = nullptr;
    G2BaseSprite* quitButton = nullptr;
    engine::Label* to2048TipLabel = nullptr;
    G2BaseSprite* glimmoButton = nullptr;
    G2BaseSprite* zinqButton = nullptr;
};
