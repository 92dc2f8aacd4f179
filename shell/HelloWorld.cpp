// The launch scene.
#include "shell/HelloWorld.h"

#include <new>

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

HelloWorld* HelloWorld::create() {
    HelloWorld* layer = new (std::nothrow) HelloWorld();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool HelloWorld::init() { return GlobalBaseLayer::init(); }

void HelloWorld::onEnter() {
    GlobalBaseLayer::onEnter();
    scheduleOnce([this](float dt) { onTimeTicked(dt); }, kRouteDelaySeconds, kRouteTimer);
}

void HelloWorld::onExit() { GlobalBaseLayer::onExit(); }

void HelloWorld::onTimeTicked(float) { GlobalPageTransaction::gotoGame(); }
