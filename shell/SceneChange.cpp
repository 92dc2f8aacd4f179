// The scene change every navigation class goes through.
#include "shell/SceneChange.h"

#include "engine/core/Director.h"
#include "engine/files/FileGroups.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFadeBL.h"

void SceneChange::show(engine::Layer* layer) {
    if (layer == nullptr) {
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return;
    }
    scene->addChild(layer);
    engine::TransitionFadeBL* transition = engine::TransitionFadeBL::create(kFadeSeconds, scene);
    if (transition != nullptr) {
        engine::Director::getInstance()->replaceScene(transition);
    }
}

void SceneChange::showWhenAvailable(const char* files, const std::function<engine::Layer*()>& create) {
    engine::FileGroups::getInstance()->whenAvailable(files, [create] { show(create()); });
}
