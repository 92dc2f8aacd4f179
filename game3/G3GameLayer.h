// The 2048 game screen: the board and its header, swipes turned into moves, the score and top score
// refreshed five times a second, the game-over overlay and the back key to the game it came from.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/nodes/Semantics.h"
#include "framework/BaseLayer.h"
#include "framework/ButtonPress.h"
#include "game3/G3BoardRules.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

class BaseSprite;
class G3Map2048;

class G3GameLayer : public BaseLayer {
public:
    // Opened from the number-path game's menu; any other entry leads back to the star game.
    static constexpr int kFromNumberPathGame = 50000;

    static G3GameLayer* create();

    ~G3GameLayer() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    void setGameIndex(int index) { gameIndex = index; }
    void addMapBg();
    void addScore();
    void updateScore(float dt);
    void startNewGame(float dt);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G3GameLayer();

private:
    // Turns the swipe from touchStart to touchEnd into a move, if it is long and clear enough.
    void swipe();
    // The board's 16 cells as a player who does not see them hears them: each tile's value or empty, row 0
    // at the top.
    std::vector<engine::SemanticCell> semanticCells() const;

    engine::Size winSize;
    G3Map2048* map = nullptr;
    engine::Label* bestScoreLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    BaseSprite* newGameButton = nullptr;
    ButtonPress<BaseSprite> buttonPress{touchedSprite};
    engine::Point2D touchStart;
    engine::Point2D touchEnd;
    // Wall-clock milliseconds since the last accepted swipe began; 64 bits, as the clock is.
    int64_t touchIdleMs = 0;
    // The touch in progress began on the new-game button, so it is never a swipe.
    bool touchBeganOnButton = false;
    bool gameOver = false;
    int gameIndex = 0;
    // Each cell's box in the board's container, by row from the top and column.
    engine::Rect cellBoxes[G3BoardRules::kSide][G3BoardRules::kSide];
};
