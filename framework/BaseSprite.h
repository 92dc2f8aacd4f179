// The picture sprite of the star game, the shell and the 2048 screen: it remembers its pictures, shows
// a pressed look and reports its on-screen size.
#pragma once

#include <string>

#include "engine/nodes/Sprite.h"
#include "framework/MessageHandler.h"

class BaseSprite : public engine::Sprite, public MessageHandler {
public:
    static BaseSprite* create(std::string picture);

    // Shows the normal picture; true even when the picture cannot be loaded.
    bool init() override;
    // Stores both names and shows the new normal picture.
    void setPictures(std::string normalPicture, std::string pressedPicture);
    void setTouchStatus(bool pressed);
    float getActualWidth() const;
    float getActualHeight() const;
    void setOriginScale(float scaleX, float scaleY);
    float getOriginScaleX() const { return originScaleX; }
    float getOriginScaleY() const { return originScaleY; }
    const std::string& getNormalPicture() const { return normalPicture; }
    const std::string& getPressedPicture() const { return pressedPicture; }

    void onMessageHandler(MessageEvent* event) override;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    BaseSprite(std::string normalPicture, std::string pressedPicture);

private:
    std::string normalPicture;
    std::string pressedPicture;
    float originScaleX = 1.0f;
    float originScaleY = 1.0f;
};
