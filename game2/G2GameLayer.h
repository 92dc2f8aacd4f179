// The number-path game's screen: the level in play on its board, the moves the player swipes, the
// header, the announcement and the star-game toast it shows, and the overlays it opens.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "framework/ButtonPress.h"
#include "framework/G2BaseLayer.h"
#include "game2/G2GameBoard.h"
#include "game2/G2GameHeader.h"
#include "game2/G2GameLevelUILayoutModel.h"
#include "game2/G2GameWinLayer.h"
#include "game2/G2GlimmoToast.h"
#include "game2/G2LevelAnnouncement.h"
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
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    void onMessageHandler(G2MessageEvent* event) override;

    void startNewGame();
    void startReplayGame();
    void startNextNewGame();
    // Builds the level's grid (the announcement's end starts it).
    void startGame();
    void moveToLeft();
    void moveToRight();
    // The next row index: the row below on screen.
    void moveToTop();
    // The previous row index: the row above on screen.
    void moveTopBottom();
    void moveMainTileToTarget(G2TileSprite* tile, int row, int column);
    bool isChanceUseUp();
    void useOnceChance();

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

    void onGotoGlimmoClicked();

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
    // The built grid is this screen's board for a player who does not see it; none while it is not built.
    void markBoard();
    // Tells the value the step left and the steps that remain.
    void announceStep();
    // Where the last touch began: in the tile area, so its end is a swipe.
    bool swipeStartedOnTiles = false;
    // This screen's game under way in the game's settings (G2DataStorage::beginRunningGame).
    int runningGame = 0;
    // The level being played, which a win raises the stored level past.
    int playedLevel = 0;
    int pauseRequestCount = 0;

    G2GameBoard board;
    G2GameHeader header;
    G2LevelAnnouncement announcement;
    G2GlimmoToast toast;
    G2GameLevelUILayoutModel levelModel;
    // The cells the value has stood on in this game, from the start.
    std::vector<std::pair<int, int>> path;
    engine::LayerColor* backgroundColorLayer = nullptr;
    G2BaseSprite* backgroundTopSprite = nullptr;
    G2BaseSprite* backgroundBottomSprite = nullptr;
    engine::Point2D touchStartPoint;
    G2NValueSelectorLayer* nValueSelectorLayer = nullptr;
    G2GameWinLayer* gameResultLayer = nullptr;
    G2GamePauseLayer* gamePauseLayer = nullptr;
    G2GameFinishedLayer* gameFinishedLayer = nullptr;
    int adsShowCount = 0;
};
