// Every scene change: the screen each operation opens, through the 1.0 s fade, the game index each
// one stores or leaves alone, the 2048 entry index and its loss on a replay, and quitting.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineStage.h"
#include "engine/input/KeyCode.h"
#include "engine/store/UserDefault.h"
#include "game2/G2GameLayer.h"
#include "game2/G2MenuLayer.h"
#include "game2/G2PageNavigationUtil.h"
#include "game3/G3GameLayer.h"
#include "game3/G3PageTransaction.h"
#include "glimmo/GameMainLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "glimmo/PageNavigationUtil.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/HelloWorld.h"

namespace {

// The 1.0 s fade counted in frames, at 60 frames a second.
constexpr int kFadeFrames = 60;
// A stored index no operation writes, so that "left alone" can be seen.
constexpr int kSeededIndex = 7;

// Drives the navigation calls directly on the engine stage, without the launch. Each test starts
// with the seeded index stored, so an operation that writes the index shows up as a change from 7.
class NavigationTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        engine::UserDefault::getInstance()->setIntegerForKey("playing_game_index", kSeededIndex);
    }
    // The screen layer of the running (or incoming) scene.
    engine::Node* screen() {
        // During a fade this is already the incoming scene, so a test can check the target before
        // the fade ends. No scene, or one without children, gives null.
        engine::Scene* running = director()->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return nullptr;
        return running->getChildren()[0];
    }
    // The fallback of -1 differs from 0, 1 and the seeded 7, so a missing value cannot pass for an
    // expected one.
    int storedIndex() {
        return engine::UserDefault::getInstance()->getIntegerForKey("playing_game_index", -1);
    }
    // Runs 62 frames, enough for the route's first frame and the whole fade with one to spare.
    void settle() { frames(kFadeFrames + 2); }
};

// A null node gives false, since dynamic_cast of null is null, so a missing screen fails the check
// instead of crashing it.
template <class Screen>
bool isA(engine::Node* node) {
    return dynamic_cast<Screen*>(node) != nullptr;
}

// storedIndex is the value expected after go has run; kSeededIndex there means the operation must
// not write the index.
struct Case {
    const char* what;
    std::function<void()> go;
    std::function<bool(engine::Node*)> opens;
    int storedIndex;
};

// Only gotoGlimmo and gotoTallo store an index. Opening 2048 leaves it alone, with or without an
// entry index, and so do the navigation calls within each game.
const Case cases[] = {
    {"gotoGlimmo", [] { GlobalPageTransaction::gotoGlimmo(); }, isA<GameMenuLayer>, 1},
    {"gotoTallo", [] { GlobalPageTransaction::gotoTallo(); }, isA<G2MenuLayer>, 0},
    {"goto2048", [] { GlobalPageTransaction::goto2048(); }, isA<G3GameLayer>, kSeededIndex},
    {"goto2048 from game 2", [] { GlobalPageTransaction::goto2048(50000); }, isA<G3GameLayer>, kSeededIndex},
    {"star menu", [] { PageNavigationUtil::NavigateToMenuLayer(); }, isA<GameMenuLayer>, kSeededIndex},
    {"new star game", [] { PageNavigationUtil::NavigateToGameLayer(); }, isA<GameMainLayer>, kSeededIndex},
    {"restored star game", [] { PageNavigationUtil::NavigateToRestoreGameLayer(); }, isA<GameMainLayer>,
     kSeededIndex},
    {"game-2 menu", [] { G2PageNavigationUtil::NavigateToMenuPage(); }, isA<G2MenuLayer>, kSeededIndex},
    {"game-2 board", [] { G2PageNavigationUtil::NavigateToGamePage(); }, isA<G2GameLayer>, kSeededIndex},
    {"2048", [] { G3PageTransaction::NavigateTo2048(); }, isA<G3GameLayer>, kSeededIndex},
    {"2048 with entry", [] { G3PageTransaction::NavigateTo2048(50000); }, isA<G3GameLayer>, kSeededIndex},
    {"2048 replay", [] { G3PageTransaction::ReplayGame(); }, isA<G3GameLayer>, kSeededIndex},
};

// The cases run one after another on the same director, so each fade starts from the screen the
// previous case opened.
TEST_F(NavigationTest, EachOperationFadesToItsScreenInOneSecond) {
    for (const Case& c : cases) {
        c.go();
        frames(1);
        EXPECT_TRUE(director()->isTransitionRunning()) << c.what;
        EXPECT_TRUE(c.opens(screen())) << c.what;
        EXPECT_EQ(storedIndex(), c.storedIndex) << c.what;
        // With the frame above this makes 58 frames, still inside the 60 of the fade; the next
        // three bring it to 61, when it must be over.
        frames(kFadeFrames - 3);
        EXPECT_TRUE(director()->isTransitionRunning()) << c.what << " (still fading near 1.0 s)";
        frames(3);
        EXPECT_FALSE(director()->isTransitionRunning()) << c.what << " (done after 1.0 s)";
        EXPECT_TRUE(c.opens(screen())) << c.what;
        // Seeds the index again for the next case. Without it the 1 stored by gotoGlimmo, or the 0
        // by gotoTallo, would still be there when a later case expects 7.
        engine::UserDefault::getInstance()->setIntegerForKey("playing_game_index", kSeededIndex);
    }
}

// Indexes 1 and 2 both open the star menu, and 2 is stored again as 1.
TEST_F(NavigationTest, GotoGameRoutesByTheStoredIndex) {
    struct Route {
        int stored;
        std::function<bool(engine::Node*)> opens;
        int storedAfter;
    } routes[] = {{0, isA<G2MenuLayer>, 0}, {1, isA<GameMenuLayer>, 1}, {2, isA<GameMenuLayer>, 1}};
    for (const Route& r : routes) {
        engine::UserDefault::getInstance()->setIntegerForKey("playing_game_index", r.stored);
        GlobalPageTransaction::gotoGame();
        settle();
        EXPECT_TRUE(r.opens(screen())) << r.stored;
        EXPECT_EQ(storedIndex(), r.storedAfter) << r.stored;
    }
}

// An index other than 0, 1 or 2 is ignored and the switch decides. With the switch on, a stored
// 50000 opens the star menu and becomes 1; with it off, a stored 3 opens the number-path menu and
// becomes 0.
TEST_F(NavigationTest, AnUnknownIndexRoutesByTheStarGameSwitchAndIsStoredAgainAsKnown) {
    struct Route {
        bool canShow;
        int stored;
        std::function<bool(engine::Node*)> opens;
        int storedAfter;
    } routes[] = {{false, 3, isA<G2MenuLayer>, 0},
                  {true, 3, isA<GameMenuLayer>, 1},
                  {false, -1, isA<G2MenuLayer>, 0},
                  {true, 50000, isA<GameMenuLayer>, 1}};
    for (const Route& r : routes) {
        // Both values are written in each round, because the switch stays from the round before
        // and gotoGame has replaced the index.
        engine::UserDefault::getInstance()->setBoolForKey("can_show_glimmo_game", r.canShow);
        engine::UserDefault::getInstance()->setIntegerForKey("playing_game_index", r.stored);
        GlobalPageTransaction::gotoGame();
        settle();
        EXPECT_TRUE(r.opens(screen())) << r.stored << " switch " << r.canShow;
        EXPECT_EQ(storedIndex(), r.storedAfter) << r.stored << " switch " << r.canShow;
    }
}

// Entered with 50000, the back key returns to the game-2 menu and stores 0. ReplayGame takes no
// entry index, so after it the back key leads to the star menu and stores 1.
TEST_F(NavigationTest, The2048EntryIndexLeadsBackAndAReplayForgetsIt) {
    GlobalPageTransaction::goto2048(50000);
    settle();
    dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    settle();
    EXPECT_TRUE(isA<G2MenuLayer>(screen()));
    EXPECT_EQ(storedIndex(), 0);

    // Enters with the same index again, so that the replay is the only difference from the first
    // half.
    GlobalPageTransaction::goto2048(50000);
    settle();
    G3PageTransaction::ReplayGame();
    settle();
    dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    settle();
    EXPECT_TRUE(isA<GameMenuLayer>(screen()));
    EXPECT_EQ(storedIndex(), 1);
}

TEST_F(NavigationTest, BothQuitOperationsEndTheMainLoop) {
    EXPECT_FALSE(director()->isEnded());
    PageNavigationUtil::Quit();
    EXPECT_TRUE(director()->isEnded());
    // Clears the ended state. Otherwise the last check would pass on the first quit alone.
    director()->reset();
    EXPECT_FALSE(director()->isEnded());
    G2PageNavigationUtil::NavigateToQuit();
    EXPECT_TRUE(director()->isEnded());
}

}  // namespace
