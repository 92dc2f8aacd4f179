// The scene change every navigation class goes through.
#include "shell/SceneChange.h"

#include "engine/core/Director.h"
#include "engine/files/FileGroups.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFadeBL.h"
#include "shell/GameTable.h"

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

void SceneChange::showScreen(const std::string& game, const std::string& screen, std::optional<int> entry) {
    auto open = [game, screen, entry] { show(GameTable::createScreen(game, screen, entry)); };
    const std::string files = GameTable::filesOf(game, screen);
    if (files.empty()) {
        open();
    } else {
        engine::FileGroups::getInstance()->whenAvailable(files, open);
    }
}
