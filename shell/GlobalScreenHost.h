// The host-aware behaviour of every screen, in one listener the shell installs under the framework's
// host-aware layers: the layer on stage holds the host bridge's listener slot, each layer entering the
// stage asks whether the star game may be shown while it is hidden, the screens' requests go to the
// bridge, and the host's answers unhide the star game, store the points total or credit points back.
#pragma once

#include <string>

#include "framework/ScreenHost.h"
#include "host/PersonalJniListener.h"

class GlobalScreenHost : public ScreenHost, public PersonalJniListener {
public:
    // Installs the one listener (again: it is the same one).
    static void install();

    void layerEntered(engine::Layer* layer) override;
    void layerExited(engine::Layer* layer) override;
    void layerDestroyed(engine::Layer* layer) override;
    void registerJniListener(engine::Layer* layer) override;
    void unRegisterJniListener() override;
    engine::Layer* getJniListener() const override;
    void onJniCall(int code, std::string value) override;

    void addWallScore(std::string points) override;
    void askAndroid(std::string type, std::string code) override;
    void onEvent(std::string event) override;
    void onPageStart(std::string page) override;
    void onPageEnd(std::string page) override;
    void showBanner() override;
    void getWallScore() override;

private:
    GlobalScreenHost() = default;

    // The layer that registered last, while the bridge's slot holds this listener.
    engine::Layer* holder_ = nullptr;
};
