// The pause overlay: continue, replay or go back to the menu. It does not stop the board below.
#pragma once

#include "game2/G2OverlayLayer.h"

class G2GamePauseLayer : public G2OverlayLayer {
public:
    static G2GamePauseLayer* create();

    void onEnter() override;
    void initLayoutUI();
    void startBtnAction();
    void onContinueSpriteClicked(float dt);
    void onBackSpriteClicked(float dt);
    void onReplaySpriteClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GamePauseLayer() = default;

    std::vector<Button> buttons() override;

private:
    G2BaseSprite* continueSprite = nullptr;
    G2BaseSprite* goBackSprite = nullptr;
    G2BaseSprite* replaySprite = nullptr;
};
