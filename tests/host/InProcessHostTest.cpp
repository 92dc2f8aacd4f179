// The bridge over the in-process host: requests arrive as maps with exactly their pairs, answers wait
// for the next frame and reach the one listener, and each mode answers what it should.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/InProcessHost.h"
#include "host/PersonalJni.h"

namespace {

using Request = std::map<std::string, std::string>;

// Drives both directions of the bridge by hand. Requests go out through the bridge and are read
// back from the host's list; answers come in through deliverPendingAnswers, one call standing for
// one frame, or at once through deliverAnswer. Host and bridge are shared by the tests, so each
// test counts requests from its own starting index.
class Heard : public PersonalJniListener {
public:
    void onJniCall(int code, std::string value) override {
        // An answer without text still leaves its colon, as in "10000:".
        answers.push_back(std::to_string(code) + ":" + value);
    }
    std::vector<std::string> answers;
};

class InProcessHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.install();
        bridge = PersonalJni::getInstance();
        ASSERT_NE(bridge, nullptr);
        host.deliverPendingAnswers();  // nothing left over from an earlier test
        // Set only after the flush above, so leftover answers do not land in heard.
        bridge->setListener(&heard);
        firstRequest = host.getRequests().size();
    }
    void TearDown() override {
        // heard goes away with the fixture, so the bridge must not keep its address.
        bridge->setListener(nullptr);
        host.configure(InProcessHost::Mode::Unlocked, false, 0);
    }
    std::vector<Request> newRequests() const {
        return {host.getRequests().begin() + static_cast<long>(firstRequest), host.getRequests().end()};
    }

    InProcessHost& host = InProcessHost::getInstance();
    PersonalJni* bridge = nullptr;
    Heard heard;
    size_t firstRequest = 0;
};

TEST_F(InProcessHostTest, EveryRequestArrivesWithExactlyItsPairs) {
    bridge->askAndroid("can_show_other_game", "10000");
    bridge->showBanner();
    bridge->onEvent("G2_ToGlimmo_Clicked");
    bridge->onPageStart("Game2_MainLayer");
    bridge->onPageEnd("2048_Game_Page");
    bridge->getWallScore();
    bridge->addWallScore("5");
    bridge->callJavaJniHelper({{"type", "custom"}, {"a", ""}, {"b", "two words"}});
    EXPECT_EQ(newRequests(), (std::vector<Request>{
                                 {{"type", "can_show_other_game"}, {"code", "10000"}},
                                 {{"type", "show_banner"}},
                                 {{"type", "baidu_event_stat"}, {"event", "G2_ToGlimmo_Clicked"}},
                                 {{"type", "baidu_page_start"}, {"page_start", "Game2_MainLayer"}},
                                 {{"type", "baidu_page_end"}, {"page_end", "2048_Game_Page"}},
                                 {{"type", "get_wall_points"}},
                                 {{"type", "add_wall_score"}, {"points", "5"}},
                                 {{"type", "custom"}, {"a", ""}, {"b", "two words"}},
                             }));
}

// The points request stays unanswered because points are switched off, so one answer arrives, not
// two. The second delivery adds nothing: an answer leaves the queue once it is delivered.
TEST_F(InProcessHostTest, UnlockedAnswersTheAskAtTheNextFrameOnly) {
    host.configure(InProcessHost::Mode::Unlocked, false, 0);
    bridge->askAndroid("can_show_other_game", "10000");
    bridge->getWallScore();
    EXPECT_TRUE(heard.answers.empty());
    host.deliverPendingAnswers();
    EXPECT_EQ(heard.answers, std::vector<std::string>{"10000:"});
    host.deliverPendingAnswers();
    EXPECT_EQ(heard.answers.size(), 1u);
}

// The mode governs the ask, while the points have their own switch: with true and 37 the host
// answers "12000:37" even when Silent.
TEST_F(InProcessHostTest, SilentNeverAnswersButConfiguredPointsAreAnswered) {
    host.configure(InProcessHost::Mode::Silent, true, 37);
    bridge->askAndroid("can_show_other_game", "10000");
    bridge->getWallScore();
    host.deliverPendingAnswers();
    EXPECT_EQ(heard.answers, std::vector<std::string>{"12000:37"});
}

// The listener asks for points from inside the delivery of 10000. That answer must not join the
// round in progress, so 12000 is heard in the second round. Hearing it asks once more, and the
// answer still waiting is flushed by the next SetUp.
TEST_F(InProcessHostTest, AnAnswerAskedForWhileAnswersAreDeliveredWaitsAFrame) {
    struct Asker : public PersonalJniListener {
        void onJniCall(int code, std::string) override {
            codes.push_back(code);
            PersonalJni::getInstance()->getWallScore();
        }
        std::vector<int> codes;
    } asker;
    bridge->setListener(&asker);
    host.configure(InProcessHost::Mode::Unlocked, true, 3);
    bridge->askAndroid("can_show_other_game", "10000");
    host.deliverPendingAnswers();
    EXPECT_EQ(asker.codes, std::vector<int>{10000});
    host.deliverPendingAnswers();
    EXPECT_EQ(asker.codes, (std::vector<int>{10000, 12000}));
}

// The 12000 answer is lost, not kept for later: the listener set afterwards hears 11000 alone.
TEST_F(InProcessHostTest, AnswersWithoutAListenerAreDropped) {
    bridge->setListener(nullptr);
    host.deliverAnswer(12000, "5");
    bridge->setListener(&heard);
    host.deliverAnswer(11000, "x");
    EXPECT_EQ(heard.answers, std::vector<std::string>{"11000:x"});
}

TEST_F(InProcessHostTest, TheBridgeIsOneObjectAndInstallingAgainChangesNothing) {
    host.install();
    EXPECT_EQ(PersonalJni::getInstance(), bridge);
    bridge->showBanner();
    // One call gives one entry, so the second install did not make requests arrive twice.
    EXPECT_EQ(newRequests().size(), 1u);
}

}  // namespace
