// The number-path game's picture sprite: pictures, pressed look, on-screen size and the target
// position its animations fly to.
#pragma once

#include <string>

#include "engine/nodes/Sprite.h"
#include "framework/G2MessageHandler.h"

class G2BaseSprite : public engine::Sprite, public G2MessageHandler {
public:
    static G2BaseSprite* create(std::string picture);
    static G2BaseSprite* create(std::string picture, std::string pressedPicture);

    // Shows the normal picture; true even when the picture cannot be loaded.
    bool init() override;
    void setTouchStatus(bool pressed);
    float getActualWidth() const;
    float getActualHeight() const;
    engine::Point2D getTargetPosition() const { return targetPosition; }
    void setTargetPosition(engine::Point2D position) { targetPosition = position; }
    const std::string& getNormalPicture() const { return normalPicture; }
    const std::string& getPressedPicture() const { return pressedPicture; }

    void onMessageHandler(G2MessageEvent* event) override;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2BaseSprite(std::string normalPicture, std::string pressedPicture);

private:
    std::string normalPicture;
    std::string pressedPicture;
    engine::Point2D targetPosition;
};
