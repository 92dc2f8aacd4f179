// The two message buses: order, single registration, one shared record per walk, fresh records per
// walk of sendAllMessage, lists that grow during a walk, and the separation of the two buses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/G2MessagePool.h"
#include "framework/MessagePool.h"

namespace {

// Writes what it hears into a shared log and may act on the record it is given.
template <class Handler, class Event>
class Recorder : public Handler {
public:
    // The parameters hide the members of the same name, so std::move(name) empties the parameter.
    // The log is kept by reference and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void onMessageHandler(Event* event) override {
        // Logged before the action runs, so an entry shows the type as it arrived. A change made
        // by the action shows up only in what later handlers log.
        log.push_back(name + ":" + std::to_string(static_cast<int>(event->type)));
        if (action) action(event);
    }
    std::string name;
    std::vector<std::string>& log;
    // Left empty, the recorder only logs.
    std::function<void(Event*)> action;
};

using StarRecorder = Recorder<MessageHandler, MessageEvent>;
using PathRecorder = Recorder<G2MessageHandler, G2MessageEvent>;

// Each test leaves the shared singletons as it found them.
class MessagePoolTest : public ::testing::Test {
protected:
    // The pools are singletons and outlive each test, while the recorders die with the fixture.
    // Without this step a later send would reach destroyed handlers. Each recorder is taken off
    // both lists without tracking where it was registered, since removing one that is not listed
    // does nothing.
    void TearDown() override {
        for (StarRecorder* r : starRecorders) {
            MessagePool::getInstance()->removeLayerMessage(r);
            MessagePool::getInstance()->removeSpriteMessage(r);
        }
        for (PathRecorder* r : pathRecorders) {
            G2MessagePool::getInstance()->removeLayerMessage(r);
            G2MessagePool::getInstance()->removeSpriteMessage(r);
        }
    }
    StarRecorder& star(const std::string& name) {
        // Each recorder has its own heap allocation, so the returned reference and the pointer
        // held by the pool stay valid when the vector grows.
        ownedStar.emplace_back(new StarRecorder(name, log));
        starRecorders.push_back(ownedStar.back().get());
        return *ownedStar.back();
    }
    PathRecorder& path(const std::string& name) {
        ownedPath.emplace_back(new PathRecorder(name, log));
        pathRecorders.push_back(ownedPath.back().get());
        return *ownedPath.back();
    }

    // Declared before the owning vectors and therefore destroyed after them, which keeps the
    // recorders' references valid to the end.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<StarRecorder>> ownedStar;
    std::vector<std::unique_ptr<PathRecorder>> ownedPath;
    std::vector<StarRecorder*> starRecorders;
    std::vector<PathRecorder*> pathRecorders;
};

TEST_F(MessagePoolTest, LayersHearInRegistrationOrderOnceEachAndRemovedOnesNoMore) {
    MessagePool* pool = MessagePool::getInstance();
    StarRecorder& a = star("a");
    StarRecorder& b = star("b");
    StarRecorder& c = star("c");
    // Registered in a different order from creation, so that "b" coming first in the log can only
    // be due to registration.
    pool->registerLayerMessage(&b);
    pool->registerLayerMessage(&a);
    pool->registerLayerMessage(&b);  // already listed: keeps its first place
    pool->registerLayerMessage(&c);
    pool->sendLayerMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    pool->removeLayerMessage(&a);
    pool->removeLayerMessage(&a);  // not listed any more: nothing
    pool->sendAllMessage(MessageEvent(MSG_GAMEOVER_RESTART));
    // Each entry is the recorder's name and the numeric message type: 2 for the first send, 3 for
    // the second, which "a" no longer hears.
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a:2", "c:2", "b:3", "c:3"}));
}

TEST_F(MessagePoolTest, OneWalkSharesOneRecordWhileSendAllGivesEachListAFreshOne) {
    MessagePool* pool = MessagePool::getInstance();
    StarRecorder& first = star("first");
    StarRecorder& second = star("second");
    StarRecorder& sprite = star("sprite");
    // Changes the record in place, turning type 1 into type 3 for whoever comes next in the same
    // walk.
    first.action = [](MessageEvent* event) { event->type = MSG_GAMEOVER_RESTART; };
    pool->registerLayerMessage(&first);
    pool->registerLayerMessage(&second);
    pool->registerSpriteMessage(&sprite);
    // If both lists were walked with one record, the sprite entry would read "sprite:3".
    pool->sendAllMessage(MessageEvent(MSG_PAUSE_QUIT_GAME));
    // second sees first's change; the sprite walk starts again from the record as sent.
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "second:3", "sprite:1"}));
}

TEST_F(MessagePoolTest, SendLayerMessageLeavesTheSpriteListAloneAndSpriteSendTheLayerList) {
    MessagePool* pool = MessagePool::getInstance();
    StarRecorder& layer = star("layer");
    StarRecorder& sprite = star("sprite");
    pool->registerLayerMessage(&layer);
    pool->registerSpriteMessage(&sprite);
    // The two sends use different types, so a message reaching the wrong list would show as
    // "sprite:1" or "layer:2".
    pool->sendLayerMessage(MessageEvent(MSG_PAUSE_QUIT_GAME));
    pool->sendSpriteMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    EXPECT_EQ(log, (std::vector<std::string>{"layer:1", "sprite:2"}));
}

TEST_F(MessagePoolTest, AHandlerAddedDuringAWalkIsReachedBecauseTheEndIsReadEachStep) {
    MessagePool* pool = MessagePool::getInstance();
    StarRecorder& opener = star("opener");
    StarRecorder& late = star("late");
    // The list grows while it is being walked. A walk that fixed its end or count beforehand would
    // miss "late", and one holding on to old vector iterators could break when the storage moves.
    opener.action = [pool, &late](MessageEvent*) { pool->registerLayerMessage(&late); };
    pool->registerLayerMessage(&opener);
    pool->sendLayerMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    EXPECT_EQ(log, (std::vector<std::string>{"opener:2", "late:2"}));
}

TEST_F(MessagePoolTest, SendingToEmptyListsReachesNoOneRegisteredLater) {
    StarRecorder& later = star("later");
    // A send keeps nothing for later: with no handlers listed the message is simply gone, and
    // registering afterwards does not replay it.
    MessagePool::getInstance()->sendAllMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    MessagePool::getInstance()->registerLayerMessage(&later);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessagePoolTest, TheTwoBusesNeverReachEachOther) {
    StarRecorder& starGame = star("star");
    PathRecorder& pathGame = path("path");
    MessagePool::getInstance()->registerLayerMessage(&starGame);
    G2MessagePool::getInstance()->registerLayerMessage(&pathGame);
    G2MessagePool::getInstance()->sendAllMessage(G2MessageEvent(G2MSG_CHANCE_USE_UP_CONFIRM));
    MessagePool::getInstance()->sendAllMessage(MessageEvent(MSG_PAUSE_QUIT_GAME));
    // The log follows the order of the sends, not of the registrations. A leak between the buses
    // would add a third entry.
    EXPECT_EQ(log, (std::vector<std::string>{"path:13", "star:1"}));
}

TEST_F(MessagePoolTest, ThePathBusKeepsOrderSingleEntriesAndTheSharedRecordToo) {
    G2MessagePool* pool = G2MessagePool::getInstance();
    PathRecorder& a = path("a");
    PathRecorder& b = path("b");
    PathRecorder& sprite = path("sprite");
    // Only its address is passed on and compared; the value 7 is never read. It has to live until
    // the send returns.
    int payload = 7;
    a.action = [&payload](G2MessageEvent* event) { event->payload = &payload; };
    // Runs after the recorder has logged the type, which is why "b:3" stands before "b saw
    // payload".
    b.action = [&payload, this](G2MessageEvent* event) {
        log.push_back(event->payload == &payload ? "b saw payload" : "b saw none");
    };
    // The sprite walk gets a fresh record, so the pointer stored by "a" must be gone and the
    // payload null again.
    sprite.action = [this](G2MessageEvent* event) {
        log.push_back(event->payload == nullptr ? "sprite saw none" : "sprite saw payload");
    };
    pool->registerLayerMessage(&a);
    pool->registerLayerMessage(&b);
    // The repeated registration is ignored; otherwise "a:3" would appear twice.
    pool->registerLayerMessage(&a);
    pool->registerSpriteMessage(&sprite);
    pool->sendAllMessage(G2MessageEvent(G2MSG_RESULT_NEXT));
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3", "b saw payload", "sprite:3", "sprite saw none"}));
}

}  // namespace
