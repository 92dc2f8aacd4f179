// Recorded window sessions: each event lands, on replay, in the frame it happened in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/InputQueue.h"
#include "app/ScriptParser.h"
#include "app/ScriptRecorder.h"

namespace {

using Kind = engine::InputEvent::Kind;

struct Recorded {
    engine::InputEvent event;
    unsigned long frame;
};

// Replays a recorded script the way the runner does and gives the frame each event is delivered in.
std::vector<Recorded> replay(const std::string& path) {
    std::ifstream in(path);
    std::vector<Recorded> out;
    InputQueue queue;
    unsigned long frame = 0;
    auto runFrames = [&](long n) {
        for (long i = 0; i < n; ++i) {
            ++frame;
            for (const auto& e : queue.takeNextFrame()) out.push_back({e, frame});
        }
    };
    for (std::string line; std::getline(in, line);) {
        ScriptCommand c;
        std::string error;
        EXPECT_TRUE(ScriptParser::parse(line, c, error)) << error;
        if (c.kind == ScriptCommand::Kind::Wait) runFrames(std::lround(c.numbers[0] * 60));
        if (c.kind == ScriptCommand::Kind::Down)
            queue.add({Kind::TouchDown, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Move)
            queue.add({Kind::TouchMove, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Up) queue.add({Kind::TouchUp, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Key) {
            queue.add({Kind::Key, {}, static_cast<engine::KeyCode>(c.count)});
        }
    }
    runFrames(1);
    return out;
}

TEST(ScriptRecorderTest, ReplayDeliversEveryEventInItsFrame) {
    char pattern[] = "/tmp/gs-record-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/session.txt";
    const std::vector<Recorded> session = {
        {{Kind::TouchDown, {100.5f, 200}, {}}, 1},
        {{Kind::TouchMove, {110, 210}, {}}, 1},
        {{Kind::TouchMove, {120, 220}, {}}, 2},
        {{Kind::TouchUp, {120, 220}, {}}, 9},
        {{Kind::Key, {}, engine::KeyCode::KEY_BACK}, 250},
        {{Kind::TouchDown, {5, 5}, {}}, 12345},
        {{Kind::TouchUp, {5, 5}, {}}, 12346},
    };
    {
        ScriptRecorder recorder(path);
        ASSERT_TRUE(recorder.isOpen());
        for (const Recorded& r : session) recorder.record(r.event, r.frame);
        recorder.finish(13000);
    }
    const std::vector<Recorded> replayed = replay(path);
    ASSERT_EQ(replayed.size(), session.size());
    for (size_t i = 0; i < session.size(); ++i) {
        EXPECT_EQ(replayed[i].frame, session[i].frame) << "event " << i;
        EXPECT_EQ(replayed[i].event.kind, session[i].event.kind) << "event " << i;
        EXPECT_EQ(replayed[i].event.location, session[i].event.location) << "event " << i;
        EXPECT_EQ(replayed[i].event.key, session[i].event.key) << "event " << i;
    }
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
