// The scene change every navigation class goes through.
#include "shell/SceneChange.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TransitionFadeBL.h"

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
