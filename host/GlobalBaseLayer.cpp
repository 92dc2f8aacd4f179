// The host-aware base of every layer.
#include "host/GlobalBaseLayer.h"

#include "host/GlobalIntergration.h"
#include "host/HostAnswerNumber.h"
#include "host/PersonalJni.h"
#include "shell/GlobalUserData.h"

namespace {
// Connects a layer to the host bridge while it is on stage: entering takes the bridge's single
// listener slot and leaving empties it. Requests go out through small forwarding methods that look
// the bridge up each time and do nothing when there is none. Answers come back to onJniCall, which
// sorts them by code into stored user data or a further request to the host.
constexpr int kCodeCanShowGlimmo = 10000;
constexpr int kCodeWallPoints = 12000;
constexpr int kCodeCreditPoints = 13000;
constexpr float kRemoveSelfDelaySeconds = 0.1f;
const char* const kRemoveSelfTimer = "GlobalBaseLayer.removeSelf";
}  // namespace

GlobalBaseLayer::~GlobalBaseLayer() {
    PersonalJni* bridge = PersonalJni::getInstance();
    // Unlike onExit, this checks who holds the slot, so a layer destroyed late does not push out
    // its successor.
    if (bridge != nullptr && bridge->getListener() == this) {
        bridge->setListener(nullptr);
    }
}

void GlobalBaseLayer::onJniCall(int code, std::string value) {
    switch (code) {
        case kCodeCanShowGlimmo:
            GlobalUserData::setCanShowGlimmoGame(true);
            break;
        case kCodeWallPoints:
            // A text without a number parses as 0, and that 0 is stored like any other amount.
            GlobalIntergration::setAllIntergration(HostAnswerNumber::parse(value));
            break;
        case kCodeCreditPoints:
            // Credit points are not stored here; they go back to the host as an amount to add.
            addWallScore(HostAnswerNumber::parse(value));
            break;
        default:
            break;
    }
}

void GlobalBaseLayer::onEnter() {
    engine::Layer::onEnter();
    // Registering comes before the question, so even an answer given during the call finds this
    // layer.
    registerJniListener();
    if (!GlobalUserData::isCanShowGlimmoGame()) {
        // The text is the same number as kCodeCanShowGlimmo, the code that sets the flag; once it
        // is set, later layers skip the question.
        askAndroid("can_show_other_game", "10000");
    }
}

void GlobalBaseLayer::onExit() {
    engine::Layer::onExit();
    unRegisterJniListener();
}

void GlobalBaseLayer::registerJniListener() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->setListener(this);
    }
}

// The slot is emptied even when another layer took it since: the layer that leaves last wins.
void GlobalBaseLayer::unRegisterJniListener() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->setListener(nullptr);
    }
}

void GlobalBaseLayer::addWallScore(int points) { addWallScore(std::to_string(points)); }

void GlobalBaseLayer::addWallScore(std::string points) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->addWallScore(std::move(points));
    }
}

void GlobalBaseLayer::askAndroid(std::string type, std::string code) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->askAndroid(std::move(type), std::move(code));
    }
}

void GlobalBaseLayer::onEvent(std::string event) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onEvent(std::move(event));
    }
}

void GlobalBaseLayer::onPageStart(std::string page) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onPageStart(std::move(page));
    }
}

void GlobalBaseLayer::onPageEnd(std::string page) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onPageEnd(std::move(page));
    }
}

void GlobalBaseLayer::showBanner() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->showBanner();
    }
}

void GlobalBaseLayer::getWallScore() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->getWallScore();
    }
}

void GlobalBaseLayer::removeSelf() {
    // The removal waits for a timer, so code still running inside this layer does not have it
    // destroyed underneath.
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, kRemoveSelfDelaySeconds,
                 kRemoveSelfTimer);
}
