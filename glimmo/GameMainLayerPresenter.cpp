// The star game's flow controller: the game's states, its scoring and its labels and effects.
#include "glimmo/GameMainLayerPresenter.h"

#include <new>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/Repeat.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Touch.h"
#include "framework/AudioUtil.h"
#include "framework/ScaleUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/TextFormat.h"
#include "framework/VisibleRect.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameOverLayer.h"
#include "glimmo/GamePauseLayer.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/GlimmoUserData.h"
#include "glimmo/MusicSprite.h"
#include "glimmo/StarInstantiatePresenter.h"
#include "shell/PageNavigationUtil.h"

namespace {

const char* const kFontFile = "glimmo/minijz.ttf";
const char* const kPausePicture = "glimmo/option_button.png";

// Overlay tags of this screen: the pause overlay opens only while none of them is a child.
const int kOverlayTags[] = {100000, 120000, 130000, 140000};
constexpr int kPauseTag = 130000;
// The game-over overlay takes a tag of the list too, so the back key cannot pause over it.
constexpr int kGameOverTag = 140000;
constexpr int kOverlayZ = 8;

constexpr int kHudZ = 2;
constexpr int kFlightZ = 4;
constexpr int kPraiseZ = 5;
constexpr int kGameOverLabelZ = 6;
constexpr int kBonusZ = 7;

constexpr float kFontSize = 30.0f;
constexpr float kScoreFontScale = 1.1f;
constexpr float kGameOverFontScale = 2.5f;
const engine::Color3B kScoreColour(253, 208, 0);

constexpr float kMaxScoreValueGap = 10.0f;
constexpr float kTargetValueGap = 20.0f;
constexpr float kLevelCaptionInsetPixels = 30.0f;
constexpr float kLevelCaptionDrop = 10.0f;
constexpr float kLevelValueGap = 20.0f;
constexpr float kPauseScale = 0.9f;
constexpr float kPauseInset = 50.0f;
constexpr float kPopInfoGap = 20.0f;
constexpr float kMusicCellShare = 0.9f;
constexpr float kBoardBottomDesign = 82.0f;

constexpr int kBigBonusSteps = 10;
constexpr float kBonusDelaySeconds = 1.0f;
constexpr float kBonusStepSeconds = 0.3f;

constexpr float kTipStartScale = 0.2f;
constexpr float kTipHoldSeconds = 1.0f;
constexpr float kTipFadeSeconds = 0.3f;

constexpr float kFlightLongestSeconds = 1.8f;
constexpr float kFlightStaggerSeconds = 0.15f;
constexpr float kFlightEndScale = 0.8f;
constexpr float kFlightFadeSeconds = 0.3f;
constexpr float kFlightRestSeconds = 0.2f;

constexpr float kPraiseWidthShare = 1.2f;
constexpr float kPraiseStartScale = 2.5f;
constexpr float kPraiseSettleSeconds = 0.2f;
constexpr float kPraiseBlinkSeconds = 0.1f;
constexpr unsigned kPraiseBlinks = 3;
constexpr float kPraiseHoldSeconds = 0.3f;
constexpr float kPraiseFadeSeconds = 0.3f;

constexpr float kGameOverStartScale = 0.05f;
constexpr float kGameOverSpinSeconds = 2.0f;
constexpr float kGameOverSpinScale = 0.5f;
constexpr float kGameOverSpinDegrees = 360.0f;
constexpr float kGameOverGrowSeconds = 0.3f;
constexpr float kGameOverHoldSeconds = 1.0f;

constexpr float kIntroMoveSeconds = 0.5f;
constexpr float kIntroEaseRate = 3.5f;
constexpr float kLevelIntroDelaySeconds = 0.2f;
constexpr float kLevelIntroHoldSeconds = 1.0f;
constexpr float kTargetIntroDelaySeconds = 0.7f;
constexpr float kTargetIntroHoldSeconds = 1.5f;

struct Praise {
    int minimumStars;
    const char* picture;
};

// From the highest rank down; fewer than 6 stars earn nothing.
const Praise kPraises[] = {
    {12, "glimmo/combo_fantastic.png"},
    {10, "glimmo/combo_cool.png"},
    {8, "glimmo/combo_awesome.png"},
    {6, "glimmo/combo_good.png"},
};

engine::FiniteTimeAction* introMove(const engine::Point2D& target) {
    return engine::EaseOut::create(engine::MoveTo::create(kIntroMoveSeconds, target), kIntroEaseRate);
}

void setNumber(engine::Label* label, int number) {
    if (label != nullptr) label->setString(TextFormat::fill("%d", {number}));
}

}  // namespace

GameMainLayerPresenter::GameMainLayerPresenter(GameMainLayer* mainLayer)
    : layer(mainLayer), board(new StarInstantiatePresenter(mainLayer)) {}

GameMainLayerPresenter::~GameMainLayerPresenter() { board->release(); }

void GameMainLayerPresenter::setIsNewGame(bool newGame) { isNewGame = newGame; }

void GameMainLayerPresenter::onEnter() {
    BasePresenter::onEnter();
    if (isNewGame) {
        startNewGame();
    } else {
        restoreGame();
    }
    initLabel();
    registerMessage();
}

void GameMainLayerPresenter::onExit() {
    removeMessage();
    BasePresenter::onExit();
}

bool GameMainLayerPresenter::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    buttonPress.letGo();
    resetStarSelectedStat();
    if (isStarSelected(touch->getLocation())) return true;
    return buttonPress.press(touch->getLocation(), {pauseButton, musicButton});
}

void GameMainLayerPresenter::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameMainLayerPresenter::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // The buttons act even when the finger slid off them: the layer's slide-off check does not see them.
    // Both leave the screen as it is, so they take presses again at once.
    BaseSprite* clicked = buttonPress.release(
        layer, {
                   {pauseButton, [this](float) { showPauseLayer(); }, nullptr, false},
                   {musicButton, [this](float) { musicButton->onMusicClicked(); }, nullptr, false},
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
        showGoodTip(before);
        if (from != engine::Point2D()) showPerStarScoreAction(before, from);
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
    setMaxScore();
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
        setGameScore();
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
        addGameScore(GlimmoData::getInstance()->getBoundsByStarCount(0));
        gameOver();
    }
    AudioUtil::getInstance()->playStarBrokenAudio();
}

void GameMainLayerPresenter::gameOver() {
    if (bonusLabel != nullptr) bonusLabel->setVisible(false);
    if (remainStarsLabel != nullptr) remainStarsLabel->setVisible(false);
    GlimmoUserData* data = GlimmoUserData::getInstance();
    if (data->getGameScore() < data->getLevelTarget()) {
        failedGame();
    } else {
        winGame();
    }
}

void GameMainLayerPresenter::winGame() { startNewLevel(); }

void GameMainLayerPresenter::failedGame() {
    // The lost game's board must not come back through the menu's continue.
    GlimmoData::getInstance()->setLastStars("");
    showGameOverLabel();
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
    board->clearSprites();
    gameOverLayer = nullptr;
    startNewGame();
    initLabel();
    removeGameOverLabel();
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

void GameMainLayerPresenter::onLevelStart(engine::Node* /*node*/) {
    if (!leaving) startLayoutStar();
}

void GameMainLayerPresenter::startLayoutStar() {
    // New levels are dealt into the store when they begin, so this is always the saved board.
    board->starLayoutStar(GlimmoData::getInstance()->getLastStars());
    // A board saved during the bonus, or a deal without a single group, has no move: count it out.
    if (board->isGameOver()) startGameOver();
}

bool GameMainLayerPresenter::hasOverlay() const {
    if (gameOverLabel != nullptr) return true;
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

void GameMainLayerPresenter::showGameOverLayer() {
    removeGameOverLabel();
    gameOverLayer = GameOverLayer::create();
    if (gameOverLayer != nullptr) layer->addChild(gameOverLayer, kOverlayZ, kGameOverTag);
    layer->showBanner();
}

void GameMainLayerPresenter::showGameOverLabelCompleted(engine::Node* /*node*/) {
    if (!leaving) showGameOverLayer();
}

void GameMainLayerPresenter::removeGameOverLabel() {
    if (gameOverLabel == nullptr) return;
    layer->removeChild(gameOverLabel, true);
    gameOverLabel = nullptr;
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

engine::Label* GameMainLayerPresenter::makeLabel(const std::string& text, float fontSize, int z) {
    engine::Label* label = engine::Label::createWithTTF(text, kFontFile, fontSize);
    layer->addChild(label, z);
    return label;
}

void GameMainLayerPresenter::initLabel() {
    engine::Size screen = VisibleRect::getScreenSize();
    float sX = VisibleRect::getScaleX();
    float s = VisibleRect::getScale();
    if (levelCaptionLabel == nullptr) {
        for (engine::Label** field : {&levelCaptionLabel, &levelValueLabel, &maxScoreCaptionLabel,
                                      &maxScoreValueLabel, &targetCaptionLabel, &targetValueLabel}) {
            *field = makeLabel("0", kFontSize * sX, kHudZ);
        }
    }
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    levelCaptionLabel->setString(texts->getLevelIndexTitle());
    maxScoreCaptionLabel->setString(texts->getMaxScoreTitle());
    targetCaptionLabel->setString(texts->getTargetTitle());

    const engine::Size& maxCaption = maxScoreCaptionLabel->getContentSize();
    float x1 = 2 * screen.width / 5;
    float y1 = screen.height - maxCaption.height;
    maxScoreCaptionLabel->setPosition(x1, y1);
    maxScoreValueLabel->setPosition(x1 + maxCaption.width + kMaxScoreValueGap * s, y1);
    const engine::Size& targetCaption = targetCaptionLabel->getContentSize();
    float y2 = y1 - targetCaption.height;
    targetCaptionLabel->setPosition(x1, y2);
    targetValueLabel->setPosition(x1 + targetCaption.width + kTargetValueGap * s, y2);
    const engine::Size& levelCaption = levelCaptionLabel->getContentSize();
    float x3 = levelCaption.width / 2 + kLevelCaptionInsetPixels;
    float y3 = y1 - maxCaption.height / 2 - kLevelCaptionDrop * s;
    levelCaptionLabel->setPosition(x3, y3);
    levelValueLabel->setPosition(x3 + levelCaption.width / 2 + kLevelValueGap * s, y3);

    if (pauseButton == nullptr) {
        pauseButton = BaseSprite::create(kPausePicture);
        layer->addChild(pauseButton, kHudZ);
    }
    pauseButton->setScale(kPauseScale * s);
    const engine::Size& pauseSize = pauseButton->getContentSize();
    float yp = y2 - pauseSize.height - targetValueLabel->getContentSize().height / 2;
    pauseButton->setPosition(kPauseInset * s + pauseSize.width / 2, yp);

    if (scoreLabel == nullptr) {
        scoreLabel = makeLabel("0", kFontSize * kScoreFontScale * sX, kHudZ);
        scoreLabel->setColor(kScoreColour);
    }
    scoreLabel->setPosition(screen.width / 2, yp);
    if (popInfoLabel == nullptr) popInfoLabel = makeLabel("", kFontSize * sX, kHudZ);
    popInfoLabel->setPosition(screen.width / 2, yp - scoreLabel->getContentSize().height - kPopInfoGap * s);

    setMaxScore();
    setGameScore();
    setGameTarget();
    setGameLevel();

    if (musicButton == nullptr) {
        musicButton = MusicSprite::create();
        layer->addChild(musicButton, kHudZ);
    }
    musicButton->setScale(ScaleUtil::toWidth(musicButton, kMusicCellShare * screen.width / 10));
    musicButton->setPosition(screen.width - musicButton->getActualWidth(), y3);
}

void GameMainLayerPresenter::setMaxScore() {
    setNumber(maxScoreValueLabel, GlimmoUserData::getInstance()->getMaxScore());
}

void GameMainLayerPresenter::setGameScore() {
    setNumber(scoreLabel, shownScore > 0 ? shownScore : GlimmoUserData::getInstance()->getGameScore());
}

void GameMainLayerPresenter::setGameLevel() {
    setNumber(levelValueLabel, GlimmoUserData::getInstance()->getLastLevel());
}

void GameMainLayerPresenter::setGameTarget() {
    setNumber(targetValueLabel, GlimmoUserData::getInstance()->getLevelTarget());
}

void GameMainLayerPresenter::showPopInfoTip() {
    int n = static_cast<int>(board->getLevelSelectedStarSprites().size());
    if (n < 1 || popInfoLabel == nullptr) return;
    popInfoLabel->setString(TextFormat::fill(ShowChineseUtil::getInstance()->getPopEliminateTitle(),
                                             {n, GlimmoData::getInstance()->getStarScore(n)}));
    popInfoLabel->setOpacity(255);
    popInfoLabel->setScale(kTipStartScale);
    popInfoLabel->stopAllActions();
    popInfoLabel->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.16f, 1.2f),
        engine::ScaleTo::create(0.12f, 0.8f),
        engine::ScaleTo::create(0.08f, 1.0f),
        engine::DelayTime::create(kTipHoldSeconds),
        engine::FadeOut::create(kTipFadeSeconds),
    }));
}

void GameMainLayerPresenter::showPerStarScoreAction(int count, engine::Point2D from) {
    float seconds = (1 - from.y / VisibleRect::getScreenSize().height) * kFlightLongestSeconds;
    engine::Point2D destination = scoreLabel != nullptr ? scoreLabel->getPosition() : engine::Point2D();
    for (int i = 0; i < count; ++i) {
        engine::Label* flight =
            makeLabel(TextFormat::fill("%d", {GlimmoData::getInstance()->getStarPerScore(i)}),
                      kFontSize * VisibleRect::getScaleX(), kFlightZ);
        flight->setPosition(from);
        flight->runAction(engine::Sequence::create({
            engine::DelayTime::create(kFlightStaggerSeconds * static_cast<float>(i)),
            engine::Spawn::create({engine::ScaleTo::create(seconds, kFlightEndScale),
                                   engine::MoveTo::create(seconds, destination)}),
            engine::FadeOut::create(kFlightFadeSeconds),
            engine::DelayTime::create(kFlightRestSeconds),
            engine::CallFunc::create([this](engine::Node* node) { onPerStarScoreActionCompleted(node); }),
        }));
    }
}

void GameMainLayerPresenter::onPerStarScoreActionCompleted(engine::Node* node) {
    layer->removeChild(node, true);
}

void GameMainLayerPresenter::showGoodTip(int count) {
    const char* picture = nullptr;
    for (const Praise& praise : kPraises) {
        if (picture == nullptr && count >= praise.minimumStars) picture = praise.picture;
    }
    if (picture == nullptr) return;
    engine::Size screen = VisibleRect::getScreenSize();
    BaseSprite* sprite = BaseSprite::create(picture);
    layer->addChild(sprite, kPraiseZ);
    float k = ScaleUtil::toWidth(sprite, kPraiseWidthShare * screen.width);
    sprite->setScale(kPraiseStartScale * k);
    sprite->setPosition(screen.width / 2, screen.width / 2 + kBoardBottomDesign * VisibleRect::getScaleX());
    auto* blink = engine::Sequence::create(
        {engine::FadeOut::create(kPraiseBlinkSeconds), engine::FadeIn::create(kPraiseBlinkSeconds)});
    sprite->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPraiseSettleSeconds, k),
        engine::Repeat::create(blink, kPraiseBlinks),
        engine::DelayTime::create(kPraiseHoldSeconds),
        engine::FadeOut::create(kPraiseFadeSeconds),
        engine::CallFunc::create([this](engine::Node* node) { onShowGoodTipCompleted(node); }),
    }));
}

void GameMainLayerPresenter::onShowGoodTipCompleted(engine::Node* node) { layer->removeChild(node, true); }

void GameMainLayerPresenter::showBoundsStarLabel() {
    float fontSize = kFontSize * VisibleRect::getScaleX();
    if (bonusLabel == nullptr) bonusLabel = makeLabel("", fontSize, kBonusZ);
    if (remainStarsLabel == nullptr) remainStarsLabel = makeLabel("", fontSize, kBonusZ);
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    bonusLabel->setString(TextFormat::fill(texts->getGameOverBoundsTitle(),
                                           {GlimmoData::getInstance()->getBoundsByStarCount(0)}));
    remainStarsLabel->setString(TextFormat::fill(texts->getGameOverRemainStarCountsTitle(),
                                                 {static_cast<int>(board->getLevelStarSprites().size())}));
    bonusLabel->setVisible(true);
    remainStarsLabel->setVisible(true);
    float middle = VisibleRect::getScreenSize().width / 2;
    bonusLabel->setPosition(middle, middle + bonusLabel->getContentSize().height);
    remainStarsLabel->setPosition(middle, middle - remainStarsLabel->getContentSize().height);
}

void GameMainLayerPresenter::showGameOverLabel() {
    engine::Size screen = VisibleRect::getScreenSize();
    if (gameOverLabel == nullptr) {
        gameOverLabel = makeLabel(ShowChineseUtil::getInstance()->getGameOverTitle(),
                                  kFontSize * kGameOverFontScale * VisibleRect::getScaleX(), kGameOverLabelZ);
    }
    gameOverLabel->setPosition(screen.width / 2, screen.height / 2);
    gameOverLabel->setScale(kGameOverStartScale);
    gameOverLabel->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(kGameOverSpinSeconds, kGameOverSpinScale),
                               engine::RotateBy::create(kGameOverSpinSeconds, kGameOverSpinDegrees)}),
        engine::ScaleTo::create(kGameOverGrowSeconds, 1.0f),
        engine::DelayTime::create(kGameOverHoldSeconds),
        engine::CallFunc::create([this](engine::Node* node) { showGameOverLabelCompleted(node); }),
    }));
    AudioUtil::getInstance()->playGameOverAudio();
}

void GameMainLayerPresenter::startLevelIntroduce() {
    engine::Size screen = VisibleRect::getScreenSize();
    float fontSize = kFontSize * VisibleRect::getScaleX();
    if (levelIntroLabel == nullptr) levelIntroLabel = makeLabel("", fontSize, kBonusZ);
    if (targetIntroLabel == nullptr) targetIntroLabel = makeLabel("", fontSize, kBonusZ);
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    GlimmoUserData* data = GlimmoUserData::getInstance();
    levelIntroLabel->setString(TextFormat::fill(texts->getLevelIntroduceTitle(), {data->getLastLevel()}));
    targetIntroLabel->setString(TextFormat::fill(texts->getTargetIntroduceTitle(), {data->getLevelTarget()}));

    engine::Size a = levelIntroLabel->getContentSize();
    engine::Size b = targetIntroLabel->getContentSize();
    float levelY = screen.height / 2 + a.height;
    float targetY = screen.height / 2 - b.height;
    levelIntroLabel->stopAllActions();
    levelIntroLabel->setPosition(screen.width + a.width, levelY);
    levelIntroLabel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kLevelIntroDelaySeconds),
        introMove(engine::Point2D(screen.width / 2, levelY)),
        engine::DelayTime::create(kLevelIntroHoldSeconds),
        introMove(engine::Point2D(-a.width / 2, levelY)),
    }));
    targetIntroLabel->stopAllActions();
    targetIntroLabel->setPosition(screen.width + b.width, targetY);
    targetIntroLabel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kTargetIntroDelaySeconds),
        introMove(engine::Point2D(screen.width / 2, targetY)),
        engine::DelayTime::create(kTargetIntroHoldSeconds),
        introMove(engine::Point2D(-b.width / 2, targetY)),
        engine::CallFunc::create([this](engine::Node* node) { onLevelStart(node); }),
    }));
}
