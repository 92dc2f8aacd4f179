// What every host-aware layer tells the app around the games and asks of it: the one listener the
// shell installs (shell/GlobalScreenHost). Without one, every call does nothing.
#pragma once

#include <string>

namespace engine {
class Layer;
}  // namespace engine

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    static void install(ScreenHost* host);
    static ScreenHost* get();

    // A host-aware layer entered or left the stage.
    virtual void layerEntered(engine::Layer* layer) = 0;
    virtual void layerExited(engine::Layer* layer) = 0;
    // A host-aware layer goes away: if the host's answers still went to it, they go nowhere now.
    virtual void layerDestroyed(engine::Layer* layer) = 0;

    // The host's answers go to layer from now on; unregister stops them, whoever registered since.
    virtual void registerJniListener(engine::Layer* layer) = 0;
    virtual void unRegisterJniListener() = 0;
    // The layer whose registration the host's answers follow; none when they are dropped.
    virtual engine::Layer* getJniListener() const = 0;
    // One answer of the host, as the listener handles it.
    virtual void onJniCall(int code, std::string value) = 0;

    // The screens' requests.
    virtual void addWallScore(std::string points) = 0;
    virtual void askAndroid(std::string type, std::string code) = 0;
    virtual void onEvent(std::string event) = 0;
    virtual void onPageStart(std::string page) = 0;
    virtual void onPageEnd(std::string page) = 0;
    virtual void showBanner() = 0;
    virtual void getWallScore() = 0;
};
