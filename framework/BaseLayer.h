// The base of every screen and overlay of the star game, the shell and the 2048 screen: touch and
// back-key listeners, the touched-sprite slot of press-and-release buttons, the star game's message
// bus, which a layer joins 0.1 s after asking, and two optional full-screen backgrounds.
#pragma once

#include <string>

#include "engine/nodes/LayerColor.h"
#include "framework/BaseSprite.h"
#include "framework/MessageEvent.h"
#include "framework/MessageHandler.h"
#include "framework/ScreenLayer.h"

class BaseLayer : public ScreenLayer<BaseSprite, MessageEvent> {
public:
    void registerMessage();
    void showBackgroundColorLayer();
    // The picture is the screen's own (each game names its background); it covers the screen.
    void showBackgroundLayer(const std::string& picture);

protected:
    BaseLayer() = default;

    engine::LayerColor* backgroundColorLayer = nullptr;
    BaseSprite* backgroundSprite = nullptr;
};
