// The host-aware layer: it takes the listener slot on entry and asks about the star game while it is
// hidden, handles each answer code (numbers read leniently and clamped), empties the slot when it
// leaves whoever took it since, and forwards the screens' requests.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "EngineStage.h"
#include "app/InProcessHost.h"
#include "engine/store/UserDefault.h"
#include "framework/GlobalBaseLayer.h"
#include "framework/ScreenHost.h"
#include "host/PersonalJni.h"

namespace {

using Request = std::map<std::string, std::string>;

// Runs a bare layer against the in-process host in its Silent mode, so that what reaches the layer
// is what a test hands over with deliverAnswer. enter() brings a layer into the scene, listener()
// tells who holds the slot, and newRequests() gives what was sent since SetUp. The tests compare
// these and the stored values after each step. Host, bridge and store are reached through shared
// instances, so SetUp has to put them into a known state and TearDown has to empty the slot again.
class HostLayer : public GlobalBaseLayer {
public:
    static HostLayer* create() { return engine::createObject<HostLayer>(); }
};

class GlobalBaseLayerTest : public EngineStage {
protected:
    void SetUp() override {
        EngineStage::SetUp();
        host.install();
        // Silent leaves the ask made on entry unanswered, and with points switched off
        // getWallScore gets no answer either.
        host.configure(InProcessHost::Mode::Silent, false, 0);
        bridge = PersonalJni::getInstance();
        ASSERT_NE(bridge, nullptr);
        bridge->setListener(nullptr);
        // The host's request list carries on from test to test, so the requests of this one are
        // those from this index on. It is read last, when the setup is done.
        firstRequest = host.getRequests().size();
    }
    void TearDown() override {
        bridge->setListener(nullptr);
        // The host object outlives the fixture, so the mode goes back to Unlocked for whoever uses
        // it next.
        host.configure(InProcessHost::Mode::Unlocked, false, 0);
        EngineStage::TearDown();
    }
    // Adding the layer to the scene makes it enter at once, so its slot and request can be checked
    // right after this call. The scene keeps the layer alive, so the pointer holds until the layer
    // is removed.
    HostLayer* enter() {
        HostLayer* layer = HostLayer::create();
        scene->addChild(layer);
        return layer;
    }
    std::vector<Request> newRequests() const {
        return {host.getRequests().begin() + static_cast<long>(firstRequest), host.getRequests().end()};
    }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // The layer whose registration the host's answers follow.
    static engine::Layer* listener() { return ScreenHost::get()->getJniListener(); }

    InProcessHost& host = InProcessHost::getInstance();
    PersonalJni* bridge = nullptr;
    size_t firstRequest = 0;
};

// The complete request sent on entry. Whole maps are compared, so an extra pair fails a test just
// as a missing one does.
const Request kAsk = {{"type", "can_show_other_game"}, {"code", "10000"}};

// Two layers enter but one ask is expected: the first finds no stored flag, the second finds it
// true. The second also takes the slot while the first is still in the scene.
TEST_F(GlobalBaseLayerTest, EnteringTakesTheSlotAndAsksOnlyWhileTheStarGameIsHidden) {
    HostLayer* first = enter();
    EXPECT_EQ(listener(), first);
    EXPECT_EQ(newRequests(), std::vector<Request>{kAsk});
    store()->setBoolForKey("can_show_glimmo_game", true);
    HostLayer* second = enter();
    EXPECT_EQ(listener(), second);
    EXPECT_EQ(newRequests(), std::vector<Request>{kAsk});
}

// The code alone decides: the texts "ignored" and "0" both leave the flag true. The layer that
// enters after the first answer sends nothing, so the list still holds the single ask.
TEST_F(GlobalBaseLayerTest, TheAnswerTenThousandUnhidesTheStarGameForGood) {
    enter();
    host.deliverAnswer(10000, "ignored");
    EXPECT_TRUE(store()->getBoolForKey("can_show_glimmo_game", false));
    enter();
    EXPECT_EQ(newRequests(), std::vector<Request>{kAsk});
    host.deliverAnswer(10000, "0");
    EXPECT_TRUE(store()->getBoolForKey("can_show_glimmo_game", false));
}

struct AnswerCase {
    const char* what;
    int code;
    std::string text;
    bool storesTotal;
    // Compared only when storesTotal is true; in the other rows the 0 has no meaning.
    int storedTotal;
    std::string creditedPoints;  // empty: nothing is sent back
};

// In these rows 12000 stores a total, 13000 sends points back, and the other codes do neither. "
// +41 points" gives 41: the spaces are skipped, the sign is taken and reading stops at the next
// space. A credit of "99999999999999" is clamped first and goes back as the text "2147483647".
const AnswerCase answerCases[] = {
    {"points total", 12000, "37", true, 37, ""},
    {"points total with white space and sign", 12000, "  +41 points", true, 41, ""},
    {"non-numeric total counts as 0", 12000, "many", true, 0, ""},
    {"empty total counts as 0", 12000, "", true, 0, ""},
    {"huge total is clamped", 12000, "123456789012345678901234567890", true, INT_MAX, ""},
    {"huge negative total is clamped", 12000, "-99999999999", true, INT_MIN, ""},
    {"credit is sent back, total unchanged", 13000, "20", false, 0, "20"},
    {"negative credit", 13000, "-5", false, 0, "-5"},
    {"non-numeric credit asks for 0", 13000, "x", false, 0, "0"},
    {"huge credit is clamped", 13000, "99999999999999", false, 0, "2147483647"},
    {"unknown code", 11000, "37", false, 0, ""},
    {"code 0", 0, "37", false, 0, ""},
};

TEST_F(GlobalBaseLayerTest, EachAnswerCodeDoesItsOneThing) {
    for (const AnswerCase& c : answerCases) {
        // The key counts below need a store without the values of the case before.
        engine::UserDefault::closeStore();
        // With the flag set, entering sends no ask. It is also the one key expected besides the
        // total.
        store()->setBoolForKey("can_show_glimmo_game", true);
        // Layers of earlier cases stay in the scene, but the newest one holds the slot, so an
        // answer is handled once.
        enter();
        const size_t before = host.getRequests().size();
        host.deliverAnswer(c.code, c.text);
        const std::map<std::string, engine::UserDefault::Value> all = store()->getAll();
        if (!c.storesTotal) {
            EXPECT_EQ(all.count("global_wall_score"), 0u) << c.what;
        } else {
            // The default of -1 tells a missing total from a stored 0, as in the row with "many".
            EXPECT_EQ(store()->getIntegerForKey("global_wall_score", -1), c.storedTotal) << c.what;
        }
        EXPECT_EQ(all.size(), c.storesTotal ? 2u : 1u) << c.what << ": nothing else is stored";
        std::vector<Request> sent(host.getRequests().begin() + static_cast<long>(before),
                                  host.getRequests().end());
        if (c.creditedPoints.empty()) {
            EXPECT_TRUE(sent.empty()) << c.what;
        } else {
            EXPECT_EQ(sent,
                      (std::vector<Request>{{{"type", "add_wall_score"}, {"points", c.creditedPoints}}}))
                << c.what;
        }
    }
}

// The first layer leaves while the second holds the slot, and the slot still ends up empty, so the
// 37 is dropped. The same answer is stored once a new layer has entered, which shows that only the
// listener was lacking.
TEST_F(GlobalBaseLayerTest, LeavingEmptiesTheSlotEvenWhenAnotherLayerTookIt) {
    HostLayer* first = enter();
    HostLayer* second = enter();
    EXPECT_EQ(listener(), second);
    first->removeFromParentAndCleanup(true);
    EXPECT_EQ(listener(), nullptr);
    host.deliverAnswer(12000, "37");
    EXPECT_EQ(store()->getAll().count("global_wall_score"), 0u);
    enter();
    host.deliverAnswer(12000, "37");
    EXPECT_EQ(store()->getIntegerForKey("global_wall_score", -1), 37);
}

// Destruction is stricter than leaving the scene: it empties the slot only when the dying layer is
// the holder. The off-stage layer never enters, so it has to register itself.
TEST_F(GlobalBaseLayerTest, ALayerDestroyedWhileHoldingTheSlotEmptiesIt) {
    HostLayer* onStage = enter();
    HostLayer* offStage = HostLayer::create();
    offStage->retain();
    offStage->registerJniListener();
    EXPECT_EQ(listener(), offStage);
    offStage->release();
    // The release gives back the reference taken above; the layer is destroyed when the pool lets
    // go of its own.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(listener(), nullptr);
    host.deliverAnswer(12000, "37");
    EXPECT_EQ(store()->getAll().count("global_wall_score"), 0u);
    // A layer that does not hold the slot leaves it alone when it goes.
    onStage->registerJniListener();
    HostLayer* bystander = HostLayer::create();
    bystander->retain();
    bystander->release();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(listener(), onStage);
}

TEST_F(GlobalBaseLayerTest, TheScreensRequestsAreForwarded) {
    store()->setBoolForKey("can_show_glimmo_game", true);
    HostLayer* layer = enter();
    layer->showBanner();
    layer->onEvent("Glimmo_Game2_Clicked");
    layer->onPageStart("Glimmo_MainLayer");
    layer->onPageEnd("Glimmo_MainLayer");
    layer->getWallScore();
    layer->askAndroid("can_show_other_game", "10000");
    // The int overload turns the number into text, down to the smallest int; the string overload
    // below passes its text on.
    layer->addWallScore(INT_MIN);
    layer->addWallScore(std::string("7"));
    EXPECT_EQ(newRequests(), (std::vector<Request>{
                                 {{"type", "show_banner"}},
                                 {{"type", "baidu_event_stat"}, {"event", "Glimmo_Game2_Clicked"}},
                                 {{"type", "baidu_page_start"}, {"page_start", "Glimmo_MainLayer"}},
                                 {{"type", "baidu_page_end"}, {"page_end", "Glimmo_MainLayer"}},
                                 {{"type", "get_wall_points"}},
                                 kAsk,
                                 {{"type", "add_wall_score"}, {"points", "-2147483648"}},
                                 {{"type", "add_wall_score"}, {"points", "7"}},
                             }));
}

}  // namespace
