// The template game (tools/game-template) is a fourth game once its row is in the table: the launch
// routes to it by its stored index, its screens open through its own navigation, its back key leads to
// another game, and it is entered from another game's menu.
#include <gtest/gtest.h>

#include "EngineStage.h"
#include "engine/input/KeyCode.h"
#include "game2/G2MenuLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "shell/GameTable.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/HelloWorld.h"
#include "tools/game-template/TemplateBoardLayer.h"
#include "tools/game-template/TemplateGame.h"
#include "tools/game-template/TemplateMenuLayer.h"

namespace {

// Each test runs with the template row added to the table of games, changes scenes through the
// launch or a page transaction, and then looks at the class of the running scene's first child.
// Touches and keys go through the event dispatcher, and frames are run after each step so that the
// fade is over before the next check. The stored index is checked beside the screen, because the
// launch picks its game by it.
constexpr int kFadeFrames = 60;

class TemplateGameTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        GameTable::add(TemplateGame::descriptor());
    }
    void TearDown() override {
        // The last test has already removed the row, so this call also runs for a name that is no
        // longer there.
        GameTable::remove(TemplateGame::kName);
        EngineStage::TearDown();
    }
    engine::Node* screen() {
        engine::Scene* running = director()->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return nullptr;
        return running->getChildren()[0];
    }
    template <class Screen>
    bool showing() {
        // A null screen casts to null, so a scene without children counts as not showing the
        // class.
        return dynamic_cast<Screen*>(screen()) != nullptr;
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // The default of -1 tells a key that was never written from the valid index 0.
    static int storedIndex() { return store()->getIntegerForKey("playing_game_index", -1); }
    // Runs 68 frames: the 60 of the fade and 8 more for the new screen to come to rest.
    void settle() { frames(kFadeFrames + 8); }
    void tap() {
        dispatcher().dispatchTouchBegan(0, engine::Point2D(240, 400));
        dispatcher().dispatchTouchEnded(0, engine::Point2D(240, 400));
    }
    void back() { dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_ESCAPE); }
};

TEST_F(TemplateGameTest, TheLaunchOpensItByItsStoredIndexAndItPlaysThroughItsScreens) {
    store()->setIntegerForKey("playing_game_index", TemplateGame::kStoredIndex);
    director()->replaceScene(HelloWorld::createScene());
    settle();
    ASSERT_TRUE(showing<TemplateMenuLayer>());
    tap();
    settle();
    ASSERT_TRUE(showing<TemplateBoardLayer>()) << "a tap on the menu starts the board";
    back();
    settle();
    ASSERT_TRUE(showing<TemplateMenuLayer>()) << "the board's back key returns to the menu";
    EXPECT_EQ(storedIndex(), TemplateGame::kStoredIndex);
    back();
    settle();
    EXPECT_TRUE(showing<GameMenuLayer>()) << "the menu's back key opens the star game";
    // Leaving by the menu replaces the stored 3 with the star game's 1.
    EXPECT_EQ(storedIndex(), 1);
}

TEST_F(TemplateGameTest, ItIsEnteredFromAnotherGamesMenuAndStoresItsIndex) {
    GlobalPageTransaction::gotoTallo();
    settle();
    ASSERT_TRUE(showing<G2MenuLayer>());
    GlobalPageTransaction::gotoMenuOf(TemplateGame::kName);
    settle();
    EXPECT_TRUE(showing<TemplateMenuLayer>());
    EXPECT_EQ(storedIndex(), TemplateGame::kStoredIndex);
    tap();
    settle();
    EXPECT_TRUE(showing<TemplateBoardLayer>());
}

TEST_F(TemplateGameTest, WithoutItsRowItsIndexRoutesTheLaunchAsAnUnknownOne) {
    GameTable::remove(TemplateGame::kName);
    // The store still holds 3 but no row carries it, so the launch falls back and rewrites the
    // index to 0.
    store()->setIntegerForKey("playing_game_index", TemplateGame::kStoredIndex);
    director()->replaceScene(HelloWorld::createScene());
    settle();
    EXPECT_TRUE(showing<G2MenuLayer>()) << "the star game may not be shown yet";
    EXPECT_EQ(storedIndex(), 0);
}

}  // namespace
