// The base of the engine tests.
#include "EngineFixture.h"

#include <new>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace enginetest {

// Puts the director into a known state for each test and steps it by hand. SetUp resets it and
// installs the window, fakes and asset path before a test creates nodes; runScene then gives it a
// scene, and frames or drawnFrame move time on. Logging nodes write to a log they do not own, even
// from their destructor, so it must outlive them.
LoggingNode* LoggingNode::create(const std::string& name, std::vector<std::string>* log) {
    LoggingNode* node = new (std::nothrow) LoggingNode(name, log);
    return engine::finishCreate(node, node != nullptr && node->init());
}

LoggingNode::~LoggingNode() { log_->push_back("destroyed " + name_); }

void LoggingNode::onEnter() {
    log_->push_back("enter " + name_);
    Node::onEnter();
}

void LoggingNode::onExit() {
    log_->push_back("exit " + name_);
    Node::onExit();
}

void EngineFixture::SetUp() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setWinSize(engine::Size(480, 800));
    engine::Renderer::setCurrent(&renderer);
    engine::TextRasterizer::setCurrent(&text);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_SOURCE_DIR) + "/assets"});
}

void EngineFixture::TearDown() {
    // The order matters: the reset lets go of the scene, draining frees nodes that were waiting
    // for release, and the cache then gives up its textures while the renderer that takes them
    // back is still installed.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Renderer::setCurrent(nullptr);
}

void EngineFixture::frames(int count) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(kFrameSeconds, nullptr);
}

void EngineFixture::drawnFrame() { engine::Director::getInstance()->mainLoop(kFrameSeconds, &renderer); }

engine::Scene* EngineFixture::runScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

void StageFixture::SetUp() {
    EngineFixture::SetUp();
    scene = runScene();
    node = engine::Node::create();
    scene->addChild(node);
}

int StageFixture::framesUntilIdle(engine::Node* target, int cap) {
    int count = 0;
    // The cap ends the loop for actions that run forever; a result equal to the cap may mean the
    // node never became idle.
    while (target->getNumberOfRunningActions() > 0 && count < cap) {
        frames(1);
        ++count;
    }
    return count;
}

std::vector<int> StageFixture::framesWhereCounterGrew(int count, const int& counter) {
    std::vector<int> result;
    for (int frame = 1; frame <= count; ++frame) {
        const int before = counter;
        frames(1);
        // A counter that rises by 2 during frame 3 adds 3 twice.
        for (int i = before; i < counter; ++i) result.push_back(frame);
    }
    return result;
}

}  // namespace enginetest
