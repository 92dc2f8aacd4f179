// Recorded window sessions: each event lands, on replay, in the frame it happened in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "app/CommandLine.h"
#include "app/InputQueue.h"
#include "app/ScriptHeader.h"
#include "app/ScriptParser.h"
#include "app/ScriptRecorder.h"
#include "engine/core/FrameLength.h"

namespace {

using Kind = engine::InputEvent::Kind;

// The same pair serves as input for the recorder and as output of the replay, so the two lists can
// be compared index by index.
struct Recorded {
    engine::InputEvent event;
    unsigned long frame;
};

// Replays a recorded script the way the runner does and gives the frame each event is delivered in.
std::vector<Recorded> replay(const std::string& path) {
    std::ifstream in(path);
    std::vector<Recorded> out;
    // Events wait here until a frame takes them, so an event belongs to the first frame run after
    // its line.
    InputQueue queue;
    unsigned long frame = 0;
    // The frame number goes up before the queue is emptied, so frames count from 1 and an event
    // read before any wait is delivered in frame 1.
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
        // Frames went into the script as seconds in decimal, so the product can fall just beside a
        // whole number. Rounding turns 248.9999 into 249 frames; cutting it off would give 248 and
        // move all later events one frame early.
        if (c.kind == ScriptCommand::Kind::Wait)
            runFrames(std::lround(c.numbers[0] * engine::kFramesPerSecond));
        // Only wait, down, move, up and key have an effect in this loop. Other commands must parse
        // but are passed over, so a frames line would not advance the count.
        if (c.kind == ScriptCommand::Kind::Down)
            queue.add({Kind::TouchDown, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Move)
            queue.add({Kind::TouchMove, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Up) queue.add({Kind::TouchUp, {c.numbers[0], c.numbers[1]}, {}});
        if (c.kind == ScriptCommand::Kind::Key) {
            // The code is carried as a plain number and cast back, so keys without a special name
            // replay too.
            queue.add({Kind::Key, {}, static_cast<engine::KeyCode>(c.count)});
        }
    }
    // Events read after the last wait are still in the queue; without one more frame they would be
    // missing from the result.
    runFrames(1);
    return out;
}

// The session mixes two events in one frame, events in neighbouring frames and a gap of more than
// 12000 frames, where a small error in the written time would show. The recorder's start is not
// called, so the script has no options at its head and replay can parse it from the first line.
TEST(ScriptRecorderTest, ReplayDeliversEveryEventInItsFrame) {
    const std::string dir = testsupport::makeTempDir("gs-record");
    const std::string path = dir + "/session.txt";
    const std::vector<Recorded> session = {
        {{Kind::TouchDown, {100.5f, 200}, {}}, 1},
        {{Kind::TouchMove, {110, 210}, {}}, 1},
        {{Kind::TouchMove, {120, 220}, {}}, 2},
        {{Kind::TouchUp, {120, 220}, {}}, 9},
        {{Kind::Key, {}, engine::KeyCode::KEY_BACK}, 250},
        {{Kind::Key, {}, engine::KeyCode::KEY_BACKSPACE}, 251},
        {{Kind::Key, {}, static_cast<engine::KeyCode>(28)}, 300},
        {{Kind::TouchDown, {5, 5}, {}}, 12345},
        {{Kind::TouchUp, {5, 5}, {}}, 12346},
    };
    {
        // The inner block ends the recorder's life before the file is opened for reading.
        ScriptRecorder recorder(path);
        ASSERT_TRUE(recorder.isOpen());
        for (const Recorded& r : session) recorder.record(r.event, r.frame);
        // The session ends at frame 13000, well after the last event in 12346, so closing it must
        // not add or move an event.
        recorder.finish(13000);
    }
    const std::vector<Recorded> replayed = replay(path);
    // The loop indexes both lists by the session's size, so a shorter replay has to stop the test
    // here.
    ASSERT_EQ(replayed.size(), session.size());
    for (size_t i = 0; i < session.size(); ++i) {
        EXPECT_EQ(replayed[i].frame, session[i].frame) << "event " << i;
        EXPECT_EQ(replayed[i].event.kind, session[i].event.kind) << "event " << i;
        EXPECT_EQ(replayed[i].event.location, session[i].event.location) << "event " << i;
        EXPECT_EQ(replayed[i].event.key, session[i].event.key) << "event " << i;
    }
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

TEST(ScriptRecorderTest, TheHeadCarriesTheOptionsAndTheStoreTheRunStartedFrom) {
    const std::string dir = testsupport::makeTempDir("gs-record");
    const std::string path = dir + "/session.txt";
    using Value = engine::UserDefault::Value;
    // Values are stored as a type and a text, so even the integer is written as "-12". Besides one
    // of each type, the map has the awkward strings: blanks at both ends, nothing at all, and a
    // line break.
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
    // The read also takes the first line after the options from the stream and hands it back in
    // first. The loop below has to begin with that line, as starting with getline would lose the
    // first store-set.
    ScriptHeader::read(in, args, first);
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "8812731", "--epoch", "1798041768"}));

    // The stored values come back as store-set commands before the first wait.
    std::map<std::string, ScriptCommand> sets;
    // The touch comes in frame 5, so a wait has to precede it and marks the end of the stored
    // values.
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
    // The outer blanks belong to the value. Skipping a run of blanks after the key, as between
    // other words, would give "4;4 2;1 " instead.
    EXPECT_EQ(sets["board"].value, " 4;4 2;1 ");
    // A string with no text after the key is a valid empty value, whereas an int without one is an
    // error.
    EXPECT_EQ(sets["empty"].storeType, ScriptCommand::StoreType::String);
    EXPECT_EQ(sets["empty"].value, "");
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

// The store-set lines a recorded script starts with, read back as the replay reads them: key to command.
std::map<std::string, ScriptCommand> storeSetsOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> args;
    std::string line;
    ScriptHeader::read(in, args, line);
    std::map<std::string, ScriptCommand> sets;
    // The line already in hand is parsed even if the stream has ended. Clearing it before each
    // read matters because getline leaves the string alone when the stream is already at its end:
    // a last line without a line break would otherwise be parsed twice.
    for (; in || !line.empty(); line.clear(), std::getline(in, line)) {
        ScriptCommand c;
        std::string error;
        EXPECT_TRUE(ScriptParser::parse(line, c, error))
            << "the replay cannot read '" << line << "': " << error;
        if (c.kind == ScriptCommand::Kind::StoreSet) sets[c.text] = c;
        if (!in) break;
    }
    return sets;
}

// Every stored value goes through the recorder and back to the same key, type and text, or is left out
// with a line that names it: never replayed as something else. Each control character, in a key and in
// a value at its start, middle and end, and values their type cannot replay.
TEST(ScriptRecorderTest, EveryStoredValueComesBackAsItWasOrIsSaidToBeLeftOut) {
    using Value = engine::UserDefault::Value;
    // Whether the value comes back exactly, or is left out with a notice.
    enum Outcome { Exact, LeftOut };
    struct Case {
        // Shown with any failure through the trace below, since keys and values with control
        // characters would be unreadable there.
        std::string name;
        std::string key;
        Value value;
        Outcome outcome;
    };
    // A replayed key is one word: it ends at the characters that split words. A value is the rest of
    // its line: only a line break ends it early. Every other character comes back as it was.
    const std::string splitsWords = "\t\n\v\f\r", endsLines = "\n\r";
    // The search is by character, so the zero byte is handled like any other: it is in neither set
    // and is expected back exactly.
    auto within = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
    std::vector<Case> cases;
    // Codes 0 to 31 and 127 make 33 characters, and each is tried in six places, which gives 198
    // cases.
    std::vector<char> controls;
    for (int c = 0; c < 32; ++c) controls.push_back(static_cast<char>(c));
    controls.push_back('\x7f');
    for (char c : controls) {
        // Built from a count and a character, so the zero byte gives a string of length one and
        // not an empty one.
        const std::string one(1, c), code = std::to_string(static_cast<int>(static_cast<unsigned char>(c)));
        // The two outcomes can differ for one character: a tab (9) is kept in a value but splits a
        // key, while a line feed (10) rules out both.
        const Outcome inValue = within(endsLines, c) ? LeftOut : Exact;
        const Outcome inKey = within(splitsWords, c) ? LeftOut : Exact;
        cases.push_back(
            {"character " + code + " first in a value", "k", {Value::Type::STRING, one + "ab"}, inValue});
        cases.push_back(
            {"character " + code + " inside a value", "k", {Value::Type::STRING, "a" + one + "b"}, inValue});
        cases.push_back(
            {"character " + code + " last in a value", "k", {Value::Type::STRING, "ab" + one}, inValue});
        cases.push_back(
            {"character " + code + " alone as a value", "k", {Value::Type::STRING, one}, inValue});
        cases.push_back(
            {"character " + code + " inside a key", "a" + one + "b", {Value::Type::STRING, "v"}, inKey});
        cases.push_back(
            {"character " + code + " first in a key", one + "k", {Value::Type::STRING, "v"}, inKey});
    }
    // Here the outcome hangs on blanks, emptiness or the type. A key has to be one non-empty word,
    // and an integer or bool has to convert back to the same text. "#k" is fine as a key because
    // the line itself begins with store-set, not with the comment sign.
    const std::vector<Case> others = {
        {"a space inside a key", "a b", {Value::Type::STRING, "v"}, LeftOut},
        {"a space and a delete inside a key", "a\x7f b", {Value::Type::STRING, "v"}, LeftOut},
        {"a space and a bell inside a key", "a\a b", {Value::Type::STRING, "v"}, LeftOut},
        {"an empty key", "", {Value::Type::STRING, "v"}, LeftOut},
        {"spaces only as a value", "k", {Value::Type::STRING, "   "}, Exact},
        {"a value that starts with spaces", "k", {Value::Type::STRING, "  x"}, Exact},
        {"a value that starts with two spaces and ends with a tab",
         "k",
         {Value::Type::STRING, "  x\t"},
         Exact},
        {"a value with a tab and a delete", "k", {Value::Type::STRING, "a\tb\x7f"}, Exact},
        {"an empty string", "k", {Value::Type::STRING, ""}, Exact},
        {"a string that reads as a number", "k", {Value::Type::STRING, "12"}, Exact},
        {"an integer that is no number", "k", {Value::Type::INTEGER, "12abc"}, LeftOut},
        {"an integer beyond int", "k", {Value::Type::INTEGER, "2147483648"}, LeftOut},
        {"the smallest int", "k", {Value::Type::INTEGER, "-2147483648"}, Exact},
        {"the largest int", "k", {Value::Type::INTEGER, "2147483647"}, Exact},
        {"an empty integer", "k", {Value::Type::INTEGER, ""}, LeftOut},
        {"a bool that is neither", "k", {Value::Type::BOOL, "yes"}, LeftOut},
        {"an empty bool", "k", {Value::Type::BOOL, ""}, LeftOut},
        {"a true bool", "k", {Value::Type::BOOL, "true"}, Exact},
        {"a false bool", "k", {Value::Type::BOOL, "false"}, Exact},
        {"a key that looks like a comment", "#k", {Value::Type::STRING, "v"}, Exact},
        {"a key that looks like a command", "dump", {Value::Type::STRING, "v"}, Exact},
    };
    cases.insert(cases.end(), others.begin(), others.end());

    const std::string dir = testsupport::makeTempDir("gs-record");
    const std::string path = dir + "/session.txt";
    // All cases write to the same path, so the size checks below also rely on the recorder
    // starting the file over: a "dump" key left from an earlier round would be counted again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to end before the next round, as GoogleTest allows only one on stderr at
        // a time. That is why the text is fetched right after the recorder is gone and before any
        // check can leave the round.
        testing::internal::CaptureStderr();
        {
            ScriptRecorder recorder(path);
            // A second, ordinary value goes with each case. It has to come back as 5 whatever
            // happens to the tested one, and it fixes the expected sizes: one when the value is
            // left out, two when it is kept.
            recorder.start({"--seed", "1"}, {{c.key, c.value}, {"after", {Value::Type::INTEGER, "5"}}});
            recorder.finish(1);
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::map<std::string, ScriptCommand> sets = storeSetsOf(path);
        // Stops the test before the lookup below, which throws for a missing key.
        ASSERT_EQ(sets.count("after"), 1u) << "a value after it was lost";
        EXPECT_EQ(sets.at("after").intValue, 5);
        if (c.outcome == LeftOut) {
            EXPECT_EQ(sets.size(), 1u) << "a value that cannot be replayed as it was is written all the same";
            // Exactly one line break means exactly one notice. It is expected as the last
            // character, so the scan for control characters stops one short of the end; the line
            // break is 0x0a and would be counted itself.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "left out without a word";
            EXPECT_NE(errors.find("cannot be written to a script"), std::string::npos) << errors;
            // The notice names the key in plain characters: one line, no control character in it.
            EXPECT_EQ(
                std::count_if(errors.begin(), errors.end() - 1,
                              [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                0)
                << errors;
            continue;
        }
        EXPECT_EQ(sets.size(), 2u) << "one stored value came back as two";
        EXPECT_EQ(sets.count(c.key), 1u) << "the key came back as another";
        // The check above only reports, so this skips the lookup that would throw.
        if (sets.count(c.key) == 0) continue;
        const ScriptCommand& back = sets.at(c.key);
        const auto type = c.value.type == Value::Type::BOOL      ? ScriptCommand::StoreType::Bool
                          : c.value.type == Value::Type::INTEGER ? ScriptCommand::StoreType::Int
                                                                 : ScriptCommand::StoreType::String;
        EXPECT_EQ(back.storeType, type);
        // Numbers and bools are rebuilt from their converted fields, not from the raw text, so the
        // check covers what the parser made of them: "-2147483648" has to pass through an int and
        // come out as the same digits. A string is compared as it was read.
        const std::string replayed = type == ScriptCommand::StoreType::String ? back.value
                                     : type == ScriptCommand::StoreType::Int  ? std::to_string(back.intValue)
                                     : back.boolValue                         ? "true"
                                                                              : "false";
        EXPECT_EQ(replayed, c.value.text);
        // A value that is kept must not cause a notice either.
        EXPECT_EQ(errors, "");
    }
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

// On Linux /dev/full can be opened, but writing to it fails as on a full disk, hence open and yet
// not writing. The few bytes of the head would fit in a stream buffer, where the failure stays
// hidden, so start must have pushed them out before isWriting can tell.
TEST(ScriptRecorderTest, AFullDiskIsNoticed) {
    ScriptRecorder recorder("/dev/full");
    ASSERT_TRUE(recorder.isOpen());
    recorder.start({"--seed", "1"}, {});
    EXPECT_FALSE(recorder.isWriting());
}

}  // namespace
