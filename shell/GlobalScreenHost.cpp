// The host-aware behaviour of every screen.
#include "shell/GlobalScreenHost.h"

#include "host/HostAnswerNumber.h"
#include "host/HostCode.h"
#include "host/PersonalJni.h"
#include "shell/GlobalIntergration.h"
#include "shell/GlobalUserData.h"

namespace {
// Links the layers on stage to the host bridge. An entering layer puts this object in the bridge's
// listener slot and is remembered as its holder; the host's answers then arrive in onJniCall(),
// which stores a setting, passes on a total or sends a further request. Every request fetches the
// bridge anew and is dropped when there is none.
constexpr int kCodeCanShowGlimmo = static_cast<int>(HostCode::CAN_SHOW_OTHER_GAME);
constexpr int kCodeWallPoints = static_cast<int>(HostCode::WALL_POINTS);
constexpr int kCodeCreditPoints = static_cast<int>(HostCode::CREDIT_POINTS);
}  // namespace

void GlobalScreenHost::install() {
    // Never deleted, so pointers to it held by the bridge stay valid whatever layers come and go.
    static GlobalScreenHost* instance = new GlobalScreenHost();
    ScreenHost::install(instance);
}

void GlobalScreenHost::layerEntered(engine::Layer* layer) {
    // Registered before asking, so an answer that arrives during the call already finds its
    // listener. The code goes out as the text "10000", the number onJniCall() handles.
    registerJniListener(layer);
    if (!GlobalUserData::isCanShowGlimmoGame()) {
        askAndroid("can_show_other_game", std::to_string(kCodeCanShowGlimmo));
    }
}

void GlobalScreenHost::layerExited(engine::Layer*) { unRegisterJniListener(); }

void GlobalScreenHost::layerDestroyed(engine::Layer* layer) {
    // A layer that no longer holds the slot leaves it alone, while the holder must clear it here
    // or holder_ would point to a destroyed layer.
    if (layer != nullptr && getJniListener() == layer) unRegisterJniListener();
}

void GlobalScreenHost::registerJniListener(engine::Layer* layer) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->setListener(this);
        holder_ = layer;
    }
}

// The slot is emptied even when another layer took it since: the layer that leaves last wins.
void GlobalScreenHost::unRegisterJniListener() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->setListener(nullptr);
        holder_ = nullptr;
    }
}

engine::Layer* GlobalScreenHost::getJniListener() const {
    PersonalJni* bridge = PersonalJni::getInstance();
    // holder_ counts only while the slot holds this object, since another listener may have been
    // set on the bridge directly.
    return bridge != nullptr && bridge->getListener() == this ? holder_ : nullptr;
}

void GlobalScreenHost::onJniCall(int code, std::string value) {
    switch (code) {
        case kCodeCanShowGlimmo:
            // The code alone means yes; the text is ignored. Once this is stored, layerEntered()
            // stops asking.
            GlobalUserData::setCanShowGlimmoGame(true);
            break;
        case kCodeWallPoints:
            GlobalIntergration::setAllIntergration(HostAnswerNumber::parse(value));
            break;
        case kCodeCreditPoints:
            // The text is reduced to a plain number before it goes back to the host: "+50 pts" is
            // sent as "50", and a text without leading digits as "0".
            addWallScore(std::to_string(HostAnswerNumber::parse(value)));
            break;
        default:
            break;
    }
}

void GlobalScreenHost::addWallScore(std::string points) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->addWallScore(std::move(points));
    }
}

void GlobalScreenHost::askAndroid(std::string type, std::string code) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->askAndroid(std::move(type), std::move(code));
    }
}

void GlobalScreenHost::onEvent(std::string event) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onEvent(std::move(event));
    }
}

void GlobalScreenHost::onPageStart(std::string page) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onPageStart(std::move(page));
    }
}

void GlobalScreenHost::onPageEnd(std::string page) {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->onPageEnd(std::move(page));
    }
}

void GlobalScreenHost::showBanner() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->showBanner();
    }
}

// Returns nothing: the total comes later, as a kCodeWallPoints answer to onJniCall().
void GlobalScreenHost::getWallScore() {
    if (PersonalJni* bridge = PersonalJni::getInstance()) {
        bridge->getWallScore();
    }
}
