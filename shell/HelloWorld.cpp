// The launch scene.
#include "shell/HelloWorld.h"

#include "shell/GameTable.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/SceneChange.h"

namespace {
// Holds an empty scene for a moment, then hands over to the routed game's menu. Where screens can
// be prepared, each frame until then looks up the route again, since a host answer may have
// changed it.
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
    // From the first frame on, which is when the launch's wait starts: the host's first answers come in
    // at its start.
    if (SceneChange::preparesScreens()) scheduleUpdate();
}

void HelloWorld::onExit() {
    unscheduleUpdate();
    GlobalBaseLayer::onExit();
}

void HelloWorld::update(float) { prepareRoutedMenu(); }

void HelloWorld::prepareRoutedMenu() {
    const GameDescriptor* game = GlobalPageTransaction::routedGame();
    if (game == nullptr || game->name == preparedGame_) return;
    // Recorded before preparing, so a menu that cannot be prepared is not tried again on every
    // frame.
    preparedGame_ = game->name;
    SceneChange::prepareScreen(game->name, GameTable::kMenuScreen);
}

void HelloWorld::onTimeTicked(float) {
    // The frame updates stop first, as this layer may still be on stage during the fade and would
    // go on preparing menus.
    unscheduleUpdate();
    GlobalPageTransaction::gotoGame();
}
