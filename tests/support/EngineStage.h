// A test fixture with a running scene: a fresh director, the window size, the headless runner's
// platform (so pictures and labels have their real sizes), the shipped assets,
// an in-memory store, and frames advanced the way the runners advance them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/InstalledGames.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/store/UserDefault.h"
#include "shell/GlobalScreenHost.h"

class EngineStage : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setWinSize(engine::Size(480, 800));
        director()->startAnimation();
        platform = engine::HeadlessPlatform::create(480, 800);
        ASSERT_NE(platform, nullptr);
        engine::Renderer::setCurrent(&platform->renderer());
        engine::TextRasterizer::setCurrent(&platform->textRasterizer());
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_SOURCE_DIR) + "/assets"});
        engine::UserDefault::closeStore();
        engine::UserDefault::setStorePath("");
        // As the program has them: every game in the table of games, every screen host-aware.
        InstalledGames::install();
        GlobalScreenHost::install();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        director()->reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextRasterizer::setCurrent(nullptr);
        engine::Renderer::setCurrent(nullptr);
        platform.reset();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& dispatcher() { return director()->getEventDispatcher(); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) director()->mainLoop(engine::kFrameSeconds, nullptr);
    }

    std::unique_ptr<engine::HeadlessPlatform> platform;
    engine::Scene* scene = nullptr;
};
