// Touch and key delivery: draw-order priority, claiming, swallowing, removal during dispatch, menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemLabel.h"

namespace enginetest {
namespace {

using engine::Point2D;

// Sends touches and keys straight to the director's event dispatcher and compares what the
// listeners heard, and in which order, with an expected text. The cases build small node trees
// under a running scene, attach listeners that append words to a log, and then play a touch
// through began, moved and ended. Cases that loop over a table or over rounds share that scene and
// log, so they clear both before the next one. The menu cases build on the same fixture, with an
// item's callback writing to the log.
class EventDispatcherTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base comes first, because the scene is run on the director that it prepares.
        EngineFixture::SetUp();
        scene = runScene();
    }

    engine::EventDispatcher& dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // A child of `parent` with a touch listener that logs "<name>:began" etc. and claims when asked to.
    engine::EventListenerTouchOneByOne* listen(engine::Node* node, const std::string& name, bool claims,
                                               bool swallows) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the answer are captured by value, since the callbacks run long after this
        // call has returned.
        listener->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            log += name + ":began ";
            return claims;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { log += name + ":moved "; };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { log += name + ":ended "; };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log += name + ":cancelled ";
        };
        // The listener gets its priority from the node's place in the drawing, so cases set the
        // order through z and the order of adding, not through the order of listening.
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    engine::Node* child(engine::Node* parent, int z = 0) {
        engine::Node* node = engine::Node::create();
        parent->addChild(node, z);
        return node;
    }

    // The logging listeners ignore the point, so the default place suits any node. One that does
    // not claim logs only its began, while a claimer also logs the moved and ended that follow.
    void tap(Point2D at = Point2D(5, 5)) {
        dispatcher().dispatchTouchBegan(0, at);
        dispatcher().dispatchTouchMoved(0, at + Point2D(1, 1));
        dispatcher().dispatchTouchEnded(0, at + Point2D(1, 1));
    }

    engine::Scene* scene = nullptr;
    // Hides the base fixture's vector of the same name. Entries end in a space, and so do the
    // expected strings.
    std::string log;
    engine::Node* board = nullptr;
    // A node with a listener, off the stage until a case adds it.
    engine::Node* waiting = nullptr;
};

TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirst) {
    engine::Node* back = child(scene, -1);
    engine::Node* middle = child(scene);
    engine::Node* front = child(scene, 3);
    engine::Node* inner = child(middle);
    engine::Node* late = child(scene);  // same z as middle, added later: drawn above middle and inner
    // The listeners are added in a scrambled order, so a dispatcher that went by the order of
    // adding would fail. Drawing goes back (-1), scene, middle, inner, late, front (3), because a
    // child with a negative z is drawn before its parent; the touch goes the other way.
    listen(middle, "middle", false, false);
    listen(front, "front", false, false);
    listen(back, "back", false, false);
    listen(late, "late", false, false);
    listen(inner, "inner", false, false);
    listen(scene, "scene", false, false);
    tap();
    EXPECT_EQ(log, "front:began late:began inner:began middle:began scene:began back:began ");
}

TEST_F(EventDispatcherTest, OverRandomTreesListenersAreAskedInTheReverseOfTheDrawingWalk) {
    // A fixed seed gives the same trees on each run, so the round number in a failure message is
    // enough to find the tree again.
    std::mt19937 random(20261225);
    for (int round = 0; round < 40; ++round) {
        engine::Node* root = child(scene, static_cast<int>(random() % 5) - 2);
        std::vector<engine::Node*> nodes{root};
        const int count = 5 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // The parent may be any node made so far, so the trees vary in both depth and width.
            // With only seven z values, from -3 to 3, siblings often tie and the order of adding
            // has to decide.
            engine::Node* parent = nodes[random() % nodes.size()];
            nodes.push_back(child(parent, static_cast<int>(random() % 7) - 3));
        }
        // Reordering after the fact, and a subtree taken off the stage.
        for (int i = 0; i < 5; ++i)
            nodes[random() % nodes.size()]->setLocalZOrder(static_cast<int>(random() % 7) - 3);
        // Index 0 is the root, which must stay, so the pick runs from 1 to the last index. At
        // least five children were added, so the divisor is never zero.
        engine::Node* removed = nodes[1 + random() % (nodes.size() - 1)];
        // Keeps the node and its subtree alive without a parent, as listeners are still attached
        // to them below and drawingPlace is asked about it. The release at the end of the round
        // matches this.
        removed->retain();
        removed->removeFromParent();

        std::vector<std::string> names(nodes.size());
        std::vector<engine::EventListenerTouchOneByOne*> listeners;
        // Nodes of the removed subtree get listeners too. The walk from the root does not reach
        // them, so any word from them breaks the comparison.
        for (size_t i = 0; i < nodes.size(); ++i) {
            names[i] = "n" + std::to_string(i);
            // Some nodes have none, some two (asked in the order they were added).
            const unsigned many = random() % 3;
            for (unsigned k = 0; k < many; ++k)
                listeners.push_back(listen(nodes[i], names[i] + (k == 0 ? "a" : "b"), false, false));
        }
        std::string expected;
        std::vector<engine::Node*> walked;
        // Walked only after the reordering and the removal, so that it describes the tree that the
        // tap will meet.
        root->walkInDrawOrder([&walked](engine::Node* node) { walked.push_back(node); });
        for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
            const size_t i = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), *it) - nodes.begin());
            const std::string a = names[i] + "a:began ", b = names[i] + "b:began ";
            size_t listenersHere = 0;
            for (engine::EventListenerTouchOneByOne* listener : listeners)
                listenersHere += listener->getAssociatedNode() == *it ? 1 : 0;
            if (listenersHere >= 1) expected += a;
            // Only the nodes are reversed, not the listeners of one node: if n0 is drawn before n3
            // and n3 has two listeners, the text reads n3a, n3b, n0a.
            if (listenersHere >= 2) expected += b;
        }
        log.clear();
        tap();
        EXPECT_EQ(log, expected) << "round " << round;

        std::vector<size_t> place;
        // A node cut off from the scene has no place in its drawing, while the root, still a child
        // of the scene, has one.
        EXPECT_FALSE(engine::EventDispatcher::drawingPlace(removed, scene, place));
        EXPECT_TRUE(engine::EventDispatcher::drawingPlace(root, scene, place));
        // Listeners go while their nodes still exist, including those in the removed subtree, so
        // the next round starts with none left over.
        for (engine::EventListenerTouchOneByOne* listener : listeners)
            dispatcher().removeEventListener(listener);
        root->removeFromParent();
        removed->release();
        engine::AutoreleasePool::getInstance().drain();
    }
}

// Swallowing counts only together with a claim: in the third case the top listener swallows but
// does not claim, so the bottom one is still asked and then gets the moved and ended alone.
TEST_F(EventDispatcherTest, ClaimingAndSwallowingDecideWhoSeesTheTouch) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows, bottomClaims;
        const char* expected;
    } cases[] = {
        {"a swallowing claimer hides the touch", true, true, true, "top:began top:moved top:ended "},
        {"a claimer that does not swallow shares it", true, false, true,
         "top:began bottom:began top:moved bottom:moved top:ended bottom:ended "},
        {"a listener that does not claim hears nothing more", false, true, true,
         "top:began bottom:began bottom:moved bottom:ended "},
        {"nobody claims", false, false, false, "top:began bottom:began "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the previous case's nodes off the stage, so their listeners do not answer in this
        // one.
        scene->removeAllChildren();
        engine::Node* bottom = child(scene);
        // Both have z 0, so the one added later is drawn above and asked first.
        engine::Node* top = child(scene);
        listen(bottom, "bottom", c.bottomClaims, false);
        listen(top, "top", c.topClaims, c.topSwallows);
        log.clear();
        tap();
        EXPECT_EQ(log, c.expected);
    }
}

// The cancel replaces the next event: when the finger moves, the board hears cancelled and then
// neither moved nor ended. Only an enabled listener that is on the stage above the claimer, and
// was not there when the touch began, has this effect.
TEST_F(EventDispatcherTest, ATouchListenerThatComesLiveAboveTheClaimerCancelsTheHeldTouch) {
    struct Case {
        const char* name;
        // What happens while the board's touch is held, before the finger moves and lifts.
        std::function<void(engine::Node* board)> meanwhile;
        const char* expected;
    } cases[] = {
        {"nothing opens", [](engine::Node*) {}, "board:began board:moved board:ended "},
        {"an overlay opens over the board",
         [this](engine::Node* on) { listen(child(on), "overlay", true, true); },
         "board:began board:cancelled "},
        {"an overlay opens over the whole screen",
         [this](engine::Node*) { listen(child(scene, 5), "overlay", true, true); },
         "board:began board:cancelled "},
        {"an overlay made earlier enters the stage", [this](engine::Node* on) { on->addChild(waiting); },
         "board:began board:cancelled "},
        {"a listener comes live below the board",
         [this](engine::Node* on) { listen(child(on, -1), "under", true, true); },
         "board:began board:moved board:ended "},
        {"an overlay opens and closes again",
         [this](engine::Node* on) {
             engine::Node* overlay = child(on);
             listen(overlay, "overlay", true, true);
             // The overlay is gone before the next event, and no cancel is expected, so the check
             // belongs to the next dispatch and not to the moment a listener is added.
             on->removeChild(overlay, true);
         },
         "board:began board:moved board:ended "},
        {"a disabled overlay opens",
         [this](engine::Node* on) { listen(child(on), "overlay", true, true)->setEnabled(false); },
         "board:began board:moved board:ended "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        board = child(scene);
        // Already live above the board when the touch begins, but not claiming it: no cancel of its own.
        listen(child(board, 2), "hud", false, false);
        listen(board, "board", true, true);
        // Left without a parent, so its listener is not live when the touch begins; only one case
        // puts it on the stage.
        waiting = engine::Node::create();
        listen(waiting, "overlay", true, true);
        log.clear();
        dispatcher().dispatchTouchBegan(0, Point2D(5, 5));
        c.meanwhile(board);
        dispatcher().dispatchTouchMoved(0, Point2D(9, 5));
        dispatcher().dispatchTouchEnded(0, Point2D(9, 5));
        // A copy is edited, and the erased length of 10 is that of the searched word with its
        // trailing space. The hud claims nothing, so began is all it can add.
        std::string heard = log;
        // The hud's own began is not part of the board's story.
        for (size_t at; (at = heard.find("hud:began ")) != std::string::npos;) heard.erase(at, 10);
        EXPECT_EQ(heard, c.expected);
        // The next touch is the overlay's, when one is up.
        log.clear();
        // Nothing comes live between this touch's began and ended, so a cancel here would be left
        // over from the touch before.
        tap();
        EXPECT_EQ(log.find("board:cancelled"), std::string::npos) << log;
    }
}

TEST_F(EventDispatcherTest, AnOverlayOpenedByATimerCancelsTheHeldTouchInThatFrame) {
    engine::Node* board = child(scene);
    listen(board, "board", true, true);
    dispatcher().dispatchTouchBegan(0, Point2D(5, 5));
    listen(child(board), "overlay", true, true);
    // Drops the board's began, so that the log holds only what the frame itself causes.
    log.clear();
    // No touch event follows the overlay, so the cancel has to come from the frame and not from a
    // finger that moves.
    engine::Director::getInstance()->mainLoop(1.0f / 60, nullptr);
    EXPECT_EQ(log, "board:cancelled ");
}

TEST_F(EventDispatcherTest, TouchesCarryTheirStartAndPreviousLocations) {
    engine::Node* node = child(scene);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    std::vector<Point2D> seen;
    listener->onTouchBegan = [&seen](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch->getPreviousLocation());
        // Without the claim the moved and ended callbacks would not run.
        return true;
    };
    listener->onTouchMoved = [&seen](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getLocation());
    };
    listener->onTouchEnded = [&seen](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch->getStartLocation());
        seen.push_back(touch->getLocation());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher().dispatchTouchBegan(0, Point2D(1, 2));
    dispatcher().dispatchTouchMoved(0, Point2D(3, 4));
    dispatcher().dispatchTouchEnded(0, Point2D(5, 6));
    // At began the previous location is the touch's own point, (1, 2). The move reports (1, 2) and
    // then (3, 4), and the end reports the start, still (1, 2), and then (5, 6).
    EXPECT_EQ(seen, (std::vector<Point2D>{{1, 2}, {1, 2}, {3, 4}, {1, 2}, {5, 6}}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOffTheStageOrDisabledAreSkipped) {
    engine::Node* offStage = engine::Node::create();
    // Nothing else is sure to keep a node without a parent alive, so the case holds it until its
    // last line.
    offStage->retain();
    listen(offStage, "off", true, true);
    engine::Node* hidden = child(scene);
    auto* disabled = listen(hidden, "disabled", true, true);
    disabled->setEnabled(false);
    // Lies lowest and is asked last. The other two would claim and swallow, so if either were
    // asked, this one would stay silent.
    listen(child(scene, -1), "on", false, false);
    tap();
    EXPECT_EQ(log, "on:began ");
    offStage->release();
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringDispatchIsNotCalledAgain) {
    engine::Node* bottom = child(scene);
    engine::Node* top = child(scene);
    engine::EventListenerTouchOneByOne* lower = listen(bottom, "bottom", true, false);
    auto* upper = engine::EventListenerTouchOneByOne::create();
    upper->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log += "top:began ";
        // Happens in the middle of the began dispatch, when the lower listener is next in turn. It
        // would have claimed, so its silence shows that the removal takes effect at once.
        dispatcher().removeEventListener(lower);
        return true;
    };
    upper->onTouchEnded = [&](engine::Touch*, engine::Event*) { log += "top:ended "; };
    dispatcher().addEventListenerWithSceneGraphPriority(upper, top);
    // The tap also sends a move, for which the upper listener has no callback; the dispatcher has
    // to pass over it and still deliver the end.
    tap();
    EXPECT_EQ(log, "top:began top:ended ");
    EXPECT_EQ(dispatcher().getListenerCount(bottom), 0u);
    EXPECT_EQ(dispatcher().getListenerCount(top), 1u);
}

TEST_F(EventDispatcherTest, AClaimingListenerRemovedBeforeTheEndHearsNoEnd) {
    engine::Node* node = child(scene);
    engine::EventListenerTouchOneByOne* listener = listen(node, "n", true, true);
    dispatcher().dispatchTouchBegan(0, Point2D());
    // The listener has already claimed the touch, so the claim must go with it: neither the move
    // nor the end may reach it.
    dispatcher().removeEventListener(listener);
    dispatcher().dispatchTouchMoved(0, Point2D());
    dispatcher().dispatchTouchEnded(0, Point2D());
    EXPECT_EQ(log, "n:began ");
}

TEST_F(EventDispatcherTest, TheListenerOfADestroyedNodeIsDropped) {
    engine::Node* doomed = child(scene);
    listen(doomed, "doomed", true, true);
    listen(child(scene, -1), "survivor", true, true);
    EXPECT_EQ(dispatcher().getListenerCount(doomed), 1u);
    scene->removeChild(doomed);
    // Removal alone may leave the node waiting in the pool; the drain lets it go. The pointer must
    // not be used after this.
    engine::AutoreleasePool::getInstance().drain();
    // The doomed node lay above and swallowed, so the survivor hears the touch only if that
    // listener is really gone.
    tap();
    EXPECT_EQ(log, "survivor:began survivor:moved survivor:ended ");
}

TEST_F(EventDispatcherTest, ANodeDestroyedWhileItsTouchIsClaimedHearsNothingMore) {
    engine::Node* doomed = child(scene);
    auto* listener = listen(doomed, "doomed", true, true);
    // Replaces the callback set by listen with one that takes its own node off the stage while the
    // dispatcher is still calling it.
    listener->onTouchMoved = [&](engine::Touch*, engine::Event*) {
        log += "doomed:moved ";
        doomed->removeFromParent();
    };
    dispatcher().dispatchTouchBegan(0, Point2D());
    dispatcher().dispatchTouchMoved(0, Point2D());
    // Drained between the move and the end, so the end arrives when the node that claimed the
    // touch is gone.
    engine::AutoreleasePool::getInstance().drain();
    dispatcher().dispatchTouchEnded(0, Point2D());
    EXPECT_EQ(log, "doomed:began doomed:moved ");
}

TEST_F(EventDispatcherTest, EveryKeyboardListenerOnStageHearsTheKeyTopmostFirst) {
    std::string heard;
    auto keys = [&](engine::Node* node, const std::string& name) {
        auto* listener = engine::EventListenerKeyboard::create();
        // Key callbacks return nothing, so a listener cannot claim a key and hide it from those
        // below.
        listener->onKeyPressed = [&heard, name](engine::KeyCode code, engine::Event*) {
            heard += name + "+" + std::to_string(static_cast<int>(code)) + " ";
        };
        listener->onKeyReleased = [&heard, name](engine::KeyCode code, engine::Event*) {
            heard += name + "-" + std::to_string(static_cast<int>(code)) + " ";
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    keys(child(scene), "low");
    keys(child(scene, 1), "high");
    engine::Node* offStage = engine::Node::create();
    keys(offStage, "off");
    dispatcher().dispatchKeyPressed(engine::KeyCode::KEY_BACK);
    dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_BACKSPACE);
    // A plus marks a press and a minus a release, followed by the key code as a number: 6 for
    // KEY_BACK and 7 for KEY_BACKSPACE. The node at z 1 comes before the one at z 0.
    EXPECT_EQ(heard, "high+6 low+6 high-7 low-7 ");
}

class MenuTest : public EventDispatcherTest {
protected:
    void SetUp() override {
        EventDispatcherTest::SetUp();
        engine::Label* label = engine::Label::createWithTTF("Play", "fonts/minijz.ttf", 20);
        // Captures this and not the item, because the member is assigned only after create
        // returns; the callback reads it later, when a tap runs it.
        item = engine::MenuItemLabel::create(label, [this](engine::Ref* sender) {
            log += "activated ";
            EXPECT_EQ(sender, item);
        });
        item->setPosition(100, 200);
        menu = engine::Menu::createWithItems({item});
        scene->addChild(menu);
    }

    engine::MenuItemLabel* item = nullptr;
    engine::Menu* menu = nullptr;
};

// The item covers x from 80 to 120 and y from 190 to 210. The corner case lies half a unit inside,
// and x 130 is ten units past the right edge. Both ends of the touch must be on the item, so a
// slide in either direction does nothing.
TEST_F(MenuTest, AnItemRunsItsCallbackWhenATouchBeginsAndEndsOnIt) {
    // The fake font makes "Play" 40 x 20, centred on the item's position.
    EXPECT_EQ(item->getContentSize(), engine::Size(40, 20));
    struct Case {
        const char* name;
        Point2D down, up;
        bool activates;
    } cases[] = {
        {"tap on the item", {100, 200}, {101, 201}, true},
        {"tap on its corner", {80.5f, 190.5f}, {80.5f, 190.5f}, true},
        {"tap beside it", {130, 200}, {130, 200}, false},
        {"slide off before lifting", {100, 200}, {160, 200}, false},
        {"slide on from outside", {160, 200}, {100, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dispatcher().dispatchTouchBegan(0, c.down);
        // No move is sent in between, so the item has to judge by the point where the finger
        // lifts.
        dispatcher().dispatchTouchEnded(0, c.up);
        EXPECT_EQ(log, c.activates ? "activated " : "");
    }
}

TEST_F(MenuTest, AHiddenMenuOrOneOffStageIgnoresTouches) {
    menu->setVisible(false);
    tap(Point2D(100, 200));
    menu->setVisible(true);
    // Holds the menu while it has no parent, until the scene takes it back.
    menu->retain();
    scene->removeChild(menu);
    tap(Point2D(100, 200));
    // Leaving the stage drops the menu's listener, and adding the menu again brings it back, as
    // the last tap shows.
    EXPECT_EQ(dispatcher().getListenerCount(menu), 0u);
    EXPECT_EQ(log, "");
    scene->addChild(menu);
    menu->release();
    tap(Point2D(100, 200));
    EXPECT_EQ(log, "activated ");
}

}  // namespace
}  // namespace enginetest
