// Recorded window sessions: each event lands, on replay, in the frame it happened in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/InputQueue.h"
#include "app/ScriptHeader.h"
#include "app/ScriptParser.h"
#include "app/ScriptRecorder.h"
#include "engine/core/FrameLength.h"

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
        if (c.kind == ScriptCommand::Kind::Wait)
            runFrames(std::lround(c.numbers[0] * engine::kFramesPerSecond));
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

TEST(ScriptRecorderTest, TheHeadCarriesTheOptionsAndTheStoreTheRunStartedFrom) {
    char pattern[] = "/tmp/gs-record-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/session.txt";
    using Value = engine::UserDefault::Value;
    const std::map<std::string, Value> store = {
        {"flag", {Value::Type::BOOL, "true"}},         {"level", {Value::Type::INTEGER, "-12"}},
        {"board", {Value::Type::STRING, " 4;4 2;1 "}}, {"empty", {Value::Type::STRING, ""}},
        {"two_lines", {Value::Type::STRING, "a\nb"}},
    };
    {
        ScriptRecorder recorder(path);
        recorder.start({"--seed", "8812731", "--epoch", "1798041768"}, store);
        recorder.record({Kind::TouchDown, {1, 2}, {}}, 5);
        recorder.finish(9);
        ASSERT_TRUE(recorder.isWriting());
    }
    std::ifstream in(path);
    std::vector<std::string> args;
    std::string first;
    ScriptHeader::read(in, args, first);
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "8812731", "--epoch", "1798041768"}));

    // The stored values come back as store-set commands before the first wait.
    std::map<std::string, ScriptCommand> sets;
    for (std::string line = first; !line.empty() && line.rfind("wait", 0) != 0; std::getline(in, line)) {
        ScriptCommand c;
        std::string error;
        ASSERT_TRUE(ScriptParser::parse(line, c, error)) << error;
        ASSERT_EQ(c.kind, ScriptCommand::Kind::StoreSet) << line;
        sets[c.text] = c;
    }
    ASSERT_EQ(sets.size(), 4u) << "a value with a line break cannot be a script line";
    EXPECT_TRUE(sets["flag"].boolValue);
    EXPECT_EQ(sets["level"].intValue, -12);
    EXPECT_EQ(sets["board"].value, " 4;4 2;1 ");
    EXPECT_EQ(sets["empty"].storeType, ScriptCommand::StoreType::String);
    EXPECT_EQ(sets["empty"].value, "");
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

TEST(ScriptRecorderTest, AFullDiskIsNoticed) {
    ScriptRecorder recorder("/dev/full");
    ASSERT_TRUE(recorder.isOpen());
    recorder.start({"--seed", "1"}, {});
    EXPECT_FALSE(recorder.isWriting());
}

}  // namespace
