// The star game's flow: new and continued games, level introductions, taps that select and pop,
// the score, the end-of-level bonus, the next level or the game over, and the pause overlay.
//
// The saved board ("last_stars") is the board on screen now, or none, and it is always stored in one
// transaction with the score it goes with:
// - a level is dealt into the store when it begins (with its level, target and score), before its
//   introduction, and laid out from there;
// - every pop stores the settled board with the new score; a pop that clears the board stores the empty
//   board, whose bonus is still to come;
// - while the bonus counts, the stored board stays the one left when no move remained and the score the
//   one before the bonus: continuing it pays that bonus once, from the same stars;
// - the bonus is stored together with its outcome: the next level's deal, or no board when the game is
//   lost.
// Nothing waits for a quit, so leaving for the background, closing the window or a kill at any moment
// finds a board and a score that belong together, and the menu's continue shows exactly them.
#pragma once

#include "engine/core/Geometry.h"
#include "framework/BasePresenter.h"
#include "framework/BaseSprite.h"
#include "framework/ButtonPress.h"
#include "glimmo/StarGameHud.h"
#include "glimmo/StarGameTips.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class GameMainLayer;
class GameOverLayer;
class GamePauseLayer;
class StarInstantiatePresenter;

class GameMainLayerPresenter : public BasePresenter {
public:
    explicit GameMainLayerPresenter(GameMainLayer* mainLayer);

    void setIsNewGame(bool newGame);
    void onEnter() override;
    void onExit() override;

    bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void onNormalStarClicked();
    // Adds the worth of a popped group of n stars.
    void setGameScore(int n);
    void addGameScore(int points);
    void startGameOver();
    void onTick(float dt);
    void gameOver();
    void winGame();
    void failedGame();

    void startNewGame();
    void restoreGame();
    void restartNewGame();
    void startNewLevel();
    void startLayoutStar();

    void showPauseLayer();
    // Takes the pause overlay away, if it is open.
    void closePauseLayer();
    void showGameOverLayer();

    void resetStarSelectedStat();
    bool isStarSelected(engine::Point2D location);

    void onMessageHandler(MessageEvent* event) override;

    // Builds or lays out again the heads-up display with the stored numbers.
    void initLabel();
    // What the tapped group is worth, under the score.
    void showPopInfoTip();
    // The bonus still to come and the stars left.
    void showBoundsStarLabel();
    // Introduces the stored level, then lays out its board.
    void startLevelIntroduce();

    StarInstantiatePresenter* getBoard() const { return board; }

protected:
    ~GameMainLayerPresenter() override;

private:
    // The play screen is the board's grid for a player who does not see it.
    void markBoard();
    // The score while it counts up to a new one, otherwise the stored score.
    int shownScoreOrStored() const;
    // The tags of this screen's overlays; the pause overlay opens only while none of them is shown.
    bool hasOverlay() const;

    GameMainLayer* layer = nullptr;
    StarInstantiatePresenter* board = nullptr;
    StarGameHud hud;
    StarGameTips tips;
    BaseSprite* touchedButton = nullptr;
    ButtonPress<BaseSprite> buttonPress{touchedButton};
    int shownScore = 0;
    int scoreGoal = 0;
    float bonusDelay = 0.0f;
    float bonusStepTimer = 0.0f;
    bool bonusRunning = false;
    bool isNewGame = true;
    // This screen's game under way in the star game's settings (GlimmoUserData::beginRunningGame).
    int runningGame = 0;
    // The player chose to leave; the screen only fades out from here.
    bool leaving = false;
    int bonusStarCount = 0;
    GamePauseLayer* pauseLayer = nullptr;
    GameOverLayer* gameOverLayer = nullptr;
};
