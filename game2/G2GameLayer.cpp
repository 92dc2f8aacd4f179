// The number-path game's screen: the level in play, the rules of a move, the overlays and their messages.
#include "game2/G2GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Semantics.h"
#include "framework/TextFormat.h"
#include "game2/G2CalculateManager.h"
#include "game2/G2DataStorage.h"
#include "game2/G2GameChanceUseUpLayer.h"
#include "game2/G2GameFinishedLayer.h"
#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2GamePauseLayer.h"
#include "game2/G2NValueSelectorLayer.h"
#include "game2/G2OnInputValueConfirmMessageEvent.h"
#include "game2/G2PageNavigationUtil.h"
#include "game2/G2SpokenNames.h"
#include "game2/G2SpriteLayout.h"
#include "shell/GlobalPageTransaction.h"

namespace {
// Z-orders of the board's children.
constexpr int kBackgroundZ = 0;
constexpr int kGridTileZ = 1;
constexpr int kHeaderZ = 2;
constexpr int kValueTileZ = 3;
constexpr int kMarkerZ = 4;
constexpr int kKeypadZ = 5;
// Above the keypad, because a last step onto an n tile opens both.
constexpr int kResultZ = 6;
constexpr int kAnnouncementZ = 7;
constexpr int kModalOverlayZ = 9;
constexpr int kToastZ = 10;

constexpr uint8_t kBackdropAlpha = 220;
constexpr const char* kPageName = "Game2_MainLayer";
// The last level is recognised by its target value, not by its number, when the player asks for
// the next one.
constexpr int kLastLevelTarget = 2048;

// Swipes: a component greater than this is read as a swipe left or down.
constexpr float kSwipeThresholdPoints = -5.0f;

constexpr float kButtonClickDelaySeconds = 0.1f;
constexpr float kAdsDelaySeconds = 0.6f;
constexpr int kAdsEveryRequests = 3;
// With a remainder of 2 out of 3, the 2nd, 5th and 8th counted requests show a banner.
constexpr int kAdsOnRemainder = 2;

// The kinds whose result has to wait for a number typed by the player.
bool isNTile(GameTileType kind) { return kind == GameTileType::MultiplyN || kind == GameTileType::PowerN; }

}  // namespace

G2GameLayer* G2GameLayer::create() { return engine::createObject<G2GameLayer>(); }

// onExit() removes the handler too; this covers a layer destroyed without leaving the stage.
G2GameLayer::~G2GameLayer() { removeMessage(); }

// ---------------------------------------------------------------------------------------------------
// Stage entry and exit

void G2GameLayer::onEnter() {
    G2BaseLayer::onEnter();
    // Must come before startNewGame(), so that the level and the chances it reads become this
    // game's own copy. The token is kept for onExit().
    runningGame = G2DataStorage::getInstance()->beginRunningGame();
    // Seeds lrand48(), from which the board draws the varying fly-in times.
    srand48(static_cast<long>(engine::Clock::seconds()));
    initBackground();
    header.build(this, kHeaderZ);
    startNewGame();
    registerTouchListener();
    registerKeyListener();
    registerMessage();
    toast.show(this, kToastZ);
    onPageStart(kPageName);
}

void G2GameLayer::onExit() {
    // Ends only the game this layer began: if another has begun since, the token no longer matches
    // and that game's copy stays.
    G2DataStorage::getInstance()->endRunningGame(runningGame);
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
    // The three ways into a level all load it here. The board itself is built later, when the
    // announcement calls startGame(); until then a first game has no value tile and swipes do
    // nothing.
    const int stored = G2DataStorage::getInstance()->getCurrentLevel();
    // Past the last level (after the last win, or a damaged store) there is no board to build.
    if (stored > G2GameLevelUILayoutManager::kLastLevel) {
        showGameFinishedLayer();
        return false;
    }
    // A stored level below the first plays the first; the store keeps what it holds until a win.
    playedLevel =
        stored < G2GameLevelUILayoutManager::kFirstLevel ? G2GameLevelUILayoutManager::kFirstLevel : stored;
    // Moves change the value and the step count in this member, so each start, a replay included,
    // takes the level afresh.
    levelModel = G2GameLevelUILayoutManager::getInstance()->getGameLevelUILayoutModel(playedLevel);
    announcement.start(this, kAnnouncementZ, levelModel.endValue, levelModel.maxStepCount,
                       [this] { startGame(); });
    header.showTarget(levelModel.endValue);
    header.showSteps(levelModel.currentStepCount, levelModel.maxStepCount);
    header.showChances(G2DataStorage::getInstance()->getChanceCount());
    return true;
}

// Starting a level needs a chance left but spends none; chances are spent where the replay
// messages are handled.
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
    // The old grid goes at once, so it does not stand behind the announcement of the level to
    // come.
    clearGameBoard();
    loadStoredLevel();
}

void G2GameLayer::startNextNewGame() {
    // The win has already stored the number of the following level, so startNewGame() below finds
    // the next one without being told.
    if (levelModel.endValue == kLastLevelTarget) {
        showGameFinishedLayer();
        return;
    }
    clearGameBoard();
    startNewGame();
}

void G2GameLayer::clearGameBoard() {
    hideNValueSelectorLayer();
    board.clear();
    path.clear();
    // Comes last because it looks at whether the board is built: after the clearing it takes the
    // grid's spoken description away.
    markBoard();
}

bool G2GameLayer::isChanceUseUp() { return G2DataStorage::getInstance()->getChanceCount() <= 0; }

void G2GameLayer::useOnceChance() {
    const int chances = G2DataStorage::getInstance()->getChanceCount();
    // The count is never taken below zero.
    if (chances > 0) G2DataStorage::getInstance()->setChanceCount(chances - 1);
}

// ---------------------------------------------------------------------------------------------------
// The grid

void G2GameLayer::startGame() {
    // A grid left from an earlier build would be doubled by the new one.
    if (board.isBuilt()) clearGameBoard();
    // A level whose tiles do not fill its grid builds nothing; the value tile is then missing and
    // the path stays empty.
    board.build(this, {kGridTileZ, kValueTileZ, kMarkerZ}, levelModel);
    path.clear();
    // The path begins with the start cell, so that cell counts as visited once the value has left
    // it.
    if (board.valueTile() != nullptr)
        path.emplace_back(board.valueTile()->getRowIndex(), board.valueTile()->getColumnIndex());
    markBoard();
}

void G2GameLayer::announceStep() {
    // Speaks the value and the steps left as they are now, so it has to follow the change of both.
    // A count below zero is told as 0.
    engine::announce(TextFormat::fill(G2SpokenNames::name("step_announce"),
                                      {levelModel.currentValue, std::max(levelModel.currentStepCount, 0)}));
}

void G2GameLayer::markBoard() {
    if (!board.isBuilt()) {
        clearSemantics();
        return;
    }
    engine::Semantics grid;
    grid.role = engine::SemanticRole::Grid;
    grid.name = G2SpokenNames::name("board");
    // For the grid as a whole, row and column carry the numbers of rows and columns.
    grid.row = levelModel.rowCount;
    grid.column = levelModel.columnCount;
    grid.box = board.tileArea();
    // The cells are worked out whenever they are asked for, from the current value and path, so a
    // move needs no new marking.
    grid.cells = [this] { return board.semanticCells(levelModel.currentValue, path); };
    setSemantics(grid);
}

// ---------------------------------------------------------------------------------------------------
// Touches, swipes and moves

bool G2GameLayer::onTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    swipeStartedOnTiles = false;
    const engine::Point2D point = touch->getLocation();
    // The buttons are tried before the grid, so a press on one never starts a swipe.
    if (buttonPress.press(point, {header.pauseButton(), toast.toastButton(), toast.closeButton()}))
        return true;
    // A touch on neither a button nor the grid is not taken.
    if (!board.isInTileArea(point)) return false;
    touchStartPoint = point;
    swipeStartedOnTiles = true;
    return true;
}

void G2GameLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The pause overlay and the closed invitation leave the board in place; the invitation leaves it.
    const bool clicked =
        buttonPress.release(this,
                            {
                                {header.pauseButton(), [this](float dt) { showGamePauseLayer(dt); },
                                 "showGamePauseLayer", false},
                                {toast.toastButton(), [this](float) { onGotoGlimmoClicked(); }, nullptr},
                                {toast.closeButton(), [this](float) { toast.close(); }, nullptr, false},
                            }) != nullptr;
    if (clicked) return;
    // A press that began on a button and was let go elsewhere ends here, because only a touch
    // begun on the tiles sets the flag.
    if (!swipeStartedOnTiles) return;
    swipeStartedOnTiles = false;
    const engine::Point2D end = touch->getLocation();
    // Start minus end: dragging left makes dx positive, and dragging down makes dy positive
    // because y grows upwards.
    const float dx = touchStartPoint.x - end.x;
    const float dy = touchStartPoint.y - end.y;
    // A plain tap moves nothing.
    if ((dx == 0 && dy == 0) || board.valueTile() == nullptr) return;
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

void G2GameLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A swipe an overlay cut short moves nothing.
    swipeStartedOnTiles = false;
    G2BaseLayer::onTouchCancelled(touch, event);
}

void G2GameLayer::moveToLeft() {
    G2TileSprite* tile = board.valueTile();
    if (tile == nullptr) return;
    // From column 0 this asks for column -1, where no tile exists, and the move is refused without
    // costing a step.
    moveMainTileToTarget(tile, tile->getRowIndex(), tile->getColumnIndex() - 1);
}

void G2GameLayer::moveToRight() {
    G2TileSprite* tile = board.valueTile();
    if (tile == nullptr) return;
    moveMainTileToTarget(tile, tile->getRowIndex(), tile->getColumnIndex() + 1);
}

// Rows count from the top of the grid, so row + 1 is the cell below. A finger dragged down leads
// here.
void G2GameLayer::moveToTop() {
    G2TileSprite* tile = board.valueTile();
    if (tile == nullptr) return;
    moveMainTileToTarget(tile, tile->getRowIndex() + 1, tile->getColumnIndex());
}

// Row - 1 is the cell above, reached by dragging up.
void G2GameLayer::moveTopBottom() {
    G2TileSprite* tile = board.valueTile();
    if (tile == nullptr) return;
    moveMainTileToTarget(tile, tile->getRowIndex() - 1, tile->getColumnIndex());
}

// A move is refused, and costs no step, when no steps are left, when there is no tile in that
// place, or when the goal is tried with the wrong value. Cells already visited may be entered
// again; the path serves only the spoken description.
void G2GameLayer::moveMainTileToTarget(G2TileSprite* tile, int row, int column) {
    // A board whose steps are spent (a lost level left on screen) takes no more moves.
    if (levelModel.currentStepCount <= 0) return;
    // Done before the target is looked up, so even a swipe over the edge fades the markers.
    board.hideMarkers();
    G2TileSprite* target = board.tileAt(row, column);
    if (target == nullptr || tile == nullptr) return;
    if (target == board.endTile()) {
        // The goal can be entered only with exactly its number; with any other the value tile
        // stays where it is.
        if (levelModel.currentValue != levelModel.endValue) return;
        // Counted from the level played, not from the stored number, which may lie below the first
        // level. After the last level this stores a number past the end, which loadStoredLevel()
        // reads as finished.
        G2DataStorage::getInstance()->setCurrentLevel(playedLevel + 1);
        // Shown before the steps are counted down. When the winning move is also the last step,
        // the failure asked for below finds this overlay in place and is dropped.
        showGameResultLayer(GameResultType::Win);
    }
    board.placeValueTileOn(target);
    path.emplace_back(row, column);
    const GameTileType kind = target->getGameTileType();
    if (isNTile(kind)) {
        showNValueSelectorLayer();
        // The value from before the tile is put aside with the kind. The label and the current
        // value stay unchanged until the keypad's message brings n.
        G2CalculateManager::getInstance()->storeNValue(kind, levelModel.currentValue);
    } else {
        levelModel.currentValue =
            G2CalculateManager::getInstance()->calculateValue(kind, levelModel.currentValue, 0);
        tile->setLabelText(levelModel.currentValue);
    }
    // An n tile costs its step on entering, before n is typed.
    levelModel.currentStepCount -= 1;
    // The value after an n tile is told once the keypad gives n; the goal reached is told by its overlay.
    if (!isNTile(kind) && target != board.endTile()) announceStep();
    if (levelModel.currentStepCount == 0) showGameResultLayer(GameResultType::Failed);
    header.showSteps(levelModel.currentStepCount, levelModel.maxStepCount);
}

void G2GameLayer::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    // While the out-of-chances overlay is up, the back key does not open the pause overlay.
    if (getChildByTag(kChanceUseUpLayerTag) != nullptr || !engine::isBackKey(code)) return;
    scheduleOnce([this](float dt) { showGamePauseLayer(dt); }, kButtonClickDelaySeconds,
                 "showGamePauseLayer");
}

// ---------------------------------------------------------------------------------------------------
// Overlays

void G2GameLayer::showNValueSelectorLayer() {
    // One keypad at a time; the pointer is reset on hiding, and that also tells the message
    // handler whether a keypad is open.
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
    // The first result stands until it is hidden, whatever is reported after it.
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
    // Asking again while paused keeps the overlay that is there, but still counts as a request for
    // the ads.
    if (gamePauseLayer == nullptr) {
        gamePauseLayer = G2GamePauseLayer::create();
        if (gamePauseLayer != nullptr) addChild(gamePauseLayer, kModalOverlayZ);
    }
    // Each request counts once, however quickly the next one follows.
    ++pauseRequestCount;
    // The count makes each name different, as in showGameLayerAds1 and showGameLayerAds2, so a
    // quick second request has its own timer.
    scheduleOnce([this](float dt) { showGameLayerAds(dt); }, kAdsDelaySeconds,
                 "showGameLayerAds" + std::to_string(pauseRequestCount));
}

void G2GameLayer::showGameLayerAds(float /*dt*/) {
    // Counts when the delay has run out, not when the pause was asked for.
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
    // Removed by tag first, so asking twice leaves a single overlay.
    removeChildByTag(kChanceUseUpLayerTag, true);
    G2GameChanceUseUpLayer* layer = G2GameChanceUseUpLayer::create();
    if (layer != nullptr) addChild(layer, kModalOverlayZ, kChanceUseUpLayerTag);
}

void G2GameLayer::hideChanceUseUpLayer() {
    removeChildByTag(kChanceUseUpLayerTag, true);
    removeKeyListener();
    registerKeyListener();
}

// The overlays do not act on the board themselves: they send a message, and the layer closes them
// and decides what follows. Hiding an overlay that is not open does nothing, so a case may hide
// more than its sender.
void G2GameLayer::onMessageHandler(G2MessageEvent* event) {
    switch (event->type) {
        case G2MSG_NVALUE_CONFIRMED: {
            // A confirmation from a keypad that is no longer open belongs to no game on this board.
            const auto* payload = static_cast<const G2OnInputValueConfirmMessageEvent*>(event->payload);
            if (payload == nullptr || nValueSelectorLayer == nullptr) break;
            hideNValueSelectorLayer();
            // Applies the operation put aside when the tile was entered: 6 stored on a MultiplyN
            // tile and an n of 3 give 18.
            levelModel.currentValue =
                G2CalculateManager::getInstance()->reStoreNValue(payload->getNInputValue());
            if (G2TileSprite* tile = board.valueTile()) tile->setLabelText(levelModel.currentValue);
            announceStep();
            break;
        }
        case G2MSG_RESULT_BACK:
            hideGameResultLayer();
            hideNValueSelectorLayer();
            G2PageNavigationUtil::NavigateToMenuPage();
            break;
        case G2MSG_RESULT_NEXT:
            // The old result must go first, since showGameResultLayer() shows no new one while it
            // is there.
            hideGameResultLayer();
            startNextNewGame();
            break;
        case G2MSG_RESULT_REPLAY:
        case G2MSG_PAUSE_REPLAY:
            hideGameResultLayer();
            hideGamePauseLayer();
            if (G2DataStorage::getInstance()->getCurrentLevel() > G2GameLevelUILayoutManager::kLastLevel) {
                // Past the last level there is nothing to replay: no chance is spent, the end stays shown.
                showGameFinishedLayer();
            } else if (G2DataStorage::getInstance()->getChanceCount() > 0) {
                // Spent before the replay starts, so the header filled by the replay already shows
                // the lower count.
                useOnceChance();
                startReplayGame();
            }
            break;
        case G2MSG_PAUSE_CONTINUE:
            // The level goes on as it stood; neither the value nor the steps change.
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
    // Reached after each message, as the cases leave the switch by break, so the header follows
    // any change in the chances.
    header.showChances(G2DataStorage::getInstance()->getChanceCount());
    toast.show(this, kToastZ);
}

// ---------------------------------------------------------------------------------------------------
// The star-game toast

void G2GameLayer::onGotoGlimmoClicked() {
    onEvent("G2_Top_ToGlimmo_Clicked");
    GlobalPageTransaction::gotoGlimmo();
}
