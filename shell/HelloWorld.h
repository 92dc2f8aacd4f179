// The launch scene: it shows nothing, takes the host bridge's listener slot on entry and 0.1 s later
// opens the menu of the game played last.
#pragma once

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

    static constexpr float kRouteDelaySeconds = 0.1f;

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    HelloWorld() = default;
};
