// The base of every screen and overlay of the number-path game: listeners, the touched-sprite slot and
// the number-path game's own message bus, which it joins at once.
#pragma once

#include "framework/G2BaseSprite.h"
#include "framework/G2MessageEvent.h"
#include "framework/G2MessageHandler.h"
#include "framework/ScreenLayer.h"

enum AdsType { AdsTypeBanner = 0 };

class G2BaseLayer : public ScreenLayer<G2BaseSprite, G2MessageEvent> {
public:
    void registerMessage() { joinBus(); }
    // The advertising hook of the number-path game; it has no effect in this system.
    void showAds(AdsType) {}

protected:
    G2BaseLayer() = default;
};
