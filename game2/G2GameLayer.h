// The number-path game's board: the level in play, its grid of tiles and the value tile the player
// swipes across it, with the header, the announcements and the overlays it opens.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RetainingVector.h"
#include "framework/ButtonPress.h"
#include "framework/G2BaseLayer.h"
#include "game2/G2GameLevelUILayoutModel.h"
#include "game2/G2GameWinLayer.h"
#include "game2/G2TileSprite.h"

class G2NValueSelectorLayer;
class G2GamePauseLayer;
class G2GameFinishedLayer;

class G2GameLayer : public G2BaseLayer {
public:
    // The out-of-chances overlay is found by this tag rather than held in a field.
    static constexpr int kChanceUseUpLayerTag = 100087;

    static G2GameLayer* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    void onMessageHandler(G2MessageEvent* event) override;

    void startNewGame();
    void startReplayGame();
    void startNextNewGame();
    void startGame();
    void startGameLayout();
    void initGameLayout();
    void moveToLeft();
    void moveToRight();
    // The next row index: the row below on screen.
    void moveToTop();
    // The previous row index: the row above on screen.
    void moveTopBottom();
    void moveMainTileToTarget(G2TileSprite* tile, int row, int column);
    G2TileSprite* getMoveTargetTile(int row, int column);
    bool isChanceUseUp();
    void useOnceChance();
    void setStepValueLabel();
    // Puts the target value after the target title: centred at the title's right edge + the width of
    // the text it shows now.
    void placeTargetValueLabel();
    void setChanceValueLabel();

    void showNValueSelectorLayer();
    void hideNValueSelectorLayer();
    void showGameResultLayer(GameResultType type);
    void hideGameResultLayer();
    void showGamePauseLayer(float dt);
    void hideGamePauseLayer();
    void showGameLayerAds(float dt);
    void showGameFinishedLayer();
    void showChanceUseUpLayer();
    void hideChanceUseUpLayer();

    // Header, announcement, markers and the star-game toast.
    void initTopUI();
    void startTipAction();
    void onFlyInAction();
    void onTargetTipFlyInCompleted(engine::Node* node);
    void onStepTipFlyInCompleted(engine::Node* node);
    void onFlyOutAction();
    void onTargetTipFlyOutComplted(engine::Node* node);
    void onTipActionCompleted(engine::Node* node);
    void showGameStartEndTip();
    void hideGameStartEndTip();
    void showGotoGlimmoToast();
    void showGotoGlimmoToast(float dt);
    void onGotoGlimmoClicked();
    void onCloseGotoGlimmoClicked();

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GameLayer() = default;
    ~G2GameLayer() override;

private:
    ButtonPress<G2BaseSprite> buttonPress{touchedSprite};

    void initBackground();
    // Takes the stored level into play; false when there is none to play (the finished overlay shows).
    bool loadStoredLevel();
    // Removes the grid, the value tile, the markers and an open keypad, so nothing of the last game
    // can act on the next one.
    void clearGameBoard();
    void stopTipAction();
    bool isInTileArea(const engine::Point2D& point) const;
    // Where the last touch began: in the tile area, so its end is a swipe.
    bool swipeStartedOnTiles = false;
    // The level being played, which a win raises the stored level past.
    int playedLevel = 0;
    int pauseRequestCount = 0;

    G2TileSprite* startTileSprite = nullptr;
    G2TileSprite* endTileSprite = nullptr;
    engine::RetainingVector<G2TileSprite> tileSprites;
    G2BaseSprite* startTipSprite = nullptr;
    G2BaseSprite* endTipSprite = nullptr;
    G2GameLevelUILayoutModel levelModel;
    engine::LayerColor* backgroundColorLayer = nullptr;
    G2BaseSprite* backgroundTopSprite = nullptr;
    G2BaseSprite* backgroundBottomSprite = nullptr;
    G2TileSprite* mainTileSprite = nullptr;
    engine::Point2D touchStartPoint;
    float tileAreaTop = 0.0f;
    engine::Label* targetValueLabel = nullptr;
    engine::Label* stepValueLabel = nullptr;
    engine::Label* chanceValueLabel = nullptr;
    G2BaseSprite* pauseSprite = nullptr;
    G2NValueSelectorLayer* nValueSelectorLayer = nullptr;
    G2GameWinLayer* gameResultLayer = nullptr;
    G2GamePauseLayer* gamePauseLayer = nullptr;
    engine::Label* targetTipLabel = nullptr;
    engine::Label* stepTipLabel = nullptr;
    G2GameFinishedLayer* gameFinishedLayer = nullptr;
    int adsShowCount = 0;
    engine::Label* targetTitleLabel = nullptr;
    engine::Label* stepTitleLabel = nullptr;
    G2BaseSprite* gotoGlimmoSprite = nullptr;
    G2BaseSprite* closeGotoGlimmoSprite = nullptr;
    bool isGotoGlimmoToastShown = false;
};
