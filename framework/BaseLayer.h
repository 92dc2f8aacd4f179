// The base of every screen and overlay of the star game, the shell and the 2048 screen: touch and
// back-key listeners, the touched-sprite slot of press-and-release buttons, the star game's message
// bus and two optional full-screen backgrounds.
#pragma once

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/LayerColor.h"
#include "framework/BaseSprite.h"
#include "framework/GlobalBaseLayer.h"
#include "framework/MessageEvent.h"
#include "framework/MessageHandler.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class BaseLayer : public GlobalBaseLayer, public MessageHandler {
public:
    virtual void registerTouchListener();
    virtual void removeTouchListener();
    virtual void registerKeyListener();
    virtual void removeKeyListener();
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onMessageHandler(MessageEvent* event) override;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // An overlay opened over the layer while its touch was held: the touch goes no further. By default a
    // held button takes its normal look back and is no longer held.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void registerMessage();
    void removeMessage();
    void sendMessage(MessageEvent event, bool toAll);
    void showBackgroundColorLayer();
    void showBackgroundLayer();

    BaseSprite* getTouchedSprite() const { return touchedSprite; }
    void setTouchedSprite(BaseSprite* sprite) { touchedSprite = sprite; }

protected:
    BaseLayer() = default;
    ~BaseLayer() override;

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    BaseSprite* touchedSprite = nullptr;
    engine::LayerColor* backgroundColorLayer = nullptr;
    BaseSprite* backgroundSprite = nullptr;
};
