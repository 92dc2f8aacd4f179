// The host-aware base of every layer: on stage entry and exit, and for every request a screen makes of
// the host, it tells the one screen host the shell installs (framework/ScreenHost), which takes the host
// bridge's listener slot, asks whether the star game may be shown while it is hidden, forwards the
// requests and stores the host's points reports.
#pragma once

#include <string>

#include "engine/nodes/Layer.h"

class GlobalBaseLayer : public engine::Layer {
public:
    // The host's answer, handled as the screen host's listener handles it.
    virtual void onJniCall(int code, std::string value);

    void onEnter() override;
    void onExit() override;

    void registerJniListener();
    void unRegisterJniListener();
    void addWallScore(int points);
    void addWallScore(std::string points);
    void askAndroid(std::string type, std::string code);
    void onEvent(std::string event);
    void onPageStart(std::string page);
    void onPageEnd(std::string page);
    void showBanner();
    void getWallScore();
    // 0.1 s later, removes the layer from its parent with clean-up.
    void removeSelf();

protected:
    GlobalBaseLayer() = default;
    // Empties the listener slot if this layer still holds it, so no answer follows a freed layer.
    ~GlobalBaseLayer() override;
};
