// The overlay after a level: a won level offers going back or the next level, a lost one going back
// or a replay.
#pragma once

#include <cstdint>

#include "game2/G2OverlayLayer.h"

enum class GameResultType : int32_t {
    Win = 0,
    Failed = 1,
};

class G2GameWinLayer : public G2OverlayLayer {
public:
    static G2GameWinLayer* create();

    void onEnter() override;
    // Called before the overlay enters the stage.
    void setGameResultType(GameResultType type) { gameResultType = type; }
    GameResultType getGameResultType() const { return gameResultType; }

    void initLayoutUI();
    void onWinTitleActionCompleted();
    void onFailedTitleActionCompleted();
    void onGoBackSpriteClicked(float dt);
    void onNextSpriteClciked(float dt);
    void onReplaySpriteClicked(float dt);
    void sendSpriteClickedMessage(G2MessageEventType type);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GameWinLayer() = default;

    std::vector<Button> buttons() override;
    const char* spokenTitleKey() const override;

private:
    // The title drops in, then the two buttons rise into place.
    void buildLayout(const char* titlePicture, G2BaseSprite*& secondButton, const char* secondPicture,
                     void (G2GameWinLayer::*onTitleLanded)());
    void showButtons();

    GameResultType gameResultType = GameResultType::Win;
    G2BaseSprite* titleSprite = nullptr;
    G2BaseSprite* goBackSprite = nullptr;
    G2BaseSprite* replaySprite = nullptr;
    G2BaseSprite* nextSprite = nullptr;
};
