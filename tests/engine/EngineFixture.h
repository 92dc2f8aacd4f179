// The base of the engine tests: a clean director with a 480 x 800 window, the recording renderer and
// the null platform's text installed, and frames of exactly 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingTextRasterizer.h"
#include "RecordingRenderer.h"
#include "engine/core/FrameLength.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace enginetest {

using engine::kFrameSeconds;

// A node that writes its stage entries and exits, and its destruction, into a shared log.
class LoggingNode : public engine::Node {
public:
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log);
    void onEnter() override;
    void onExit() override;

protected:
    LoggingNode(const std::string& name, std::vector<std::string>* log) : name_(name), log_(log) {}
    ~LoggingNode() override;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs whole frames without drawing.
    void frames(int count);
    // Runs one frame that also draws into the recording renderer.
    void drawnFrame();
    // A scene run at once, as the program's first scene.
    engine::Scene* runScene();

    RecordingRenderer renderer;
    CountingTextRasterizer text;
    // Where logging nodes write; it outlives the nodes, which the director may free in TearDown.
    std::vector<std::string> log;
};

// The same with a running scene that holds one plain node.
class StageFixture : public EngineFixture {
protected:
    void SetUp() override;

    // Runs frames until the node has no action left; returns how many frames that took (capped).
    int framesUntilIdle(engine::Node* target, int cap = 1000);
    // Runs `count` frames and returns the frames (1-based) on which `counter` grew, once per increase.
    std::vector<int> framesWhereCounterGrew(int count, const int& counter);

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

}  // namespace enginetest
