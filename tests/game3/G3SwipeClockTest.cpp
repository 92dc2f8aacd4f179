// The 2048 screen's swipe gap against a wall clock the test moves by hand: far past 32 bits of
// milliseconds, and jumping backwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "G3ScreenDump.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLength.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/store/UserDefault.h"
#include "game3/G3GameLayer.h"
#include "game3/G3TileSprite.h"

namespace g3test {
namespace {

class HandClock : public engine::Clock {
public:
    int64_t nowMilliseconds() const override { return ms; }
    int64_t nowMicroseconds() const override { return ms * 1000; }
    int64_t ms = 0;
};

// 2025 in milliseconds: far beyond what 32 bits hold.
constexpr int64_t kStartMs = 1750000000000;

class G3SwipeClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        storePath =
            std::filesystem::temp_directory_path() / ("g3-swipe-clock-" + std::to_string(getpid()) + ".db");
        engine::UserDefault::setStorePath(storePath.string());
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GS_BINARY_DIR) + "/assets"});
        auto owned = std::make_unique<HandClock>();
        clock = owned.get();
        clock->ms = kStartMs;
        engine::Clock::install(std::move(owned));
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(G3GameLayer::create());
        director->runWithScene(scene);
        frames(2);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::UserDefault::closeStore();
        std::filesystem::remove(storePath);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->mainLoop(engine::kFrameSeconds, nullptr);
        }
    }

    // The board as its sprites show it.
    static std::string board() {
        Board cells{};
        const Layout layout;
        engine::Director::getInstance()->getRunningScene()->walkInDrawOrder([&](engine::Node* node) {
            auto* tile = dynamic_cast<G3TileSprite*>(node);
            if (tile == nullptr) return;
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const auto [x, y] = layout.centre(row, column);
                    if (std::abs(tile->getPositionX() - x) < 1 && std::abs(tile->getPositionY() - y) < 1) {
                        cells[row][column] = tile->getNumber();
                    }
                }
            }
        });
        return showBoard(cells);
    }

    // A sideways swipe across the board; the board is given time to settle afterwards.
    static void swipe(float dx) {
        const auto [x, y] = Layout().middle();
        engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher.dispatchTouchBegan(0, engine::Point2D(x, y));
        dispatcher.dispatchTouchEnded(0, engine::Point2D(x + dx, y));
        frames(15);
    }

    // Left unless every tile already stands in the left column; the other way then surely moves.
    static float movingDx(const std::string& shown) {
        for (size_t line = 0; line < 4; ++line) {
            const size_t start = line * 8;
            if (shown.substr(start + 2, 5) != ". . .") return -150.0f;
        }
        return 150.0f;
    }

    std::filesystem::path storePath;
    HandClock* clock = nullptr;
};

TEST_F(G3SwipeClockTest, GapsAreMeasuredOnTheFullClock) {
    const std::string start = board();
    const float dx = movingDx(start);
    swipe(dx);
    const std::string afterFirst = board();
    ASSERT_NE(afterFirst, start) << "the first swipe moves";

    clock->ms += 150;
    swipe(-dx);
    EXPECT_EQ(board(), afterFirst) << "150 ms after the last accepted swipe";

    clock->ms += 100;  // 250 ms after the first
    swipe(-dx);
    EXPECT_NE(board(), afterFirst) << "250 ms after the first accepted swipe";
}

TEST_F(G3SwipeClockTest, AClockThatJumpsBackwardsDoesNotRefuseSwipes) {
    const float dx = movingDx(board());
    swipe(dx);
    const std::string afterFirst = board();

    clock->ms -= 3600 * 1000;  // an hour back
    swipe(-dx);
    const std::string afterSecond = board();
    EXPECT_NE(afterSecond, afterFirst) << "the first swipe after the jump is accepted";

    clock->ms += 50;
    swipe(dx);
    EXPECT_EQ(board(), afterSecond) << "the gap counts again from the swipe after the jump";
}

// A second 2048 screen built while the first still plays (as New Game does) leaves the first alone: its
// next move slides its own tiles and puts the new tile on its own board.
TEST_F(G3SwipeClockTest, BuildingAnotherScreenLeavesTheBoardOnStageAlone) {
    auto tilesUnder = [](engine::Node* root) {
        int tiles = 0;
        root->walkInDrawOrder(
            [&tiles](engine::Node* node) { tiles += dynamic_cast<G3TileSprite*>(node) != nullptr ? 1 : 0; });
        return tiles;
    };
    const float dx = movingDx(board());
    G3GameLayer* other = G3GameLayer::create();
    ASSERT_NE(other, nullptr);
    other->retain();
    swipe(dx);
    EXPECT_EQ(tilesUnder(engine::Director::getInstance()->getRunningScene()), 3) << board();
    EXPECT_EQ(tilesUnder(other), 2);
    other->release();
}

}  // namespace
}  // namespace g3test
