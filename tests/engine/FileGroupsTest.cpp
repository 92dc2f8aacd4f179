// Screens waiting for their files: at once without a fetcher, in the order asked with one, at the start
// of a frame before the timers, and a failed group drops only its own waits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/files/FileGroups.h"

namespace enginetest {
namespace {

using engine::FileGroups;
using Log = std::vector<std::string>;

// Runs FileGroups against a scripted fetcher: a group in present is there at once, another is
// noted in fetches and its wait stays queued. Tests ask() for groups, arrive() them, run a frame()
// and compare log, which holds the names in the order their callbacks ran.
class FileGroupsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        present = {"menu"};
        FileGroups::getInstance()->setFetcher([this](const std::string& group) {
            if (present.count(group) != 0) return true;
            fetches.push_back(group);
            return false;
        });
    }
    void TearDown() override {
        // The fetcher captures this fixture while FileGroups is a singleton that outlives it, so
        // it must come off before the fixture is destroyed.
        FileGroups::getInstance()->setFetcher(nullptr);
        EngineFixture::TearDown();
    }
    void ask(const std::string& group, const std::string& name) {
        // The name is captured by value because a queued callback runs in a later frame, when the
        // caller's string may be gone.
        FileGroups::getInstance()->whenAvailable(group, [this, name] { log.push_back(name); });
    }
    void arrive(const std::string& group) {
        // Marked present before arrived() is called, so a fetcher asked from then on already
        // answers true.
        present.insert(group);
        FileGroups::getInstance()->arrived(group);
    }
    void frame() { engine::Director::getInstance()->mainLoop(kFrameSeconds, nullptr); }

    std::set<std::string> present;
    Log fetches;
    Log log;
};

TEST(FileGroupsWithoutFetcher, EveryGroupIsThereAndAWaitRunsAtOnce) {
    FileGroups::getInstance()->setFetcher(nullptr);
    Log log;
    // Capturing the local log by reference relies on the callback running inside this call.
    FileGroups::getInstance()->whenAvailable("game2", [&] { log.push_back("game2 menu"); });
    EXPECT_EQ(log, Log{"game2 menu"});
    EXPECT_FALSE(FileGroups::getInstance()->isWaiting());
}

TEST_F(FileGroupsTest, APresentGroupRunsAtOnceAndAMissingOneIsFetchedAndWaitsForAFrame) {
    ask("menu", "star menu");
    EXPECT_EQ(log, Log{"star menu"});
    ask("game2", "number-path menu");
    EXPECT_EQ(fetches, Log{"game2"});
    EXPECT_TRUE(FileGroups::getInstance()->isWaiting());
    // A frame alone must not release the wait: game2 has been fetched but has not arrived.
    frame();
    EXPECT_EQ(log, Log{"star menu"}) << "ran before its files arrived";
    arrive("game2");
    EXPECT_EQ(log, Log{"star menu"}) << "ran outside a frame";
    frame();
    EXPECT_EQ(log, (Log{"star menu", "number-path menu"}));
    EXPECT_FALSE(FileGroups::getInstance()->isWaiting());
}

// The queue is strictly first in, first out. Here game3 is missing at its head, so neither menu,
// present from the start, nor glimmo, which arrives first, may run. Once game3 arrives, a single
// frame runs all three.
TEST_F(FileGroupsTest, WaitsRunInTheOrderAskedEvenWhenALaterGroupIsThereFirst) {
    ask("game3", "2048");
    ask("menu", "star menu");
    ask("glimmo", "star board");
    arrive("glimmo");
    frame();
    EXPECT_TRUE(log.empty()) << "a later wait overtook one still waiting";
    arrive("game3");
    frame();
    EXPECT_EQ(log, (Log{"2048", "star menu", "star board"}));
}

TEST_F(FileGroupsTest, AFailedGroupDropsItsWaitsAndTheOthersGoOn) {
    ask("game2", "number-path menu");
    ask("game3", "2048");
    // The failed wait stood ahead of the one for game3, so leaving it queued would block 2048 for
    // good.
    FileGroups::getInstance()->failed("game2");
    arrive("game3");
    frame();
    EXPECT_EQ(log, Log{"2048"});
    EXPECT_FALSE(FileGroups::getInstance()->isWaiting());
}

// The callback calls whenAvailable() while the queue is being run. The new wait must survive that
// and stay queued, since game3 is still missing in this frame.
TEST_F(FileGroupsTest, AWaitThatAsksForAnotherGroupQueuesIt) {
    FileGroups::getInstance()->whenAvailable("game2", [this] {
        log.push_back("number-path menu");
        ask("game3", "2048");
    });
    arrive("game2");
    frame();
    EXPECT_EQ(log, Log{"number-path menu"});
    EXPECT_TRUE(FileGroups::getInstance()->isWaiting());
    arrive("game3");
    frame();
    EXPECT_EQ(log, (Log{"number-path menu", "2048"}));
}

TEST_F(FileGroupsTest, ArrivedWaitsRunBeforeTheFramesTimers) {
    engine::Node* node = engine::Node::create();
    node->retain();
    node->onEnter();
    // With no delay the timer is due in the same frame as the wait, and it is set up before the
    // wait is asked for, so only the order within the frame can put the wait first.
    node->scheduleOnce([this](float) { log.push_back("timer"); }, 0.0f, "timer");
    ask("game2", "number-path menu");
    arrive("game2");
    frame();
    EXPECT_EQ(log, (Log{"number-path menu", "timer"}));
    node->onExit();
    node->release();
}

}  // namespace
}  // namespace enginetest
