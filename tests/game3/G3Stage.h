// A running scene with a 2048 board container in it, so tiles enter the stage and their actions run
// frame by frame as in the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/FrameLength.h"
#include "game3/G3Map2048.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace g3test {

using engine::kFrameSeconds;

class G3Stage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of the engine's loop.
    void frames(int n);
    // A fresh map on the board, its cells placed at cellCentre().
    void newMap();

    static constexpr uint64_t kSeed = 20480;
    static constexpr float kTileSize = 100.0f;
    static constexpr float kGap = 10.0f;
    std::unique_ptr<G3Map2048> map;
    engine::Scene* scene = nullptr;
    // The board container every tile sprite joins.
    engine::Node* board = nullptr;
};

}  // namespace g3test
