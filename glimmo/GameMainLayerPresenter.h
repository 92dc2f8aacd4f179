// The star game's flow: new and continued games, level introductions, taps that select and pop,
// the score, the end-of-level bonus, the next level or the game over, and the pause overlay.
#pragma once

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "framework/BasePresenter.h"
#include "framework/BaseSprite.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class GameMainLayer;
class GameOverLayer;
class GamePauseLayer;
class MusicSprite;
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
    void onLevelStart(engine::Node* node);
    void startLayoutStar();

    void showPauseLayer();
    void showGameOverLayer();
    void showGameOverLabelCompleted(engine::Node* node);

    void resetStarSelectedStat();
    bool isStarSelected(engine::Point2D location);

    void onMessageHandler(MessageEvent* event) override;

    // The heads-up display, the flights, the praise and the introductions.
    void initLabel();
    void setMaxScore();
    void setGameScore();
    void setGameLevel();
    void setGameTarget();
    void showPopInfoTip();
    void showPerStarScoreAction(int count, engine::Point2D from);
    void onPerStarScoreActionCompleted(engine::Node* node);
    void showGoodTip(int count);
    void onShowGoodTipCompleted(engine::Node* node);
    void showBoundsStarLabel();
    void showGameOverLabel();
    void startLevelIntroduce();

    StarInstantiatePresenter* getBoard() const { return board; }

protected:
    ~GameMainLayerPresenter() override;

private:
    // A label of the screen's font at the given size, added to the game layer at z.
    engine::Label* makeLabel(const std::string& text, float fontSize, int z);
    void removeGameOverLabel();
    // The tags of this screen's overlays; the pause overlay opens only while none of them is shown.
    bool hasOverlay() const;

    GameMainLayer* layer = nullptr;
    StarInstantiatePresenter* board = nullptr;
    BaseSprite* touchedButton = nullptr;
    engine::Label* levelCaptionLabel = nullptr;
    engine::Label* levelValueLabel = nullptr;
    engine::Label* maxScoreCaptionLabel = nullptr;
    engine::Label* maxScoreValueLabel = nullptr;
    engine::Label* targetCaptionLabel = nullptr;
    engine::Label* targetValueLabel = nullptr;
    BaseSprite* pauseButton = nullptr;
    engine::Label* scoreLabel = nullptr;
    MusicSprite* musicButton = nullptr;
    engine::Label* popInfoLabel = nullptr;
    int shownScore = 0;
    int scoreGoal = 0;
    float bonusDelay = 0.0f;
    float bonusStepTimer = 0.0f;
    bool bonusRunning = false;
    bool isNewGame = true;
    engine::Label* gameOverLabel = nullptr;
    engine::Label* bonusLabel = nullptr;
    engine::Label* remainStarsLabel = nullptr;
    engine::Label* levelIntroLabel = nullptr;
    engine::Label* targetIntroLabel = nullptr;
    int bonusStarCount = 0;
    GamePauseLayer* pauseLayer = nullptr;
    GameOverLayer* gameOverLayer = nullptr;
};
