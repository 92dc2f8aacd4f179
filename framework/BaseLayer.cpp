// The base of the star game's, the shell's and the 2048 screen's layers.
#include "framework/BaseLayer.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "framework/LayerInput.h"
#include "framework/MessagePool.h"
#include "framework/ScaleUtil.h"
#include "framework/VisibleRect.h"

namespace {
// Routes touches and released keys from engine listeners to overridable handlers, ties the layer
// to the star game's bus and puts backgrounds behind its content. The default touch handlers share
// touchedSprite with whoever set it: sliding off the held sprite or losing the touch clears it.
// Each background is kept in a field once made, so asking again adds no second one.
constexpr float kRegisterDelaySeconds = 0.1f;
// Out of 255, so the black layer is about 86 percent opaque and what lies behind it still shows
// faintly.
constexpr uint8_t kBackgroundColorAlpha = 220;
constexpr int kBackgroundZOrder = -1;
const char* const kBackgroundPicture = "glimmo/background.png";
const char* const kRegisterMessageTimer = "BaseLayer.registerMessage";
}  // namespace

BaseLayer::~BaseLayer() {
    // A layer destroyed while still listed would leave the bus pointing at freed memory.
    MessagePool::getInstance()->removeLayerMessage(this);
}

void BaseLayer::registerTouchListener() {
    // Dropping the earlier listener first keeps a repeated call from leaving two that both feed
    // this layer.
    removeTouchListener();
    touchListener = LayerInput::addTouchListener(
        this, [this](engine::Touch* touch, engine::Event* event) { return onTouchBegin(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); });
}

void BaseLayer::removeTouchListener() { LayerInput::removeListener(touchListener); }

void BaseLayer::registerKeyListener() {
    keyListener = LayerInput::addKeyListener(
        this, [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });
}

void BaseLayer::removeKeyListener() { LayerInput::removeListener(keyListener); }

// True claims the touch, so its later moves and its end come here; an override that returns false
// gives them up.
bool BaseLayer::onTouchBegin(engine::Touch*, engine::Event*) { return true; }

void BaseLayer::onMessageHandler(MessageEvent*) {}

void BaseLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The null test must come first, because isOutside dereferences the sprite.
    if (touchedSprite != nullptr && LayerInput::isOutside(touchedSprite, touch->getLocation())) {
        touchedSprite->setTouchStatus(false);
        // With the slot empty, sliding back does not press the button again, and
        // ButtonPress::release finds nothing to click.
        touchedSprite = nullptr;
    }
}

void BaseLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void BaseLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (touchedSprite != nullptr) {
        touchedSprite->setTouchStatus(false);
        touchedSprite = nullptr;
    }
}

void BaseLayer::onKeyReleased(engine::KeyCode, engine::Event*) {}

// Joins the bus from a one-shot timer, so a message sent within the first 0.1 s does not reach
// this layer.
void BaseLayer::registerMessage() {
    scheduleOnce([this](float) { MessagePool::getInstance()->registerLayerMessage(this); },
                 kRegisterDelaySeconds, kRegisterMessageTimer);
}

void BaseLayer::removeMessage() { MessagePool::getInstance()->removeLayerMessage(this); }

void BaseLayer::sendMessage(MessageEvent event, bool toAll) {
    if (toAll) {
        MessagePool::getInstance()->sendAllMessage(event);
    } else {
        MessagePool::getInstance()->sendLayerMessage(event);
    }
}

void BaseLayer::showBackgroundColorLayer() {
    if (backgroundColorLayer != nullptr) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    backgroundColorLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackgroundColorAlpha),
                                                      window.width, window.height);
    // After a failed create the field stays null, so the next call tries again.
    if (backgroundColorLayer != nullptr) {
        addChild(backgroundColorLayer, kBackgroundZOrder);
    }
}

void BaseLayer::showBackgroundLayer() {
    if (backgroundSprite == nullptr) {
        backgroundSprite = BaseSprite::create(kBackgroundPicture);
        if (backgroundSprite == nullptr) {
            return;
        }
        addChild(backgroundSprite, kBackgroundZOrder);
    }
    // Runs for an existing sprite too, so every call fits it to the current screen size; on a 720
    // by 1280 screen it is placed at (360, 640).
    const engine::Size screen = VisibleRect::getScreenSize();
    backgroundSprite->setScale(ScaleUtil::coverScale(screen, backgroundSprite->getContentSize()));
    backgroundSprite->setPosition(screen.width / 2, screen.height / 2);
}
