// The director: scene replacement, the tile transition's stage order and timing, and the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/TransitionFadeBL.h"

namespace enginetest {
namespace {

using Log = std::vector<std::string>;
using engine::Director;
using engine::TransitionFadeBL;

constexpr float kTransitionSeconds = 1.0f;
// The length above at 60 frames a second. The two have to change together, as the tests count in
// frames.
constexpr int kTransitionFrames = 60;

class DirectorTest : public EngineFixture {
protected:
    // A scene whose screen layer logs its entries, exits and destruction.
    engine::Scene* loggedScene(const std::string& name) {
        // The logging child enters, exits and is destroyed along with its scene, so its entries
        // stand for the scene's own.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(LoggingNode::create(name, &log));
        return scene;
    }
};

TEST_F(DirectorTest, APlainSceneReplacesTheRunningOneAtTheStartOfTheNextFrame) {
    Director* director = Director::getInstance();
    engine::Scene* first = loggedScene("first");
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(log, (Log{"enter first"}));
    engine::Scene* second = loggedScene("second");
    // The request is merely noted here; the running scene stays until the next frame begins. The
    // old scene then exits before the new one enters, and it is destroyed by the end of that same
    // frame.
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_FALSE(director->isTransitionRunning());
    EXPECT_EQ(log, (Log{"enter first", "exit first", "enter second", "destroyed first"}));
}

TEST_F(DirectorTest, TheTransitionBringsTheNewSceneInAtItsStartAndTakesTheOldOneOutAtItsEnd) {
    Director* director = Director::getInstance();
    director->runWithScene(loggedScene("old"));
    engine::Scene* incoming = loggedScene("new");
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, incoming));
    frames(1);
    EXPECT_TRUE(director->isTransitionRunning());
    // From its first frame on, the director names the incoming scene as the running one and not
    // the transition that wraps it.
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(log, (Log{"enter old", "enter new"}));
    // 1 + 58 frames bring the transition to its 59th, the last on which it still runs. The next
    // frame ends it, and just then the old scene exits and is destroyed.
    frames(kTransitionFrames - 2);
    EXPECT_TRUE(director->isTransitionRunning());
    EXPECT_EQ(log.size(), 2u);
    frames(1);
    EXPECT_FALSE(director->isTransitionRunning());
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(log, (Log{"enter old", "enter new", "exit old", "destroyed old"}));
    frames(5);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(incoming->isRunning());
}

TEST_F(DirectorTest, TheOutgoingSceneKeepsRunningItsTimersUntilTheTransitionEndsAndThenStops) {
    Director* director = Director::getInstance();
    engine::Scene* old = engine::Scene::create();
    director->runWithScene(old);
    int ticks = 0;
    // An interval of 0 calls the timer on each frame, which turns the tick count into a count of
    // the frames the old scene has lived through.
    old->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, engine::Scene::create()));
    // The ten frames beyond the end would add to the count if the old scene's timer outlived the
    // transition, giving 70 instead of 60.
    frames(kTransitionFrames + 10);
    // The transition starts at the beginning of the next frame; the old scene ticks on every frame of
    // it, the one that ends it included, and never again.
    EXPECT_EQ(ticks, kTransitionFrames);
}

TEST_F(DirectorTest, AReplacementAskedForDuringATransitionWaitsAndTheLastOneWins) {
    Director* director = Director::getInstance();
    director->runWithScene(loggedScene("a"));
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, loggedScene("b")));
    frames(10);
    // While a to b is running, c is put in the waiting place and then displaced by d. It is
    // destroyed without ever entering, so the log has no "enter c".
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, loggedScene("c")));
    engine::Scene* last = loggedScene("d");
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, last));
    // Completes the 60 frames of the first transition. The waiting one does not start within that
    // frame but at the beginning of the next, which the single frame below shows.
    frames(kTransitionFrames - 10);
    EXPECT_EQ(log, (Log{"enter a", "enter b", "destroyed c", "exit a", "destroyed a"}));
    EXPECT_FALSE(director->isTransitionRunning());
    frames(1);
    EXPECT_TRUE(director->isTransitionRunning());
    EXPECT_EQ(director->getRunningScene(), last);
    // With the frame above this makes 61, one more than the second transition needs, so b has left
    // and been destroyed by now.
    frames(kTransitionFrames);
    EXPECT_EQ(log, (Log{"enter a", "enter b", "destroyed c", "exit a", "destroyed a", "enter d", "exit b",
                        "destroyed b"}));
    EXPECT_EQ(director->getRunningScene(), last);
}

TEST_F(DirectorTest, ResetDuringATransitionTakesBothScenesOffTheStage) {
    Director* director = Director::getInstance();
    director->runWithScene(loggedScene("a"));
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, loggedScene("b")));
    frames(20);
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Two entries, two exits and two destructions. The order between the scenes is left open, so
    // the loop looks up each scene's own pair.
    ASSERT_EQ(log.size(), 6u);
    // Each scene left the stage before it was destroyed.
    for (const char* name : {"a", "b"}) {
        const auto exit = std::find(log.begin(), log.end(), std::string("exit ") + name);
        const auto destroyed = std::find(log.begin(), log.end(), std::string("destroyed ") + name);
        ASSERT_NE(exit, log.end());
        EXPECT_LT(exit, destroyed);
    }
}

TEST_F(DirectorTest, NoTouchOrKeyReachesEitherSceneWhileTheTransitionRuns) {
    Director* director = Director::getInstance();
    engine::EventDispatcher& dispatcher = director->getEventDispatcher();
    engine::Scene* old = engine::Scene::create();
    director->runWithScene(old);
    int oldTouches = 0, newTouches = 0, newKeys = 0, ended = 0;
    // Arrivals are counted per scene through the pointer, ends in one shared counter. Returning
    // true claims the touch, which is what would normally bring its end to the same listener.
    auto touchListener = [&](engine::Node* node, int* began) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [began](engine::Touch*, engine::Event*) {
            ++*began;
            return true;
        };
        listener->onTouchEnded = [&ended](engine::Touch*, engine::Event*) { ++ended; };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    };
    touchListener(old, &oldTouches);
    engine::Scene* incoming = engine::Scene::create();
    touchListener(incoming, &newTouches);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&newKeys](engine::KeyCode, engine::Event*) { ++newKeys; };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, incoming);

    // A touch claimed before the transition whose end falls inside it is dropped.
    dispatcher.dispatchTouchBegan(0, engine::Point2D(10, 10));
    EXPECT_EQ(oldTouches, 1);
    // The incoming scene already has its listeners at this point, so silence during the transition
    // comes from the closed input and not from a lack of listeners.
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, incoming));
    frames(1);
    dispatcher.dispatchTouchEnded(0, engine::Point2D(10, 10));
    dispatcher.dispatchTouchBegan(0, engine::Point2D(10, 10));
    dispatcher.dispatchTouchEnded(0, engine::Point2D(10, 10));
    dispatcher.dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    // The single count is the touch the old scene claimed beforehand. Its end, the new touch and
    // the key have added nothing.
    EXPECT_EQ(oldTouches + newTouches + newKeys + ended, 1);
    // One frame of the transition has already run, so these 60 reach one frame past its end and
    // the input is open again.
    frames(kTransitionFrames);
    dispatcher.dispatchTouchBegan(0, engine::Point2D(10, 10));
    dispatcher.dispatchTouchEnded(0, engine::Point2D(10, 10));
    dispatcher.dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(newTouches, 1);
    // This end belongs to the touch just sent. A claim kept from before the transition would have
    // raised the count further.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(newKeys, 1);
}

// A scene change asked for in a frame's input closes the input at once: what follows in the same frame
// (the lift of a swipe, a key) reaches neither the old scene nor the new one, with or without a transition.
TEST_F(DirectorTest, NoInputReachesTheRunningSceneOnceASceneChangeIsAskedFor) {
    for (const bool withTransition : {false, true}) {
        SCOPED_TRACE(withTransition ? "through a transition" : "plain replacement");
        Director* director = Director::getInstance();
        // The second pass needs a director without a scene, since the first pass leaves its
        // incoming scene running.
        director->reset();
        engine::EventDispatcher& dispatcher = director->getEventDispatcher();
        engine::Scene* old = engine::Scene::create();
        director->runWithScene(old);
        int began = 0, ended = 0, keys = 0;
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [&began](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        touches->onTouchEnded = [&ended](engine::Touch*, engine::Event*) { ++ended; };
        dispatcher.addEventListenerWithSceneGraphPriority(touches, old);
        auto* keyboard = engine::EventListenerKeyboard::create();
        keyboard->onKeyReleased = [&keys](engine::KeyCode, engine::Event*) { ++keys; };
        dispatcher.addEventListenerWithSceneGraphPriority(keyboard, old);
        frames(1);

        // The old scene claims this touch before the change is asked for, so the lift sent below
        // would reach it if the request did not close the input at once.
        dispatcher.dispatchTouchBegan(0, engine::Point2D(10, 10));
        engine::Scene* incoming = engine::Scene::create();
        director->replaceScene(withTransition ? static_cast<engine::Scene*>(
                                                    TransitionFadeBL::create(kTransitionSeconds, incoming))
                                              : incoming);
        EXPECT_TRUE(director->isSceneChangePending());
        // No frame has run since the request, so the old scene is still the running one. The three
        // events have to be held back by the pending change alone.
        dispatcher.dispatchTouchEnded(0, engine::Point2D(300, 10));
        dispatcher.dispatchTouchBegan(0, engine::Point2D(10, 10));
        dispatcher.dispatchKeyReleased(engine::KeyCode::KEY_BACK);
        EXPECT_EQ(began, 1);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(keys, 0);
        // A plain replacement is complete after one frame. Through a transition it takes the full
        // 60, and one more frame goes past the end.
        frames(withTransition ? kTransitionFrames + 1 : 1);
        EXPECT_FALSE(director->isSceneChangePending());
        EXPECT_EQ(director->getRunningScene(), incoming);
    }
}

TEST_F(DirectorTest, TilesVanishFromTheBottomLeftCornerAsTheTransitionProceeds) {
    constexpr int kColumns = TransitionFadeBL::kTilesX;
    constexpr int kRows = TransitionFadeBL::kTilesY;
    // Counts the whole grid at one progress value, which gives the full grid at 0 and nothing at
    // 1.
    auto shownCount = [](float progress) {
        int shown = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column)
                shown += TransitionFadeBL::isTileShown(column, row, progress);
        }
        return shown;
    };
    EXPECT_EQ(shownCount(0.0f), kColumns * kRows);
    EXPECT_EQ(shownCount(1.0f), 0);
    int previous = shownCount(0.0f);
    for (int step = 1; step <= 20; ++step) {
        const int now = shownCount(step / 20.0f);
        EXPECT_LE(now, previous) << "progress " << step / 20.0f;
        previous = now;
    }
    // Halfway, the corner is gone and the far corner is still there; a tile never comes back.
    EXPECT_FALSE(TransitionFadeBL::isTileShown(0, 0, 0.5f));
    EXPECT_TRUE(TransitionFadeBL::isTileShown(kColumns - 1, kRows - 1, 0.5f));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The falling total above could hide a tile that returns while another leaves, so each
            // tile is followed on its own in steps of 0.05: once hidden, it must be hidden one
            // step later as well.
            for (float p = 0.0f; p < 1.0f; p += 0.05f) {
                if (!TransitionFadeBL::isTileShown(column, row, p)) {
                    EXPECT_FALSE(TransitionFadeBL::isTileShown(column, row, p + 0.05f));
                }
            }
            // A tile nearer the corner on both axes goes first.
            if (column + 1 < kColumns && row + 1 < kRows) {
                for (float p = 0.0f; p < 1.0f; p += 0.05f) {
                    // Tested as an implication: where a tile is still shown, its neighbour one
                    // step further from the corner on both axes must be shown too. The last row
                    // and column have no such neighbour and are skipped.
                    if (TransitionFadeBL::isTileShown(column, row, p)) {
                        EXPECT_TRUE(TransitionFadeBL::isTileShown(column + 1, row + 1, p));
                    }
                }
            }
        }
    }
}

TEST_F(DirectorTest, TheTransitionDrawsTheNewSceneThenTheOldOneFromAnOffScreenPictureInTiles) {
    Director* director = Director::getInstance();
    engine::Scene* old = engine::Scene::create();
    // The old scene is plain red and the new one plain blue, so the colour of a quad's vertices
    // tells which scene it came from.
    old->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
    director->runWithScene(old);
    engine::Scene* incoming = engine::Scene::create();
    incoming->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255)));
    director->replaceScene(TransitionFadeBL::create(kTransitionSeconds, incoming));
    std::vector<size_t> tilesPerFrame;
    void* target = nullptr;
    // Covers the 59 frames on which the transition is still running. The 60th ends it and is drawn
    // separately below.
    for (int frame = 0; frame < kTransitionFrames - 1; ++frame) {
        drawnFrame();
        // The count stays at 1 over all frames: the off-screen picture is made once and drawn into
        // again, not made anew for each frame.
        ASSERT_EQ(renderer.renderTargetsCreated, 1);
        // The first quad of the frame tells the order: the old scene is drawn into the picture
        // before the window can use that picture as a texture.
        const auto offScreen = renderer.quads.front();
        target = offScreen.target;
        ASSERT_NE(target, nullptr);
        // The old scene went to the picture, the new one to the window first, then the old one's tiles.
        EXPECT_EQ(renderer.quadsInto(target).size(), 1u);
        EXPECT_EQ(offScreen.vertices[0].r, 255);
        const auto onScreen = renderer.quadsInto(nullptr);
        ASSERT_FALSE(onScreen.empty());
        EXPECT_EQ(onScreen.front().vertices[0].b, 255);
        EXPECT_EQ(onScreen.front().texture, nullptr);
        for (size_t i = 1; i < onScreen.size(); ++i) EXPECT_EQ(onScreen[i].texture, target);
        // The first on-screen quad is the new scene itself, so the remaining ones are the tiles
        // still shown.
        tilesPerFrame.push_back(onScreen.size() - 1);
    }
    EXPECT_EQ(tilesPerFrame.front(), size_t(TransitionFadeBL::kTilesX * TransitionFadeBL::kTilesY));
    EXPECT_LT(tilesPerFrame.back(), 10u);
    // Read backwards the counts must rise, which means that from frame to frame the number of
    // tiles never grows.
    EXPECT_TRUE(std::is_sorted(tilesPerFrame.rbegin(), tilesPerFrame.rend()));
    drawnFrame();
    EXPECT_FALSE(director->isTransitionRunning());
    // A frame after the end draws the new scene alone: one quad, straight to the window.
    drawnFrame();
    EXPECT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads.front().target, nullptr);
}

TEST_F(DirectorTest, TheFrameDrainsThePoolAfterDrawing) {
    Director* director = Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // The result is dropped on purpose: no parent takes the node, so the pool holds its one
    // reference and the drain at the end of the frame destroys it.
    LoggingNode::create("temporary", &log);
    EXPECT_GT(engine::AutoreleasePool::getInstance().size(), 0u);
    const unsigned long before = director->getTotalFrames();
    frames(1);
    EXPECT_EQ(log, (Log{"destroyed temporary"}));
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
    EXPECT_EQ(director->getTotalFrames(), before + 1);
}

}  // namespace
}  // namespace enginetest
