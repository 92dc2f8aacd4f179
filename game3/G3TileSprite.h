// A 2048 tile on screen: a square tinted by its value with the value written on it, centred on its
// position, with the spawn and merge entry animations.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class G3TileSprite : public engine::Node {
public:
    static G3TileSprite* create();
    bool init() override;

    void setNumber(unsigned int value) { number = value; }
    unsigned int getNumber() const { return number; }
    void setSize(engine::Point2D tileSize) { size = tileSize; }
    // Starts the spawn (grow from a tenth) or merge (swell and settle) animation, then joins the board.
    void addToLayer(engine::Node* board, bool spawn);
    // Leaves the board with clean-up, so its animations stop at once.
    void removeFromLayer();
    void drawBackGround();
    void addLable();

    // Builds the picture and the label, which need the number and the size set before.
    void onEnter() override;

    // The tint of the square and the colour and size of the number, by value.
    static engine::Color3B backgroundColorFor(unsigned int value);
    static engine::Color4B textColorFor(unsigned int value);
    static float fontSizeFor(unsigned int value, float tileSize);

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G3TileSprite() = default;

private:
    unsigned int number = 0;
    engine::Point2D size;
    engine::Sprite* background = nullptr;
};
