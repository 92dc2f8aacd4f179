// The base of the star game's, the shell's and the 2048 screen's layers.
#include "framework/BaseLayer.h"

#include "engine/core/Director.h"
#include "framework/ScaleUtil.h"
#include "framework/VisibleRect.h"

namespace {
constexpr float kRegisterDelaySeconds = 0.1f;
constexpr uint8_t kBackgroundColorAlpha = 220;
constexpr int kBackgroundZOrder = -1;
const char* const kRegisterMessageTimer = "BaseLayer.registerMessage";
}  // namespace

void BaseLayer::registerMessage() {
    scheduleOnce([this](float) { joinBus(); }, kRegisterDelaySeconds, kRegisterMessageTimer);
}

void BaseLayer::showBackgroundColorLayer() {
    if (backgroundColorLayer != nullptr) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    backgroundColorLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackgroundColorAlpha),
                                                      window.width, window.height);
    if (backgroundColorLayer != nullptr) {
        addChild(backgroundColorLayer, kBackgroundZOrder);
    }
}

void BaseLayer::showBackgroundLayer(const std::string& picture) {
    if (backgroundSprite == nullptr) {
        backgroundSprite = BaseSprite::create(picture);
        if (backgroundSprite == nullptr) {
            return;
        }
        addChild(backgroundSprite, kBackgroundZOrder);
    }
    const engine::Size screen = VisibleRect::getScreenSize();
    backgroundSprite->setScale(ScaleUtil::coverScale(screen, backgroundSprite->getContentSize()));
    backgroundSprite->setPosition(screen.width / 2, screen.height / 2);
}
