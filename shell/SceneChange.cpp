// The scene change every navigation class goes through.
#include "shell/SceneChange.h"

#include "engine/core/Director.h"
#include "engine/files/FileGroups.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFadeBL.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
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

bool SceneChange::preparesScreens() {
    engine::Renderer* renderer = engine::Renderer::current();
    return renderer != nullptr && renderer->preparesAhead();
}

void SceneChange::prepareScreen(const std::string& game, const std::string& screen) {
    if (!preparesScreens()) return;
    if (!GameTable::filesOf(game, screen).empty() && engine::FileGroups::getInstance()->fetchesLate()) return;
    // The pictures the screen loads as it opens start decoding (on threads) now.
    for (const std::string& picture : GameTable::picturesOf(game, screen))
        engine::TextureCache::getInstance().addImage(picture);
    engine::Layer* layer = GameTable::createScreen(game, screen);
    engine::Scene* scene = layer != nullptr ? engine::Scene::create() : nullptr;
    if (scene == nullptr) return;
    // Both are autoreleased: they go at the end of this frame, the pictures stay in the texture cache.
    scene->addChild(layer);
    engine::Director::getInstance()->prepareToDraw(scene);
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
