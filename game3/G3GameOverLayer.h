// The veil over a finished 2048 board: a game-over title, a new-game item and a quit item that leads
// to the star game. It swallows every touch so the board below can no longer be played.
#pragma once

#include "engine/nodes/LayerColor.h"

namespace engine {
class Event;
class Ref;
class Touch;
}  // namespace engine

class G3GameOverLayer : public engine::LayerColor {
public:
    // The plates are half a cell of the board below high.
    static G3GameOverLayer* create(float tileSize);
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void startNewGame(engine::Ref* sender);
    void startTween(engine::Ref* sender);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    explicit G3GameOverLayer(float boardTileSize) : tileSize(boardTileSize) {}

private:
    float tileSize;
};
