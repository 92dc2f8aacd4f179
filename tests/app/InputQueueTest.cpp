// The frame layout of scripted input: taps, swipes and single events land in the frames they belong to.
#include <gtest/gtest.h>

#include <sstream>

#include "app/InputQueue.h"

namespace {

using Kind = engine::InputEvent::Kind;

// One line per frame: the events of that frame as "d x,y", "m x,y", "u x,y" or "k code".
std::string framesOf(InputQueue& queue) {
    // Taking frames empties the queue, so one queue can be printed once. The bar is written after
    // each frame even when it held nothing, which makes a gap visible: two frames with an empty
    // one between them read "a ||b |".
    std::ostringstream out;
    while (!queue.empty()) {
        for (const engine::InputEvent& e : queue.takeNextFrame()) {
            const char* letter = e.kind == Kind::TouchDown   ? "d"
                                 : e.kind == Kind::TouchMove ? "m"
                                 : e.kind == Kind::TouchUp   ? "u"
                                                             : "k";
            // A key event has no place on the screen, so its numeric key code is printed instead
            // of a location.
            if (e.kind == Kind::Key)
                out << letter << static_cast<int>(e.key) << " ";
            else
                out << letter << e.location.x << "," << e.location.y << " ";
        }
        out << "|";
    }
    return out.str();
}

TEST(InputQueueTest, FramesOfTapsSwipesAndSingleEvents) {
    struct Case {
        const char* name;
        std::function<int(InputQueue&)> fill;  // returns the frames the input spans, or -1 when not told
        const char* frames;
        int span;
    } cases[] = {
        {"a tap is down, then up in the next frame",
         [](InputQueue& q) {
             q.addTap({10, 20});
             return -1;
         },
         "d10,20 |u10,20 |", -1},
        {"a swipe moves once per frame and lifts a frame later",
         [](InputQueue& q) {
             // The distance is split evenly over the moves: 30,60 in 3 moves gives steps of 10,20.
             // The span counts the down frame and the lift too, 1 + 3 + 1 = 5.
             return q.addSwipe({0, 0}, {30, 60}, 3);
         },
         "d0,0 |m10,20 |m20,40 |m30,60 |u30,60 |", 5},
        {"a swipe of no time still moves once",
         [](InputQueue& q) {
             return q.addSwipe({0, 0}, {8, 0}, 0);
         },
         "d0,0 |m8,0 |u8,0 |", 3},
        {"events added for the same frame keep their order",
         [](InputQueue& q) {
             q.add({Kind::TouchDown, {1, 1}, engine::KeyCode::KEY_NONE});
             q.add({Kind::Key, {}, engine::KeyCode::KEY_BACK});
             q.add({Kind::TouchUp, {1, 1}, engine::KeyCode::KEY_NONE});
             return -1;
         },
         "d1,1 k6 u1,1 |", -1},
        {"a later tap waits behind a swipe's frames",
         [](InputQueue& q) {
             q.addSwipe({0, 0}, {10, 0}, 1);
             // The swipe fills frames 0 to 2 with its down, one move and lift. The key asks for
             // frame 4, so frame 3 stays empty and shows as "||".
             q.add({Kind::Key, {}, engine::KeyCode::KEY_BACKSPACE}, 4);
             return -1;
         },
         "d0,0 |m10,0 |u10,0 ||k7 |", -1},
    };
    for (const Case& c : cases) {
        InputQueue queue;
        EXPECT_EQ(c.fill(queue), c.span) << c.name;
        EXPECT_EQ(framesOf(queue), c.frames) << c.name;
    }
}

TEST(InputQueueTest, AnEmptyQueueGivesEmptyFrames) {
    InputQueue queue;
    EXPECT_TRUE(queue.takeNextFrame().empty());
    // The frame taken above does not count against this offset: 2 means two empty frames from now,
    // then the event, hence 3 frames queued.
    queue.add({Kind::TouchDown, {1, 2}, engine::KeyCode::KEY_NONE}, 2);
    EXPECT_EQ(queue.framesQueued(), 3);
    EXPECT_TRUE(queue.takeNextFrame().empty());
    EXPECT_TRUE(queue.takeNextFrame().empty());
    EXPECT_EQ(queue.takeNextFrame().size(), 1u);
    EXPECT_TRUE(queue.empty());
}

}  // namespace
