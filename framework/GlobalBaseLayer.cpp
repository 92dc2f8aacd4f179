// The host-aware base of every layer: each step handed to the installed screen host.
#include "framework/GlobalBaseLayer.h"

#include "framework/ScreenHost.h"

namespace {
// Passes a layer's stage changes, requests and destruction on to the installed screen host. The
// host is looked up anew on every such call, and without one the call does nothing beyond the
// engine's own step. Removing the layer itself needs no host and runs on the layer's own timer.
constexpr float kRemoveSelfDelaySeconds = 0.1f;
const char* const kRemoveSelfTimer = "GlobalBaseLayer.removeSelf";
}  // namespace

GlobalBaseLayer::~GlobalBaseLayer() {
    // The subclass parts are already destroyed here, so a virtual call the host made on this
    // pointer would not reach their overrides.
    if (ScreenHost* host = ScreenHost::get()) host->layerDestroyed(this);
}

void GlobalBaseLayer::onJniCall(int code, std::string value) {
    if (ScreenHost* host = ScreenHost::get()) host->onJniCall(code, std::move(value));
}

void GlobalBaseLayer::onEnter() {
    // The engine's step comes first, so the host is told about a layer that has already entered.
    engine::Layer::onEnter();
    if (ScreenHost* host = ScreenHost::get()) host->layerEntered(this);
}

void GlobalBaseLayer::onExit() {
    engine::Layer::onExit();
    if (ScreenHost* host = ScreenHost::get()) host->layerExited(this);
}

void GlobalBaseLayer::registerJniListener() {
    if (ScreenHost* host = ScreenHost::get()) host->registerJniListener(this);
}

void GlobalBaseLayer::unRegisterJniListener() {
    if (ScreenHost* host = ScreenHost::get()) host->unRegisterJniListener();
}

// The text form of the number selects the string overload, so 25 goes to the host as "25".
void GlobalBaseLayer::addWallScore(int points) { addWallScore(std::to_string(points)); }

void GlobalBaseLayer::addWallScore(std::string points) {
    if (ScreenHost* host = ScreenHost::get()) host->addWallScore(std::move(points));
}

void GlobalBaseLayer::askAndroid(std::string type, std::string code) {
    if (ScreenHost* host = ScreenHost::get()) host->askAndroid(std::move(type), std::move(code));
}

void GlobalBaseLayer::onEvent(std::string event) {
    if (ScreenHost* host = ScreenHost::get()) host->onEvent(std::move(event));
}

void GlobalBaseLayer::onPageStart(std::string page) {
    if (ScreenHost* host = ScreenHost::get()) host->onPageStart(std::move(page));
}

void GlobalBaseLayer::onPageEnd(std::string page) {
    if (ScreenHost* host = ScreenHost::get()) host->onPageEnd(std::move(page));
}

void GlobalBaseLayer::showBanner() {
    if (ScreenHost* host = ScreenHost::get()) host->showBanner();
}

void GlobalBaseLayer::getWallScore() {
    if (ScreenHost* host = ScreenHost::get()) host->getWallScore();
}

void GlobalBaseLayer::removeSelf() {
    // Removal can free the layer, so it waits for the timer instead of happening inside the
    // handler that asked for it.
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, kRemoveSelfDelaySeconds,
                 kRemoveSelfTimer);
}
