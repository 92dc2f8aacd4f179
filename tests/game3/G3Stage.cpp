// The running scene of the 2048 model and sprite tests.
#include "G3Stage.h"

#include "G3BoardText.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace g3test {

// The random seed is fixed, so each test sees the same spawns on every run. The map comes last
// because newMap() hands it the board node, which must exist by then.
void G3Stage::SetUp() {
    engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_BINARY_DIR) + "/assets"});
    engine::Random::seed(kSeed);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    scene = engine::Scene::create();
    board = engine::Node::create();
    scene->addChild(board);
    director->runWithScene(scene);
    frames(1);
    newMap();
}

// The map goes first, while the nodes its tiles point to still exist. The board pointer owns
// nothing and is cleared once the scene is gone.
void G3Stage::TearDown() {
    map.reset();
    engine::Director::getInstance()->reset();
    board = nullptr;
}

void G3Stage::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Director::getInstance()->mainLoop(kFrameSeconds, nullptr);
    }
}

// Replaces the model but not the board node; all sixteen positions are set before a test adds
// tiles.
void G3Stage::newMap() {
    map = std::make_unique<G3Map2048>();
    map->setLayout({kTileSize, kGap, board});
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            map->setTilePos(row, column, cellCentre(row, column));
        }
    }
}

}  // namespace g3test
