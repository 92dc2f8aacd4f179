// The root node of a screen.
#include "engine/nodes/Scene.h"

#include <new>

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new (std::nothrow) Scene();
    return finishCreate(scene, scene != nullptr && scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
