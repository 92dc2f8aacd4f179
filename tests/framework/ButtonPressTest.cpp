// The shared press-and-release helper of every screen's buttons: which button a touch holds (at the
// edges of its box too), that presses never add up, that a click runs its handler once (at once, or a
// tenth of a second later), and that nothing is taken once the screen is closed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineStage.h"
#include "engine/nodes/Node.h"
#include "framework/ButtonPress.h"

namespace {

struct FakeButton {
    engine::Rect box;
    bool pressed = false;
    int lookChanges = 0;
    engine::Rect getBoundingBox() const { return box; }
    void setTouchStatus(bool down) {
        pressed = down;
        ++lookChanges;
    }
};

class ButtonPressTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        owner = engine::Node::create();
        scene->addChild(owner);
    }
    using Press = ButtonPress<FakeButton>;
    // Each handler counts its runs under the button's name.
    Press::Binding bind(FakeButton& button, const std::string& name, const char* timerKey = nullptr,
                        bool endsScreen = false) {
        return {&button, [this, name](float) { ++runs[name]; }, timerKey, endsScreen};
    }
    engine::Node* owner = nullptr;
    FakeButton* slot = nullptr;
    std::map<std::string, int> runs;
};

TEST_F(ButtonPressTest, ATouchHoldsTheButtonUnderItAtEveryEdgeOfItsBoxAndNoneOutside) {
    // x from 100 to 180, y from 200 to 240.
    struct Case {
        const char* name;
        engine::Point2D at;
        bool held;
    } cases[] = {
        {"the middle", {140, 220}, true},
        {"the left edge", {100, 220}, true},
        {"just left of it", {99.9f, 220}, false},
        {"the right edge", {180, 220}, true},
        {"just right of it", {180.1f, 220}, false},
        {"the bottom edge", {140, 200}, true},
        {"just below it", {140, 199.9f}, false},
        {"the top edge", {140, 240}, true},
        {"just above it", {140, 240.1f}, false},
        {"a corner", {180, 240}, true},
        {"beyond a corner", {180.1f, 240.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeButton button{engine::Rect(100, 200, 80, 40)};
        slot = nullptr;
        Press press(slot);
        EXPECT_EQ(press.press(c.at, {&button}), c.held);
        EXPECT_EQ(slot, c.held ? &button : nullptr);
        EXPECT_EQ(button.pressed, c.held) << "the pressed look";
    }
}

TEST_F(ButtonPressTest, OfOverlappingButtonsTheLastListedIsHeldAndAbsentOnesAreSkipped) {
    FakeButton under{engine::Rect(0, 0, 100, 100)}, over{engine::Rect(50, 50, 100, 100)};
    Press press(slot);
    EXPECT_TRUE(press.press({75, 75}, {&under, nullptr, &over, nullptr}));
    EXPECT_EQ(slot, &over);
    EXPECT_FALSE(under.pressed);
    EXPECT_TRUE(over.pressed);
    EXPECT_TRUE(press.press({25, 25}, {nullptr, &under, &over}));
    EXPECT_EQ(slot, &under);
}

TEST_F(ButtonPressTest, ANewTouchLetsTheHeldButtonGoFirst) {
    FakeButton a{engine::Rect(0, 0, 50, 50)}, b{engine::Rect(100, 0, 50, 50)};
    Press press(slot);
    ASSERT_TRUE(press.press({10, 10}, {&a, &b}));
    // A second finger elsewhere: the first button loses its look even though its touch never ended.
    EXPECT_FALSE(press.press({300, 300}, {&a, &b}));
    EXPECT_FALSE(a.pressed);
    EXPECT_EQ(slot, nullptr);
    ASSERT_TRUE(press.press({10, 10}, {&a, &b}));
    ASSERT_TRUE(press.press({110, 10}, {&a, &b}));
    EXPECT_FALSE(a.pressed);
    EXPECT_TRUE(b.pressed);
    // Its release clicks only the button held now.
    press.release(owner, {bind(a, "a"), bind(b, "b")});
    EXPECT_EQ(runs, (std::map<std::string, int>{{"b", 1}}));
    EXPECT_FALSE(b.pressed);
}

TEST_F(ButtonPressTest, AReleaseClicksTheHeldButtonOnceAtOnceOrATenthOfASecondLater) {
    for (const char* timerKey : {static_cast<const char*>(nullptr), "clickKey"}) {
        SCOPED_TRACE(timerKey == nullptr ? "at once" : "after the delay");
        runs.clear();
        FakeButton button{engine::Rect(0, 0, 50, 50)}, other{engine::Rect(100, 0, 50, 50)};
        slot = nullptr;
        Press press(slot);
        ASSERT_TRUE(press.press({10, 10}, {&button, &other}));
        EXPECT_EQ(press.release(owner, {bind(other, "other", timerKey), bind(button, "button", timerKey)}),
                  &button);
        EXPECT_FALSE(button.pressed);
        const int delayFrames = timerKey == nullptr ? 0 : 6;
        if (delayFrames > 0) {
            frames(delayFrames - 1);
            EXPECT_EQ(runs["button"], 0) << "ran before its delay";
        }
        frames(1);
        EXPECT_EQ(runs["button"], 1);
        // Released again without a press: nothing is held, nothing runs.
        EXPECT_EQ(press.release(owner, {bind(button, "button", timerKey)}), nullptr);
        frames(12);
        EXPECT_EQ(runs["button"], 1) << "one click ran twice";
        EXPECT_EQ(runs["other"], 0);
    }
}

TEST_F(ButtonPressTest, ATouchThatSlidOffOrAButtonWithoutBindingClicksNothing) {
    FakeButton button{engine::Rect(0, 0, 50, 50)}, unbound{engine::Rect(100, 0, 50, 50)};
    Press press(slot);
    ASSERT_TRUE(press.press({10, 10}, {&button}));
    // The base layer's slide-off check empties the slot.
    slot = nullptr;
    EXPECT_EQ(press.release(owner, {bind(button, "button")}), nullptr);
    ASSERT_TRUE(press.press({110, 10}, {&button, &unbound}));
    EXPECT_EQ(press.release(owner, {bind(button, "button")}), &unbound);
    EXPECT_FALSE(unbound.pressed);
    frames(12);
    EXPECT_TRUE(runs.empty());
}

TEST_F(ButtonPressTest,
       TheFirstClickThatReallyLeavesTheScreenIsTheLastAndOneThatStaysLeavesTheOthersWorking) {
    struct Case {
        const char* name;
        bool firstEndsScreen;
        bool firstLeaves;  // its handler asks for a scene change
        int otherRuns;
    } cases[] = {
        {"a click that leaves the screen: a second one inside its delay does nothing", true, true, 0},
        {"a click that could end the screen but stays on it (a greyed button)", true, false, 1},
        {"a click that keeps the screen", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        // A fresh screen on the stage for each case: a case that leaves replaces the scene.
        engine::Node* screen = engine::Node::create();
        director()->getRunningScene()->addChild(screen);
        FakeButton button{engine::Rect(0, 0, 50, 50)}, other{engine::Rect(100, 0, 50, 50)};
        slot = nullptr;
        Press press(slot);
        const Press::Binding first{&button,
                                   [this, leaves = c.firstLeaves](float) {
                                       ++runs["button"];
                                       if (leaves) director()->replaceScene(engine::Scene::create());
                                   },
                                   "first", c.firstEndsScreen};
        // The other button leaves the screen whenever its handler runs.
        const Press::Binding second{&other,
                                    [this](float) {
                                        ++runs["other"];
                                        director()->replaceScene(engine::Scene::create());
                                    },
                                    "second", true};
        ASSERT_TRUE(press.press({10, 10}, {&button, &other}));
        press.release(screen, {first, second});
        // The other button pressed and released inside the first click's delay.
        EXPECT_TRUE(press.press({110, 10}, {&button, &other}));
        press.release(screen, {first, second});
        frames(12);
        EXPECT_EQ(runs["button"], 1);
        EXPECT_EQ(runs["other"], c.otherRuns);
        // Once the screen has been left (by either click), it takes no press.
        EXPECT_FALSE(press.press({110, 10}, {&button, &other}));
        frames(2);
    }
}

TEST_F(ButtonPressTest, AClosedHelperTakesNoPressAndGivesNoLook) {
    FakeButton button{engine::Rect(0, 0, 50, 50)};
    Press press(slot);
    press.close();
    EXPECT_FALSE(press.press({10, 10}, {&button}));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(button.lookChanges, 0);
    EXPECT_EQ(press.release(owner, {bind(button, "button")}), nullptr);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
