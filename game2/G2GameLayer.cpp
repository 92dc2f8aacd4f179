// The number-path game's board: the grid build and fly-in, the rules of a move, the header and the
// announcement, and the handling of the overlays' messages.
#include "game2/G2GameLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"
#include "framework/G2ShowChineseUtil.h"
#include "framework/G2VisibleRect.h"
#include "framework/TextFormat.h"
#include "game2/G2CalculateManager.h"
#include "game2/G2DataStorage.h"
#include "game2/G2GameChanceUseUpLayer.h"
#include "game2/G2GameFinishedLayer.h"
#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2GameLevelUIResourcesManager.h"
#include "game2/G2GamePauseLayer.h"
#include "game2/G2NValueSelectorLayer.h"
#include "game2/G2OnInputValueConfirmMessageEvent.h"
#include "game2/G2SpriteLayout.h"
#include "glimmo/GlimmoUserData.h"
#include "shell/G2PageNavigationUtil.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/GlobalUserData.h"

namespace {
// Z-orders of the board's children.
constexpr int kBackgroundZ = 0;
constexpr int kGridTileZ = 1;
constexpr int kHeaderZ = 2;
constexpr int kValueTileZ = 3;
constexpr int kMarkerZ = 4;
constexpr int kKeypadZ = 5;
constexpr int kResultZ = 6;
constexpr int kAnnouncementZ = 7;
constexpr int kModalOverlayZ = 9;
constexpr int kToastZ = 10;

constexpr uint8_t kBackdropAlpha = 220;
constexpr const char* kPageName = "Game2_MainLayer";
constexpr const char* kHeaderFont = "game2/fonts/minijz.ttf";
constexpr const char* kValueTilePicture = "game2/game/normaltile.png";
constexpr int kLastLevelTarget = 2048;

// Grid layout, in design points.
constexpr float kGridMarginPoints = 20.0f;
constexpr float kGridGapPoints = 12.0f;
constexpr float kNarrowGridMarginFactor = 2.5f;
constexpr int kNarrowGridColumns = 4;
constexpr float kTileAreaTopPoints = 82.0f;
constexpr float kFlyInBaseSeconds = 0.5f;
constexpr float kFlyInSpreadDivisor = 20.0f;
constexpr int kFlyInRandomSteps = 10;
constexpr float kTipAfterLandingSeconds = 0.2f;
constexpr int kValueTileMoveTag = 5401;

// Swipes: a component greater than this is read as a swipe left or down.
constexpr float kSwipeThresholdPoints = -5.0f;

constexpr float kButtonClickDelaySeconds = 0.1f;
constexpr float kAdsDelaySeconds = 0.6f;
constexpr int kAdsEveryRequests = 3;
constexpr int kAdsOnRemainder = 2;

// Header, in design points.
constexpr float kHeaderLeftPoints = 25.0f;
constexpr float kHeaderTopPoints = 30.0f;
constexpr float kHeaderFontSize = 32.0f;
constexpr float kChanceFontSize = 24.0f;
constexpr float kStepValueOffsetOfWidth = 0.9f;
constexpr float kPauseScale = 0.9f;
constexpr float kPauseInsetOfWidth = 0.6f;
constexpr float kPauseDropOfHeight = 1.2f;

// Announcement.
constexpr float kTargetTipFontSize = 36.0f;
constexpr float kStepTipFontSize = 30.0f;
constexpr float kTipFlySeconds = 0.5f;
constexpr float kTipEaseRate = 3.5f;
constexpr float kTipHoldSeconds = 0.8f;
constexpr float kStepTipExtraHoldSeconds = 1.0f;
constexpr float kTipAfterFlyOutSeconds = 0.5f;

// Start and end markers.
constexpr float kMarkerWidthOfTile = 1.05f;
constexpr float kMarkerRaiseOfHeight = 2.0f / 3.0f;
constexpr float kMarkerPulseScale = 0.08f;
constexpr float kMarkerPulseSeconds = 1.0f;
constexpr float kMarkerFadeSeconds = 0.3f;

// Star-game toast.
constexpr float kToastWidthOfScreen = 0.8f;
constexpr float kToastRestOfHeight = 1.05f;
constexpr float kToastDelaySeconds = 6.0f;
constexpr float kToastSlideSeconds = 0.3f;

bool isNTile(GameTileType kind) { return kind == GameTileType::MultiplyN || kind == GameTileType::PowerN; }

engine::Label* createHeaderLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, kHeaderFont, size);
}

float rightEdge(const engine::Label* label) {
    return label->getPositionX() + label->getContentSize().width / 2;
}

}  // namespace

G2GameLayer* G2GameLayer::create() { return engine::createObject<G2GameLayer>(); }

G2GameLayer::~G2GameLayer() { removeMessage(); }

// ---------------------------------------------------------------------------------------------------
// Stage entry and exit

void G2GameLayer::onEnter() {
    G2BaseLayer::onEnter();
    srand48(static_cast<long>(engine::Clock::seconds()));
    initBackground();
    initTopUI();
    startNewGame();
    registerTouchListener();
    registerKeyListener();
    registerMessage();
    showGotoGlimmoToast();
    onPageStart(kPageName);
}

void G2GameLayer::onExit() {
    G2BaseLayer::onExit();
    removeTouchListener();
    removeKeyListener();
    removeMessage();
    onPageEnd(kPageName);
}

void G2GameLayer::initBackground() {
    if (backgroundColorLayer == nullptr) {
        backgroundColorLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropAlpha));
        if (backgroundColorLayer != nullptr) addChild(backgroundColorLayer, kBackgroundZ);
    }
    G2SpriteLayout::placeScreenBands(this, backgroundTopSprite, backgroundBottomSprite, kBackgroundZ);
}

// ---------------------------------------------------------------------------------------------------
// Starting, replaying and leaving a level

bool G2GameLayer::loadStoredLevel() {
    const int stored = G2DataStorage::getInstance()->getCurrentLevel();
    // Past the last level (after the last win, or a damaged store) there is no board to build.
    if (stored > G2GameLevelUILayoutManager::kLastLevel) {
        showGameFinishedLayer();
        return false;
    }
    // A stored level below the first plays the first; the store keeps what it holds until a win.
    playedLevel =
        stored < G2GameLevelUILayoutManager::kFirstLevel ? G2GameLevelUILayoutManager::kFirstLevel : stored;
    levelModel = G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(playedLevel);
    startTipAction();
    if (targetValueLabel != nullptr) targetValueLabel->setString(std::to_string(levelModel.endValue));
    placeTargetValueLabel();
    setStepValueLabel();
    setChanceValueLabel();
    return true;
}

void G2GameLayer::startNewGame() {
    if (isChanceUseUp()) {
        showChanceUseUpLayer();
        return;
    }
    loadStoredLevel();
}

void G2GameLayer::startReplayGame() {
    if (isChanceUseUp()) {
        showChanceUseUpLayer();
        return;
    }
    clearGameBoard();
    loadStoredLevel();
}

void G2GameLayer::startNextNewGame() {
    if (levelModel.endValue == kLastLevelTarget) {
        showGameFinishedLayer();
        return;
    }
    clearGameBoard();
    startNewGame();
}

void G2GameLayer::clearGameBoard() {
    hideNValueSelectorLayer();
    for (G2TileSprite* tile : tileSprites) tile->removeFromParentAndCleanup(true);
    tileSprites.clear();
    startTileSprite = nullptr;
    endTileSprite = nullptr;
    if (mainTileSprite != nullptr) {
        mainTileSprite->removeFromParentAndCleanup(true);
        mainTileSprite = nullptr;
    }
    hideGameStartEndTip();
}

bool G2GameLayer::isChanceUseUp() { return G2DataStorage::getInstance()->getChanceCount() <= 0; }

void G2GameLayer::useOnceChance() {
    const int chances = G2DataStorage::getInstance()->getChanceCount();
    if (chances > 0) G2DataStorage::getInstance()->setChanceCount(chances - 1);
}

void G2GameLayer::setStepValueLabel() {
    if (stepValueLabel == nullptr || levelModel.currentStepCount < 0) return;
    stepValueLabel->setString(std::to_string(levelModel.currentStepCount) + "/" +
                              std::to_string(levelModel.maxStepCount));
}

void G2GameLayer::setChanceValueLabel() {
    if (chanceValueLabel != nullptr) {
        chanceValueLabel->setString(std::to_string(G2DataStorage::getInstance()->getChanceCount()));
    }
}

// ---------------------------------------------------------------------------------------------------
// The grid

void G2GameLayer::startGame() {
    startGameLayout();
    initGameLayout();
}

void G2GameLayer::startGameLayout() {
    // A grid left from an earlier build would be doubled by the new one.
    if (!tileSprites.empty() || mainTileSprite != nullptr) clearGameBoard();
}

void G2GameLayer::initGameLayout() {
    // A record whose tiles do not fill its grid (a level outside the catalogue) builds nothing.
    if (!levelModel.isComplete()) return;
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    const int columns = levelModel.columnCount;
    int margin = static_cast<int>(kGridMarginPoints * scale);
    const int gap = static_cast<int>(kGridGapPoints * scale);
    if (columns <= kNarrowGridColumns) margin = static_cast<int>(kNarrowGridMarginFactor * margin);
    const int tileSize = static_cast<int>((screen.width - (columns - 1) * gap - 2 * margin) / columns);
    tileAreaTop =
        static_cast<float>(static_cast<int>(kTileAreaTopPoints * G2VisibleRect::getScaleX() + screen.width));

    G2GameLevelUIResourcesManager* pictures = G2GameLevelUIResourcesManager::getInstance();
    for (int row = 0; row < levelModel.rowCount; ++row) {
        for (int column = 0; column < columns; ++column) {
            const GameTileType kind = levelModel.tileAt(row, column);
            G2TileSprite* tile = G2TileSprite::create(pictures->getLevelUITileResources(kind));
            if (tile == nullptr) continue;
            addChild(tile, kGridTileZ);
            G2SpriteLayout::fitWidth(tile, static_cast<float>(tileSize));
            const float x = column * tileSize + margin + column * gap + tile->getActualWidth() / 2;
            const float y = tileAreaTop - row * tileSize - (row + 1) * gap - tile->getActualHeight() / 2;
            tile->setPosition(x, screen.height + y);
            tile->setTargetPosition(engine::Point2D(x, y));
            tile->setRowIndex(row);
            tile->setColumnIndex(column);
            tile->setGameTileType(kind);
            if (kind == GameTileType::Start) startTileSprite = tile;
            if (kind == GameTileType::End) {
                endTileSprite = tile;
                tile->setLabelText(levelModel.endValue);
            }
            tileSprites.pushBack(tile);
        }
    }

    if (mainTileSprite == nullptr) {
        mainTileSprite = G2TileSprite::create(kValueTilePicture);
        if (mainTileSprite != nullptr) addChild(mainTileSprite, kValueTileZ);
    }
    if (mainTileSprite != nullptr && startTileSprite != nullptr) {
        mainTileSprite->setPosition(startTileSprite->getPosition());
        mainTileSprite->setTargetPosition(startTileSprite->getTargetPosition());
        mainTileSprite->setScale(startTileSprite->getScaleX(), startTileSprite->getScaleY());
        mainTileSprite->setRowIndex(startTileSprite->getRowIndex());
        mainTileSprite->setColumnIndex(startTileSprite->getColumnIndex());
        mainTileSprite->setLabelText(levelModel.currentValue);
    }

    for (G2TileSprite* tile : tileSprites) {
        const float spread = (tile->getRowIndex() + 1) / kFlyInSpreadDivisor;
        const float seconds = kFlyInBaseSeconds + spread * static_cast<float>(lrand48() % kFlyInRandomSteps) /
                                                      kFlyInSpreadDivisor;
        tile->runAction(engine::MoveTo::create(seconds, tile->getTargetPosition()));
        if (tile == startTileSprite && mainTileSprite != nullptr) {
            engine::Action* landing = engine::Sequence::create(
                {engine::MoveTo::create(seconds, mainTileSprite->getTargetPosition()),
                 engine::DelayTime::create(kTipAfterLandingSeconds),
                 engine::CallFunc::create([this]() { showGameStartEndTip(); })});
            landing->setTag(kValueTileMoveTag);
            mainTileSprite->runAction(landing);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Touches, swipes and moves

bool G2GameLayer::isInTileArea(const engine::Point2D& point) const {
    const float width = G2VisibleRect::getScreenSize().width;
    return point.x >= 0 && point.x <= width && point.y >= tileAreaTop - width && point.y <= tileAreaTop;
}

bool G2GameLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    swipeStartedOnTiles = false;
    const engine::Point2D point = touch->getLocation();
    if (buttonPress.press(point, {pauseSprite, gotoGlimmoSprite, closeGotoGlimmoSprite})) return true;
    if (!isInTileArea(point)) return false;
    touchStartPoint = point;
    swipeStartedOnTiles = true;
    return true;
}

void G2GameLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The pause overlay and the closed invitation leave the board in place; the invitation leaves it.
    const bool clicked =
        buttonPress.release(
            this,
            {
                {pauseSprite, [this](float dt) { showGamePauseLayer(dt); }, "showGamePauseLayer", false},
                {gotoGlimmoSprite, [this](float) { onGotoGlimmoClicked(); }, nullptr},
                {closeGotoGlimmoSprite, [this](float) { onCloseGotoGlimmoClicked(); }, nullptr, false},
            }) != nullptr;
    if (clicked) return;
    if (!swipeStartedOnTiles) return;
    swipeStartedOnTiles = false;
    const engine::Point2D end = touch->getLocation();
    const float dx = touchStartPoint.x - end.x;
    const float dy = touchStartPoint.y - end.y;
    if ((dx == 0 && dy == 0) || mainTileSprite == nullptr) return;
    // Whole points decide, as the layout counts them; truncated in floating point, so a finger far
    // off the screen compares as far, not as whatever an out-of-range integer conversion gives.
    if (std::abs(std::trunc(dx)) > std::abs(std::trunc(dy))) {
        if (dx > kSwipeThresholdPoints) {
            moveToLeft();
        } else {
            moveToRight();
        }
    } else if (dy > kSwipeThresholdPoints) {
        moveToTop();
    } else {
        moveTopBottom();
    }
}

void G2GameLayer::moveToLeft() {
    if (mainTileSprite == nullptr) return;
    moveMainTileToTarget(mainTileSprite, mainTileSprite->getRowIndex(), mainTileSprite->getColumnIndex() - 1);
}

void G2GameLayer::moveToRight() {
    if (mainTileSprite == nullptr) return;
    moveMainTileToTarget(mainTileSprite, mainTileSprite->getRowIndex(), mainTileSprite->getColumnIndex() + 1);
}

void G2GameLayer::moveToTop() {
    if (mainTileSprite == nullptr) return;
    moveMainTileToTarget(mainTileSprite, mainTileSprite->getRowIndex() + 1, mainTileSprite->getColumnIndex());
}

void G2GameLayer::moveTopBottom() {
    if (mainTileSprite == nullptr) return;
    moveMainTileToTarget(mainTileSprite, mainTileSprite->getRowIndex() - 1, mainTileSprite->getColumnIndex());
}

G2TileSprite* G2GameLayer::getMoveTargetTile(int row, int column) {
    for (G2TileSprite* tile : tileSprites) {
        if (tile->getRowIndex() == row && tile->getColumnIndex() == column) return tile;
    }
    return nullptr;
}

void G2GameLayer::moveMainTileToTarget(G2TileSprite* tile, int row, int column) {
    // A board whose steps are spent (a lost level left on screen) takes no more moves.
    if (levelModel.currentStepCount <= 0) return;
    hideGameStartEndTip();
    G2TileSprite* target = getMoveTargetTile(row, column);
    if (target == nullptr || tile == nullptr) return;
    if (target == endTileSprite) {
        if (levelModel.currentValue != levelModel.endValue) return;
        G2DataStorage::getInstance()->setCurrentLevel(playedLevel + 1);
        showGameResultLayer(GameResultType::Win);
    }
    // The value tile goes to the centre of the cell, even while the grid is still flying in.
    tile->stopActionByTag(kValueTileMoveTag);
    tile->setPosition(target->getTargetPosition());
    tile->setRowIndex(target->getRowIndex());
    tile->setColumnIndex(target->getColumnIndex());
    const GameTileType kind = target->getGameTileType();
    if (isNTile(kind)) {
        showNValueSelectorLayer();
        G2CalculateManager::getInstance()->storeNValue(kind, levelModel.currentValue);
    } else {
        levelModel.currentValue =
            G2CalculateManager::getInstance()->calculateValue(kind, levelModel.currentValue, 0);
        tile->setLabelText(levelModel.currentValue);
    }
    levelModel.currentStepCount -= 1;
    if (levelModel.currentStepCount == 0) showGameResultLayer(GameResultType::Failed);
    setStepValueLabel();
}

void G2GameLayer::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (getChildByTag(kChanceUseUpLayerTag) != nullptr || !engine::isBackKey(code)) return;
    scheduleOnce([this](float dt) { showGamePauseLayer(dt); }, kButtonClickDelaySeconds,
                 "showGamePauseLayer");
}

// ---------------------------------------------------------------------------------------------------
// Overlays

void G2GameLayer::showNValueSelectorLayer() {
    if (nValueSelectorLayer != nullptr) return;
    nValueSelectorLayer = G2NValueSelectorLayer::create();
    if (nValueSelectorLayer != nullptr) addChild(nValueSelectorLayer, kKeypadZ);
}

void G2GameLayer::hideNValueSelectorLayer() {
    if (nValueSelectorLayer == nullptr) return;
    removeChild(nValueSelectorLayer, true);
    nValueSelectorLayer = nullptr;
}

void G2GameLayer::showGameResultLayer(GameResultType type) {
    if (gameResultLayer != nullptr) return;
    gameResultLayer = G2GameWinLayer::create();
    if (gameResultLayer == nullptr) return;
    gameResultLayer->setGameResultType(type);
    addChild(gameResultLayer, kResultZ);
}

void G2GameLayer::hideGameResultLayer() {
    if (gameResultLayer == nullptr) return;
    removeChild(gameResultLayer, true);
    gameResultLayer = nullptr;
}

void G2GameLayer::showGamePauseLayer(float /*dt*/) {
    if (gamePauseLayer == nullptr) {
        gamePauseLayer = G2GamePauseLayer::create();
        if (gamePauseLayer != nullptr) addChild(gamePauseLayer, kModalOverlayZ);
    }
    // Each request counts once, however quickly the next one follows.
    ++pauseRequestCount;
    scheduleOnce([this](float dt) { showGameLayerAds(dt); }, kAdsDelaySeconds,
                 "showGameLayerAds" + std::to_string(pauseRequestCount));
}

void G2GameLayer::showGameLayerAds(float /*dt*/) {
    ++adsShowCount;
    if (adsShowCount % kAdsEveryRequests == kAdsOnRemainder) showAds(AdsTypeBanner);
}

void G2GameLayer::hideGamePauseLayer() {
    if (gamePauseLayer == nullptr) return;
    removeChild(gamePauseLayer, true);
    gamePauseLayer = nullptr;
}

void G2GameLayer::showGameFinishedLayer() {
    if (gameFinishedLayer != nullptr) return;
    gameFinishedLayer = G2GameFinishedLayer::create();
    if (gameFinishedLayer != nullptr) addChild(gameFinishedLayer, kModalOverlayZ);
}

void G2GameLayer::showChanceUseUpLayer() {
    // Nothing is typed any more on a board that cannot be played.
    hideNValueSelectorLayer();
    removeChildByTag(kChanceUseUpLayerTag, true);
    G2GameChanceUseUpLayer* layer = G2GameChanceUseUpLayer::create();
    if (layer != nullptr) addChild(layer, kModalOverlayZ, kChanceUseUpLayerTag);
}

void G2GameLayer::hideChanceUseUpLayer() {
    removeChildByTag(kChanceUseUpLayerTag, true);
    removeKeyListener();
    registerKeyListener();
}

void G2GameLayer::onMessageHandler(G2MessageEvent* event) {
    switch (event->type) {
        case G2MSG_NVALUE_CONFIRMED: {
            // A confirmation from a keypad that is no longer open belongs to no game on this board.
            const auto* payload = static_cast<const G2OnInputValueConfirmMessageEvent*>(event->payload);
            if (payload == nullptr || nValueSelectorLayer == nullptr) break;
            hideNValueSelectorLayer();
            levelModel.currentValue =
                G2CalculateManager::getInstance()->reStoreNValue(payload->getNInputValue());
            if (mainTileSprite != nullptr) mainTileSprite->setLabelText(levelModel.currentValue);
            break;
        }
        case G2MSG_RESULT_BACK:
            hideGameResultLayer();
            hideNValueSelectorLayer();
            G2PageNavigationUtil::NavigateToMenuPage();
            break;
        case G2MSG_RESULT_NEXT:
            hideGameResultLayer();
            startNextNewGame();
            break;
        case G2MSG_RESULT_REPLAY:
        case G2MSG_PAUSE_REPLAY:
            hideGameResultLayer();
            hideGamePauseLayer();
            if (G2DataStorage::getInstance()->getChanceCount() > 0) {
                useOnceChance();
                startReplayGame();
            }
            break;
        case G2MSG_PAUSE_CONTINUE:
            hideGamePauseLayer();
            break;
        case G2MSG_PAUSE_BACK:
        case G2MSG_FINISHED_BACK:
            hideGamePauseLayer();
            hideNValueSelectorLayer();
            G2PageNavigationUtil::NavigateToMenuPage();
            break;
        case G2MSG_CHANCE_USE_UP_CANCEL:
            hideChanceUseUpLayer();
            G2PageNavigationUtil::NavigateToMenuPage();
            break;
        default:
            break;
    }
    setChanceValueLabel();
    showGotoGlimmoToast();
}

// ---------------------------------------------------------------------------------------------------
// Header, announcement and markers

void G2GameLayer::initTopUI() {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    const float fontSize = kHeaderFontSize * G2VisibleRect::getScaleX();
    const float left = kHeaderLeftPoints * scale;
    const float top = kHeaderTopPoints * scale;
    G2ShowChineseUtil* texts = G2ShowChineseUtil::getInstance();
    const struct {
        engine::Label*& field;
        std::string text;
        float size;
    } labels[] = {
        {targetTitleLabel, texts->getTargetTitle(), fontSize},
        {stepTitleLabel, texts->getStepTitle(), fontSize},
        {targetValueLabel, "0", fontSize},
        {stepValueLabel, "0/00", fontSize},
        {chanceValueLabel, "", kChanceFontSize * G2VisibleRect::getScaleX()},
    };
    for (const auto& entry : labels) {
        if (entry.field != nullptr) continue;
        entry.field = createHeaderLabel(entry.text, entry.size);
        if (entry.field != nullptr) addChild(entry.field, kHeaderZ);
    }
    if (targetTitleLabel == nullptr || stepTitleLabel == nullptr || targetValueLabel == nullptr ||
        stepValueLabel == nullptr || chanceValueLabel == nullptr) {
        return;
    }
    const float titleY = screen.height - targetTitleLabel->getContentSize().height - top;
    targetTitleLabel->setPosition(left + targetTitleLabel->getContentSize().width / 2, titleY);
    stepTitleLabel->setPosition(screen.width / 2 + stepTitleLabel->getContentSize().width / 2, titleY);
    targetValueLabel->setPositionY(titleY);
    placeTargetValueLabel();
    stepValueLabel->setPosition(
        rightEdge(stepTitleLabel) + kStepValueOffsetOfWidth * stepValueLabel->getContentSize().width, titleY);

    if (G2SpriteLayout::ensureSprite(this, pauseSprite, "game2/top/top_menu.png", kHeaderZ) != nullptr) {
        pauseSprite->setScale(kPauseScale * scale);
        pauseSprite->setPosition(left + kPauseInsetOfWidth * pauseSprite->getActualWidth(),
                                 titleY - kPauseDropOfHeight * pauseSprite->getActualHeight());
    }
    // The chances left sit at the right end of the pause button's row, growing to the left.
    chanceValueLabel->setAnchorPoint(engine::Point2D(1.0f, 0.5f));
    chanceValueLabel->setPosition(screen.width - left,
                                  pauseSprite != nullptr ? pauseSprite->getPositionY() : titleY - top);
}

void G2GameLayer::placeTargetValueLabel() {
    if (targetValueLabel == nullptr || targetTitleLabel == nullptr) return;
    // Placed by the width of the text it shows, so a target of three or four digits grows away from the
    // title instead of running into it.
    targetValueLabel->setPositionX(rightEdge(targetTitleLabel) + targetValueLabel->getContentSize().width);
}

void G2GameLayer::stopTipAction() {
    if (targetTipLabel != nullptr) targetTipLabel->stopAllActions();
    if (stepTipLabel != nullptr) stepTipLabel->stopAllActions();
}

void G2GameLayer::startTipAction() {
    // A new announcement replaces one still running, so the grid is built once.
    stopTipAction();
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    if (targetTipLabel == nullptr) {
        targetTipLabel = engine::Label::createWithTTF("", kHeaderFont, kTargetTipFontSize * scale);
        if (targetTipLabel != nullptr) addChild(targetTipLabel, kAnnouncementZ);
    }
    if (stepTipLabel == nullptr) {
        stepTipLabel = engine::Label::createWithTTF("", kHeaderFont, kStepTipFontSize * scale);
        if (stepTipLabel != nullptr) addChild(stepTipLabel, kAnnouncementZ);
    }
    if (targetTipLabel == nullptr || stepTipLabel == nullptr) return;
    G2ShowChineseUtil* texts = G2ShowChineseUtil::getInstance();
    targetTipLabel->setString(TextFormat::fill(texts->getTargetTipTitle(), {levelModel.endValue}));
    stepTipLabel->setString(TextFormat::fill(texts->getStepTipTitle(), {levelModel.maxStepCount}));
    targetTipLabel->setPosition(screen.width + targetTipLabel->getContentSize().width / 2,
                                screen.height / 2 + targetTipLabel->getContentSize().height);
    stepTipLabel->setPosition(screen.width + stepTipLabel->getContentSize().width / 2,
                              screen.height / 2 - stepTipLabel->getContentSize().height);
    onFlyInAction();
}

void G2GameLayer::onFlyInAction() {
    if (targetTipLabel == nullptr) return;
    const float middleX = G2VisibleRect::getScreenSize().width / 2;
    targetTipLabel->runAction(engine::Sequence::create(
        {engine::EaseOut::create(
             engine::MoveTo::create(kTipFlySeconds, engine::Point2D(middleX, targetTipLabel->getPositionY())),
             kTipEaseRate),
         engine::DelayTime::create(kTipHoldSeconds),
         engine::CallFunc::create([this](engine::Node* node) { onTargetTipFlyInCompleted(node); })}));
}

void G2GameLayer::onTargetTipFlyInCompleted(engine::Node* /*node*/) {
    if (stepTipLabel == nullptr) return;
    const float middleX = G2VisibleRect::getScreenSize().width / 2;
    stepTipLabel->runAction(engine::Sequence::create(
        {engine::EaseOut::create(
             engine::MoveTo::create(kTipFlySeconds, engine::Point2D(middleX, stepTipLabel->getPositionY())),
             kTipEaseRate),
         engine::DelayTime::create(kTipHoldSeconds), engine::DelayTime::create(kStepTipExtraHoldSeconds),
         engine::CallFunc::create([this](engine::Node* node) { onStepTipFlyInCompleted(node); })}));
}

void G2GameLayer::onStepTipFlyInCompleted(engine::Node* /*node*/) { onFlyOutAction(); }

void G2GameLayer::onFlyOutAction() {
    if (targetTipLabel == nullptr) return;
    targetTipLabel->runAction(engine::Sequence::create(
        {engine::EaseOut::create(
             engine::MoveTo::create(kTipFlySeconds,
                                    engine::Point2D(-targetTipLabel->getContentSize().width / 2,
                                                    targetTipLabel->getPositionY())),
             kTipEaseRate),
         engine::DelayTime::create(kTipAfterFlyOutSeconds),
         engine::CallFunc::create([this](engine::Node* node) { onTargetTipFlyOutComplted(node); })}));
}

void G2GameLayer::onTargetTipFlyOutComplted(engine::Node* /*node*/) {
    if (stepTipLabel == nullptr) return;
    stepTipLabel->runAction(engine::Sequence::create(
        {engine::EaseOut::create(
             engine::MoveTo::create(kTipFlySeconds, engine::Point2D(-stepTipLabel->getContentSize().width / 2,
                                                                    stepTipLabel->getPositionY())),
             kTipEaseRate),
         engine::DelayTime::create(kTipAfterFlyOutSeconds),
         engine::CallFunc::create([this](engine::Node* node) { onTipActionCompleted(node); })}));
}

void G2GameLayer::onTipActionCompleted(engine::Node* /*node*/) { startGame(); }

void G2GameLayer::showGameStartEndTip() {
    if (startTileSprite == nullptr || endTileSprite == nullptr) return;
    G2SpriteLayout::ensureSprite(this, startTipSprite, "game2/game/start_tip.png", kMarkerZ);
    G2SpriteLayout::ensureSprite(this, endTipSprite, "game2/game/end_tip.png", kMarkerZ);
    const struct {
        G2BaseSprite* marker;
        G2TileSprite* tile;
    } markers[] = {{startTipSprite, startTileSprite}, {endTipSprite, endTileSprite}};
    for (const auto& entry : markers) {
        if (entry.marker == nullptr) continue;
        const float scale =
            G2SpriteLayout::scaleForWidth(entry.marker, kMarkerWidthOfTile * entry.tile->getActualWidth());
        entry.marker->stopAllActions();
        entry.marker->setScale(scale);
        entry.marker->setPosition(
            entry.tile->getPositionX(),
            entry.tile->getPositionY() + kMarkerRaiseOfHeight * entry.tile->getActualHeight());
        entry.marker->setOpacity(255);
        entry.marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kMarkerPulseSeconds, scale + kMarkerPulseScale),
                                      engine::ScaleTo::create(kMarkerPulseSeconds, scale)})));
    }
}

void G2GameLayer::hideGameStartEndTip() {
    for (G2BaseSprite* marker : {startTipSprite, endTipSprite}) {
        if (marker == nullptr) continue;
        marker->stopAllActions();
        marker->runAction(engine::FadeOut::create(kMarkerFadeSeconds));
    }
}

// ---------------------------------------------------------------------------------------------------
// The star-game toast

void G2GameLayer::showGotoGlimmoToast() {
    if (!GlobalUserData::isCanShowGlimmoGame() || !GlimmoUserData::getInstance()->getShow2048() ||
        isGotoGlimmoToastShown) {
        return;
    }
    isGotoGlimmoToastShown = true;
    G2SpriteLayout::ensureSprite(this, gotoGlimmoSprite, "game2/toast_bg.png", kToastZ);
    G2SpriteLayout::ensureSprite(this, closeGotoGlimmoSprite, "game2/close_x.png", kToastZ);
    if (gotoGlimmoSprite == nullptr || closeGotoGlimmoSprite == nullptr) return;
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2SpriteLayout::scaleForWidth(gotoGlimmoSprite, kToastWidthOfScreen * screen.width);
    gotoGlimmoSprite->setScale(scale);
    closeGotoGlimmoSprite->setScale(scale);
    const float toastHeight = gotoGlimmoSprite->getActualHeight();
    const float startY = screen.height + toastHeight;
    const float restY = screen.height - kToastRestOfHeight * toastHeight / 2;
    const float closeX = screen.width / 2 + gotoGlimmoSprite->getActualWidth() / 2 -
                         closeGotoGlimmoSprite->getActualWidth() / 2;
    gotoGlimmoSprite->setPosition(screen.width / 2, startY);
    gotoGlimmoSprite->setTargetPosition(engine::Point2D(screen.width / 2, restY));
    closeGotoGlimmoSprite->setPosition(closeX, startY);
    closeGotoGlimmoSprite->setTargetPosition(engine::Point2D(closeX, restY));
    scheduleOnce([this](float dt) { showGotoGlimmoToast(dt); }, kToastDelaySeconds, "showGotoGlimmoToast");
}

void G2GameLayer::showGotoGlimmoToast(float /*dt*/) {
    for (G2BaseSprite* sprite : {gotoGlimmoSprite, closeGotoGlimmoSprite}) {
        if (sprite != nullptr)
            sprite->runAction(engine::MoveTo::create(kToastSlideSeconds, sprite->getTargetPosition()));
    }
}

void G2GameLayer::onGotoGlimmoClicked() {
    onEvent("G2_Top_ToGlimmo_Clicked");
    GlobalPageTransaction::gotoGlimmo();
}

void G2GameLayer::onCloseGotoGlimmoClicked() {
    if (gotoGlimmoSprite == nullptr) return;
    const float awayY = gotoGlimmoSprite->getPositionY() + gotoGlimmoSprite->getActualHeight();
    for (G2BaseSprite* sprite : {gotoGlimmoSprite, closeGotoGlimmoSprite}) {
        if (sprite != nullptr) {
            sprite->runAction(
                engine::MoveTo::create(kToastSlideSeconds, engine::Point2D(sprite->getPositionX(), awayY)));
        }
    }
}
