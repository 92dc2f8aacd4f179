// Screen metrics against the 480 x 800 design size, read from the window size at every call.
#include "framework/VisibleRect.h"

#include "engine/core/Director.h"

namespace {
constexpr float kDesignWidthPx = 480.0f;
constexpr float kDesignHeightPx = 800.0f;
}  // namespace

engine::Size VisibleRect::getScreenSize() { return engine::Director::getInstance()->getWinSize(); }

float VisibleRect::getScale() {
    engine::Size screen = getScreenSize();
    return (screen.width / kDesignWidthPx + screen.height / kDesignHeightPx) / 2.0f;
}

float VisibleRect::getScaleX() { return getScreenSize().width / kDesignWidthPx; }
