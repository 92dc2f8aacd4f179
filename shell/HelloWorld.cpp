// The launch scene.
#include "shell/HelloWorld.h"

#include "shell/GlobalPageTransaction.h"

namespace {
const char* const kRouteTimer = "HelloWorld.onTimeTicked";
}  // namespace

engine::Scene* HelloWorld::createScene() {
    engine::Scene* scene = engine::Scene::create();
    HelloWorld* layer = create();
    if (scene != nullptr && layer != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}

HelloWorld* HelloWorld::create() { return engine::createObject<HelloWorld>(); }

bool HelloWorld::init() { return GlobalBaseLayer::init(); }

void HelloWorld::onEnter() {
    GlobalBaseLayer::onEnter();
    scheduleOnce([this](float dt) { onTimeTicked(dt); }, kRouteDelaySeconds, kRouteTimer);
}

void HelloWorld::onExit() { GlobalBaseLayer::onExit(); }

void HelloWorld::onTimeTicked(float) { GlobalPageTransaction::gotoGame(); }
