// A fourth game is one row in the table of games: a test-only game with its own stored index and two
// screens is routed to at launch and from the other games, stores its index on entering its menu, opens
// its screens through the table, is host-aware like every screen, and without its row its index routes
// as an unknown one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EngineStage.h"
#include "app/InProcessHost.h"
#include "engine/store/UserDefault.h"
#include "framework/BaseLayer.h"
#include "framework/ScreenHost.h"
#include "game2/G2MenuLayer.h"
#include "glimmo/GameMenuLayer.h"
#include "shell/GameTable.h"
#include "shell/GlobalPageTransaction.h"
#include "shell/HelloWorld.h"
#include "shell/SceneChange.h"

namespace {

// The fade of 1.0 s, counted in frames of a sixtieth of a second.
constexpr int kFadeFrames = 60;
// Must differ from the indices the other games answer to (0, 1 and 2), or a route by index could
// find one of them instead of the probe row.
constexpr int kProbeIndex = 3;
const char* const kProbeGame = "probe";
const char* const kProbeBoard = "probe-board";

// The screens of the test-only game: plain host-aware layers of the framework, as a real game's are.
class ProbeMenuLayer : public BaseLayer {
public:
    static ProbeMenuLayer* create() { return engine::createObject<ProbeMenuLayer>(); }
};

class ProbeBoardLayer : public BaseLayer {
public:
    static ProbeBoardLayer* create() { return engine::createObject<ProbeBoardLayer>(); }
    // Stays empty unless the row's factory fills it in, so a test can tell "no entry index" from
    // any number, zero included.
    std::optional<int> entry;
};

// Kept at namespace scope because the install step is a lambda without captures; the fixture sets
// it back to zero for each test.
int installs = 0;

// Builds a fresh row on each call, so a test can add it again as a replacement. The menu's factory
// ignores the entry index, while the board's records it on the layer for the test to read back.
GameDescriptor probeGame() {
    GameDescriptor game;
    game.name = kProbeGame;
    game.storedIndex = kProbeIndex;
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return ProbeMenuLayer::create(); };
    game.screens[kProbeBoard] = [](std::optional<int> entry) {
        ProbeBoardLayer* layer = ProbeBoardLayer::create();
        // A failed creation is passed on as null instead of being written through.
        if (layer != nullptr) layer->entry = entry;
        return layer;
    };
    game.install = [] { ++installs; };
    return game;
}

// Gives null both for a null node and for a node of another class, so one non-null check covers
// "there is a screen" and "it is this one".
template <class Screen>
Screen* as(engine::Node* node) {
    return dynamic_cast<Screen*>(node);
}

class GameTableTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        // Zeroed before the row is added, since adding runs the install step: every test body
        // therefore starts with a count of 1.
        installs = 0;
        GameTable::add(probeGame());
    }
    void TearDown() override {
        // The table outlives the fixture, so the row has to be taken out here. A test that has
        // already removed it makes this a second removal of the same name.
        GameTable::remove(kProbeGame);
        EngineStage::TearDown();
    }
    engine::Node* screen() {
        engine::Scene* running = director()->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return nullptr;
        return running->getChildren()[0];
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // The fallback of -1 stands for "nothing stored", which keeps it apart from the real index 0.
    static int storedIndex() { return store()->getIntegerForKey("playing_game_index", -1); }
    // 62 frames: the 60 of the fade and two to spare, so the transition is over when the screen is
    // read.
    void settle() { frames(kFadeFrames + 2); }
};

TEST_F(GameTableTest, AddingTheRowRunsItsInstallStepOnceAndAReplacedRowRunsItsOwn) {
    EXPECT_EQ(installs, 1);
    GameTable::add(probeGame());
    EXPECT_EQ(installs, 2);
    ASSERT_NE(GameTable::find(kProbeGame), nullptr);
    // Looking up by name and by index must reach the same row after the replacement.
    EXPECT_EQ(GameTable::routedFrom(kProbeIndex), GameTable::find(kProbeGame));
}

TEST_F(GameTableTest, TheLaunchRoutesToTheTestGamesMenuByItsStoredIndex) {
    store()->setIntegerForKey("playing_game_index", kProbeIndex);
    director()->replaceScene(HelloWorld::createScene());
    // The route fires at 0.1 s, which is frame 6. Two frames are still short of it; the six that
    // follow make eight, and settling then runs out the fade.
    frames(2);
    EXPECT_NE(as<HelloWorld>(screen()), nullptr) << "the launch scene waits a tenth of a second";
    frames(6);
    settle();
    EXPECT_NE(as<ProbeMenuLayer>(screen()), nullptr);
    EXPECT_EQ(storedIndex(), kProbeIndex);
}

TEST_F(GameTableTest, EnteringTheTestGameFromAnotherStoresItsIndexAndLeavingItStoresTheOther) {
    // The stored index goes 0, 3, 1 through this test, so each step has to write a new value to
    // pass.
    GlobalPageTransaction::gotoTallo();
    settle();
    ASSERT_NE(as<G2MenuLayer>(screen()), nullptr);
    EXPECT_EQ(storedIndex(), 0);
    GlobalPageTransaction::gotoMenuOf(kProbeGame);
    frames(1);
    EXPECT_TRUE(director()->isTransitionRunning()) << "the same 1.0 s fade as every scene change";
    settle();
    EXPECT_NE(as<ProbeMenuLayer>(screen()), nullptr);
    EXPECT_EQ(storedIndex(), kProbeIndex);
    GlobalPageTransaction::gotoGlimmo();
    settle();
    EXPECT_NE(as<GameMenuLayer>(screen()), nullptr);
    EXPECT_EQ(storedIndex(), 1);
}

TEST_F(GameTableTest, TheTestGamesScreensOpenThroughTheTableWithTheirEntryIndex) {
    struct Case {
        const char* what;
        std::optional<int> entry;
    } cases[] = {{"without an entry index", std::nullopt}, {"with one", 50000}};
    for (const Case& c : cases) {
        // In the second round the old screen is also a board, so it is the entry index that tells
        // the new one from it.
        SceneChange::show(GameTable::createScreen(kProbeGame, kProbeBoard, c.entry));
        settle();
        ProbeBoardLayer* board = as<ProbeBoardLayer>(screen());
        ASSERT_NE(board, nullptr) << c.what;
        EXPECT_EQ(board->entry, c.entry) << c.what;
    }
    EXPECT_EQ(storedIndex(), -1) << "opening a screen other than the menu stores no index";
}

TEST_F(GameTableTest, AScreenOrGameNotInTheTableLeavesTheRunningSceneAlone) {
    GlobalPageTransaction::gotoMenuOf(kProbeGame);
    settle();
    // Kept as a pointer, so the last comparison asks for the same menu object and not merely one
    // of the same class.
    engine::Node* before = screen();
    ASSERT_NE(as<ProbeMenuLayer>(before), nullptr);
    SceneChange::show(GameTable::createScreen(kProbeGame, "no-such-screen"));
    SceneChange::show(GameTable::createScreen("no-such-game", GameTable::kMenuScreen));
    GlobalPageTransaction::gotoMenuOf("no-such-game");
    frames(2);
    EXPECT_FALSE(director()->isTransitionRunning());
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(storedIndex(), kProbeIndex);
}

TEST_F(GameTableTest, TheTestGamesScreensAreHostAwareLikeEveryOther) {
    InProcessHost& host = InProcessHost::getInstance();
    host.install();
    // A silent host leaves the question unanswered, so the only answer in this test is the one
    // delivered by hand below.
    host.configure(InProcessHost::Mode::Silent, false, 0);
    // The host is shared by the whole process and may already hold requests, so the test counts
    // from here.
    const size_t before = host.getRequests().size();
    GlobalPageTransaction::gotoMenuOf(kProbeGame);
    frames(1);
    ASSERT_NE(ScreenHost::get(), nullptr);
    EXPECT_EQ(ScreenHost::get()->getJniListener(), screen())
        << "the incoming screen takes the host's answers";
    ASSERT_EQ(host.getRequests().size(), before + 1) << "and asks whether the star game may be shown";
    EXPECT_EQ(host.getRequests().back().at("type"), "can_show_other_game");
    host.deliverAnswer(12000, "37");
    // The answer arrives as text and is stored as the number 37.
    EXPECT_EQ(store()->getIntegerForKey("global_wall_score", -1), 37);
    host.configure(InProcessHost::Mode::Unlocked, false, 0);
}

TEST_F(GameTableTest, WithoutItsRowTheTestGamesIndexRoutesAsAnUnknownOne) {
    GameTable::remove(kProbeGame);
    EXPECT_EQ(GameTable::routedFrom(kProbeIndex), nullptr);
    // Index 3 now matches no row. With the switch unset the route falls back to game two, whose
    // menu overwrites the 3 with 0.
    store()->setIntegerForKey("playing_game_index", kProbeIndex);
    GlobalPageTransaction::gotoGame();
    settle();
    EXPECT_NE(as<G2MenuLayer>(screen()), nullptr);
    EXPECT_EQ(storedIndex(), 0);
}

}  // namespace
