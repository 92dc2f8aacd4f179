// The base of every screen and overlay of the number-path game: listeners, the touched-sprite slot and
// the number-path game's own message bus, which it joins at once.
#pragma once

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "framework/G2BaseSprite.h"
#include "framework/G2MessageEvent.h"
#include "framework/G2MessageHandler.h"
#include "framework/GlobalBaseLayer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

enum AdsType { AdsTypeBanner = 0 };

class G2BaseLayer : public GlobalBaseLayer, public G2MessageHandler {
public:
    virtual void registerTouchListener();
    virtual void removeTouchListener();
    virtual void registerKeyListener();
    virtual void removeKeyListener();
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onMessageHandler(G2MessageEvent* event) override;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // An overlay opened over the layer while its touch was held: the touch goes no further. By default a
    // held button takes its normal look back and is no longer held.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void registerMessage();
    void removeMessage();
    void sendMessage(G2MessageEvent event, bool toAll);
    // The advertising hook of the number-path game; it has no effect in this system.
    void showAds(AdsType type);

    G2BaseSprite* getTouchedSprite() const { return touchedSprite; }
    void setTouchedSprite(G2BaseSprite* sprite) { touchedSprite = sprite; }

protected:
    G2BaseLayer() = default;
    ~G2BaseLayer() override;

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    G2BaseSprite* touchedSprite = nullptr;
};
