// The overlay after the last level: a title and a button back to the menu.
#pragma once

#include "game2/G2OverlayLayer.h"

class G2GameFinishedLayer : public G2OverlayLayer {
public:
    static G2GameFinishedLayer* create();

    void onEnter() override;
    void startUIAction(float dt);
    void initUILayout();
    void onFinishedCompleted();
    void onGoBackClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GameFinishedLayer() = default;

    std::vector<Button> buttons() override;
    const char* spokenTitleKey() const override { return "game2/result/game_finished.png"; }
    // Twice as late as the other overlays' buttons.
    float clickDelaySeconds() const override;

private:
    G2BaseSprite* titleSprite = nullptr;
    G2BaseSprite* goBackSprite = nullptr;
};
