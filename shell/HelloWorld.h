// The launch scene: it shows nothing, takes the host bridge's listener slot on entry and 0.1 s later
// opens the menu of the game played last. Meanwhile, in a window, that menu is made ready to draw
// (SceneChange::prepareScreen), again whenever the host's answers change which menu the route opens.
#pragma once

#include <string>

#include "engine/nodes/Scene.h"
#include "framework/GlobalBaseLayer.h"

class HelloWorld : public GlobalBaseLayer {
public:
    static engine::Scene* createScene();
    static HelloWorld* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onTimeTicked(float dt);
    void update(float dt) override;

    static constexpr float kRouteDelaySeconds = 0.1f;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    HelloWorld() = default;

private:
    void prepareRoutedMenu();
    std::string preparedGame_;
};
