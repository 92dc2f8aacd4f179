// The overlay shown instead of a level when no chances are left; only its go-back button leaves it.
#pragma once

#include "game2/G2OverlayLayer.h"

class G2GameChanceUseUpLayer : public G2OverlayLayer {
public:
    static G2GameChanceUseUpLayer* create();

    void onEnter() override;
    void initUILayout();
    void onConfirmBtnClicked(float dt);
    void onCancelBtnClicked(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GameChanceUseUpLayer() = default;

    std::vector<Button> buttons() override;
    const char* spokenTitleKey() const override { return "game2/chance_use_up/chance_use_up_title.png"; }

private:
    G2BaseSprite* titleSprite = nullptr;
    G2BaseSprite* confirmSprite = nullptr;
    G2BaseSprite* goBackSprite = nullptr;
};
