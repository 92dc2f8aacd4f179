// The star game's flow controller: the game's states, its scoring, the bonus count and the overlays.
#include "glimmo/GameMainLayerPresenter.h"

#include "engine/input/Touch.h"
#include "engine/nodes/Semantics.h"
#include "framework/AudioUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/TextFormat.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameOverLayer.h"
#include "glimmo/GamePauseLayer.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/GlimmoUserData.h"
#include "glimmo/MusicSprite.h"
#include "glimmo/PageNavigationUtil.h"
#include "glimmo/StarBoardRules.h"
#include "glimmo/StarInstantiatePresenter.h"
#include "glimmo/StarSpokenNames.h"

namespace {

// Overlay tags of this screen: the pause overlay opens only while none of them is a child.
const int kOverlayTags[] = {100000, 120000, 130000, 140000};
constexpr int kPauseTag = 130000;
// The game-over overlay takes a tag of the list too, so the back key cannot pause over it.
constexpr int kGameOverTag = 140000;
constexpr int kOverlayZ = 8;

constexpr int kBigBonusSteps = 10;
constexpr float kBonusDelaySeconds = 1.0f;
constexpr float kBonusStepSeconds = 0.3f;

}  // namespace

GameMainLayerPresenter::GameMainLayerPresenter(GameMainLayer* mainLayer)
    : layer(mainLayer), board(new StarInstantiatePresenter(mainLayer)), tips(mainLayer) {}

GameMainLayerPresenter::~GameMainLayerPresenter() { board->release(); }

void GameMainLayerPresenter::setIsNewGame(bool newGame) { isNewGame = newGame; }

void GameMainLayerPresenter::onEnter() {
    BasePresenter::onEnter();
    runningGame = GlimmoUserData::getInstance()->beginRunningGame();
    if (isNewGame) {
        startNewGame();
    } else {
        restoreGame();
    }
    initLabel();
    registerMessage();
    markBoard();
}

void GameMainLayerPresenter::markBoard() {
    engine::Semantics grid;
    grid.role = engine::SemanticRole::Grid;
    grid.name = StarSpokenNames::name("star_board");
    grid.row = StarBoardRules::kRows;
    grid.column = StarBoardRules::kColumns;
    grid.box = StarInstantiatePresenter::boardBox();
    grid.cells = [this] { return board->semanticCells(); };
    // The keyboard's arrows move between its cells and Enter taps the one focused, as a finger would.
    grid.arrowsBetweenCells = true;
    layer->setSemantics(grid);
}

void GameMainLayerPresenter::onExit() {
    GlimmoUserData::getInstance()->endRunningGame(runningGame);
    removeMessage();
    BasePresenter::onExit();
}

bool GameMainLayerPresenter::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    buttonPress.letGo();
    resetStarSelectedStat();
    if (isStarSelected(touch->getLocation())) return true;
    return buttonPress.press(touch->getLocation(), {hud.pauseButton(), hud.musicButton()});
}

void GameMainLayerPresenter::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameMainLayerPresenter::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // The buttons act even when the finger slid off them: the layer's slide-off check does not see them.
    // Both leave the screen as it is, so they take presses again at once.
    BaseSprite* clicked = buttonPress.release(
        layer,
        {
            {hud.pauseButton(), [this](float) { showPauseLayer(); }, nullptr, false},
            {hud.musicButton(), [this](float) { hud.musicButton()->onMusicClicked(); }, nullptr, false},
        });
    if (clicked == nullptr) onNormalStarClicked();
}

void GameMainLayerPresenter::resetStarSelectedStat() {
    GameStarSprite* star = board->getChangeColorStarSprite(engine::Point2D(), false);
    if (star == nullptr) return;
    star->stopCustomAction();
    // A star stopped in the middle of its drop or hop would otherwise stay out of its cell.
    board->moveStarHome(star);
}

bool GameMainLayerPresenter::isStarSelected(engine::Point2D location) {
    return board->isStarSelected(location);
}

void GameMainLayerPresenter::onNormalStarClicked() {
    int before = static_cast<int>(board->getLevelSelectedStarSprites().size());
    GameStarSprite* tapped = board->getSelectingStarSprite();
    engine::Point2D from = tapped != nullptr ? tapped->getPosition() : engine::Point2D();
    bool popped = board->selectStarSprites();
    size_t after = board->getLevelSelectedStarSprites().size();
    if (!popped && tapped != nullptr && after > 1) AudioUtil::getInstance()->playStarSelectAudio();
    if (popped) {
        AudioUtil::getInstance()->playStarBrokenAudio();
        {
            GlimmoUserData::Transaction progress;
            setGameScore(before);
            board->saveLastStars();
        }
        engine::announce(TextFormat::fill(StarSpokenNames::name("score_announce"),
                                          {GlimmoUserData::getInstance()->getGameScore()}));
        tips.praise(before);
        if (from != engine::Point2D()) tips.flyStarPoints(before, from, hud.scorePosition());
        if (board->isGameOver()) startGameOver();
    }
    showPopInfoTip();
}

void GameMainLayerPresenter::setGameScore(int n) {
    if (n > 0) addGameScore(GlimmoData::getInstance()->getStarScore(n));
}

void GameMainLayerPresenter::addGameScore(int points) {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    int old = data->getGameScore();
    shownScore = old;
    scoreGoal = GlimmoData::addSaturated(old, points);
    if (data->getMaxScore() < scoreGoal) data->setMaxScore(scoreGoal);
    data->setGameScore(scoreGoal);
    hud.showMaxScore(data->getMaxScore());
}

void GameMainLayerPresenter::startGameOver() {
    board->starBlink();
    bonusRunning = true;
    bonusDelay = kBonusDelaySeconds;
    bonusStepTimer = kBonusStepSeconds;
    bonusStarCount = 0;
    GlimmoData::getInstance()->resetStarBounds();
    showBoundsStarLabel();
}

void GameMainLayerPresenter::onTick(float dt) {
    if (leaving) return;
    if (shownScore < scoreGoal) {
        ++shownScore;
        hud.showScore(shownScoreOrStored());
    }
    if (!bonusRunning) return;
    bonusDelay -= dt;
    if (bonusDelay > 0) return;
    if (bonusStepTimer > 0) {
        bonusStepTimer -= dt;
        return;
    }
    bonusStepTimer = kBonusStepSeconds;
    bool removed = false;
    if (bonusStarCount < kBigBonusSteps) {
        removed = board->calculateExtraPoints(false);
        if (removed) GlimmoData::getInstance()->getBoundsByStarCount(++bonusStarCount);
    } else {
        board->calculateExtraPoints(true);
    }
    showBoundsStarLabel();
    if (!removed) {
        bonusRunning = false;
        // The bonus and what it decides (the next level's deal, or the lost game's board gone) are stored
        // together, so the counted board never comes back.
        GlimmoUserData::Transaction outcome;
        const int bonus = GlimmoData::getInstance()->getBoundsByStarCount(0);
        engine::announce(TextFormat::fill(ShowChineseUtil::getInstance()->getGameOverBoundsTitle(), {bonus}));
        addGameScore(bonus);
        engine::announce(TextFormat::fill(StarSpokenNames::name("score_announce"),
                                          {GlimmoUserData::getInstance()->getGameScore()}));
        gameOver();
    }
    AudioUtil::getInstance()->playStarBrokenAudio();
}

void GameMainLayerPresenter::gameOver() {
    tips.hideBonus();
    GlimmoUserData* data = GlimmoUserData::getInstance();
    if (data->getGameScore() < data->getLevelTarget()) {
        failedGame();
    } else {
        winGame();
    }
}

void GameMainLayerPresenter::winGame() {
    engine::announce(StarSpokenNames::name("level_won"));
    startNewLevel();
}

void GameMainLayerPresenter::failedGame() {
    // The lost game's board must not come back through the menu's continue.
    GlimmoData::getInstance()->setLastStars("");
    // The game is over: a pause opened during the bonus has nothing left to pause.
    closePauseLayer();
    tips.showGameOver([this] {
        if (!leaving) showGameOverLayer();
    });
}

void GameMainLayerPresenter::startNewGame() {
    isNewGame = true;
    GlimmoUserData* data = GlimmoUserData::getInstance();
    GlimmoUserData::Transaction newGame;
    data->setLastLevel(1);
    data->setLevelTarget(GlimmoData::getInstance()->getStarTarget(1));
    data->setGameScore(0);
    data->setPreGameScore(data->getGameScore());
    data->setLastStars(board->dealStars());
    shownScore = 0;
    scoreGoal = 0;
    startLevelIntroduce();
}

void GameMainLayerPresenter::restoreGame() { startLevelIntroduce(); }

void GameMainLayerPresenter::restartNewGame() {
    closePauseLayer();
    board->clearSprites();
    gameOverLayer = nullptr;
    startNewGame();
    initLabel();
    tips.removeGameOver();
}

void GameMainLayerPresenter::startNewLevel() {
    isNewGame = true;
    GlimmoUserData* data = GlimmoUserData::getInstance();
    GlimmoUserData::Transaction newLevel;
    int next = GlimmoData::addSaturated(data->getLastLevel(), 1);
    int target = GlimmoData::getInstance()->getStarTarget(next);
    data->setLastLevel(next);
    data->setLevelTarget(target);
    data->setPreGameScore(data->getGameScore());
    data->setLastStars(board->dealStars());
    initLabel();
    startLevelIntroduce();
}

void GameMainLayerPresenter::startLayoutStar() {
    // New levels are dealt into the store when they begin, so this is always the saved board.
    board->starLayoutStar(GlimmoData::getInstance()->getLastStars());
    // A board saved during the bonus, or a deal without a single group, has no move: count it out.
    if (board->isGameOver()) startGameOver();
}

bool GameMainLayerPresenter::hasOverlay() const {
    if (tips.isGameOverShown()) return true;
    for (int tag : kOverlayTags) {
        if (layer->getChildByTag(tag) != nullptr) return true;
    }
    return false;
}

void GameMainLayerPresenter::showPauseLayer() {
    if (hasOverlay()) return;
    pauseLayer = GamePauseLayer::create();
    if (pauseLayer != nullptr) layer->addChild(pauseLayer, kOverlayZ, kPauseTag);
}

void GameMainLayerPresenter::closePauseLayer() {
    layer->removeChildByTag(kPauseTag, true);
    pauseLayer = nullptr;
}

void GameMainLayerPresenter::showGameOverLayer() {
    tips.removeGameOver();
    gameOverLayer = GameOverLayer::create();
    if (gameOverLayer != nullptr) layer->addChild(gameOverLayer, kOverlayZ, kGameOverTag);
    layer->showBanner();
}

void GameMainLayerPresenter::onMessageHandler(MessageEvent* event) {
    switch (event->type) {
        case MSG_PAUSE_QUIT_GAME:
        case MSG_GAMEOVER_QUIT:
            // The store already holds the board that belongs with the stored score (see the header);
            // from here the screen only fades out: no bonus, no level change, no game over, no sound.
            leaving = true;
            PageNavigationUtil::NavigateToMenuLayer();
            break;
        case MSG_GAMEOVER_RESTART:
            restartNewGame();
            break;
    }
}

void GameMainLayerPresenter::initLabel() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    hud.build(layer,
              {data->getLastLevel(), data->getMaxScore(), data->getLevelTarget(), shownScoreOrStored()});
}

int GameMainLayerPresenter::shownScoreOrStored() const {
    return shownScore > 0 ? shownScore : GlimmoUserData::getInstance()->getGameScore();
}

void GameMainLayerPresenter::showPopInfoTip() {
    int n = static_cast<int>(board->getLevelSelectedStarSprites().size());
    if (n < 1) return;
    hud.showGroupWorth(n, GlimmoData::getInstance()->getStarScore(n));
}

void GameMainLayerPresenter::showBoundsStarLabel() {
    tips.showBonus(GlimmoData::getInstance()->getBoundsByStarCount(0),
                   static_cast<int>(board->getLevelStarSprites().size()));
}

void GameMainLayerPresenter::startLevelIntroduce() {
    GlimmoUserData* data = GlimmoUserData::getInstance();
    tips.introduceLevel(data->getLastLevel(), data->getLevelTarget(), [this] {
        if (!leaving) startLayoutStar();
    });
}
