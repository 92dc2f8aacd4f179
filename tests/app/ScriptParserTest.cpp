// Script lines: what each command reads, and the one-line errors for lines that do not make sense.
#include <gtest/gtest.h>

#include "app/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

// Each row gives a line and the whole result expected from it, so fields a command does not use
// are checked too. Frames and host numbers land in count, coordinates and seconds in numbers, and
// what follows the number of host, or the path of shot, in text.
TEST(ScriptParserTest, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Kind kind;
        // A swipe has one number more than its shortest line: without a duration the parser adds
        // 0.1 as the fifth, so "swipe 100 400 300 400" gives five numbers, just as the line ending
        // in 0.5 does.
        std::vector<float> numbers;
        // For key this is the key code, whether the line names the key or gives its number: "key
        // up" and "key 28" both end as 28.
        int count;
        std::string text;
    } cases[] = {
        {"wait 0.5", Kind::Wait, {0.5f}, 0, ""},
        {"frames 12", Kind::Frames, {}, 12, ""},
        {"tap 240 400", Kind::Tap, {240, 400}, 0, ""},
        {"down 1.5 2", Kind::Down, {1.5f, 2}, 0, ""},
        {"move 3 4", Kind::Move, {3, 4}, 0, ""},
        {"up 5 6", Kind::Up, {5, 6}, 0, ""},
        {"swipe 100 400 300 400", Kind::Swipe, {100, 400, 300, 400, 0.1f}, 0, ""},
        {"swipe 100 400 300 400 0.5", Kind::Swipe, {100, 400, 300, 400, 0.5f}, 0, ""},
        {"key back", Kind::Key, {}, 6, ""},
        {"key backspace", Kind::Key, {}, 7, ""},
        {"key 28", Kind::Key, {}, 28, ""},
        {"key tab", Kind::Key, {}, 8, ""},
        {"key shift-tab", Kind::Key, {}, 9, ""},
        {"key enter", Kind::Key, {}, 35, ""},
        {"key space", Kind::Key, {}, 59, ""},
        {"key left", Kind::Key, {}, 26, ""},
        {"key right", Kind::Key, {}, 27, ""},
        {"key up", Kind::Key, {}, 28, ""},
        {"key down", Kind::Key, {}, 29, ""},
        {"background", Kind::Background, {}, 0, ""},
        {"foreground", Kind::Foreground, {}, 0, ""},
        {"host 12000 350", Kind::Host, {}, 12000, "350"},
        {"host 10000", Kind::Host, {}, 10000, ""},
        {"host 13000 two words", Kind::Host, {}, 13000, "two words"},
        {"shot out/menu.png", Kind::Shot, {}, 0, "out/menu.png"},
        {"dump", Kind::Dump, {}, 0, ""},
        {"semantics", Kind::Semantics, {}, 0, ""},
        {"quit", Kind::Quit, {}, 0, ""},
        {"", Kind::Empty, {}, 0, ""},
        {"   ", Kind::Empty, {}, 0, ""},
        {"# a comment", Kind::Empty, {}, 0, ""},
        {"dump\r", Kind::Dump, {}, 0, ""},
    };
    for (const Case& c : cases) {
        // A new command for each row keeps numbers or text of an earlier line from passing as the
        // result of this one.
        ScriptCommand command;
        std::string error;
        // A line that fails to parse ends the test here, as its fields would mean nothing; the row
        // checks below only report and go on.
        ASSERT_TRUE(ScriptParser::parse(c.line, command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.numbers, c.numbers) << c.line;
        EXPECT_EQ(command.count, c.count) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

TEST(ScriptParserTest, AnyRunOfBlanksSeparatesWords) {
    // Spaces, tabs, vertical tabs, form feeds and stray line ends all separate words, as few or as many
    // as there are; the line reads as its tidy form does.
    const struct {
        // These are strings and not char pointers because one row holds a zero byte: built with
        // the length 8, it keeps all of "tap 1", the zero, the blank and the 2, where a pointer
        // would end after "tap 1".
        std::string messy;
        std::string tidy;
    } cases[] = {
        {"  tap\t240   400  ", "tap 240 400"},
        {"\tswipe\v100\f400 300\t\t400 0.5\r", "swipe 100 400 300 400 0.5"},
        {"wait\n0.5", "wait 0.5"},
        {" \t # note", "# note"},
        {"\v\f", ""},
        {"frames\t\t7", "frames 7"},
        {"key\fback", "key back"},
        {"store-set\tint  level\t3", "store-set int level 3"},
        {"tap 1\x01 2", "tap 1\x01 2"},
        {std::string("tap 1\0 2", 8), std::string("tap 1\0 2", 8)},
        {"tap 240", "tap 240"},
    };
    for (const auto& c : cases) {
        // Both forms start from equal empty commands, so any difference afterwards comes from
        // parsing.
        ScriptCommand messy, tidy;
        std::string messyError, tidyError;
        const bool messyRead = ScriptParser::parse(c.messy, messy, messyError);
        // The two results need only agree, not succeed: "tap 240" lacks a coordinate and is
        // refused on both sides. After a refusal the fields are still compared, so both forms must
        // leave the same state behind.
        EXPECT_EQ(messyRead, ScriptParser::parse(c.tidy, tidy, tidyError)) << c.tidy;
        EXPECT_EQ(messy.kind, tidy.kind) << c.tidy;
        EXPECT_EQ(messy.numbers, tidy.numbers) << c.tidy;
        EXPECT_EQ(messy.count, tidy.count) << c.tidy;
        EXPECT_EQ(messy.intValue, tidy.intValue) << c.tidy;
        EXPECT_EQ(messy.text, tidy.text) << c.tidy;
        // Only the presence of an error is compared, so its wording may differ between the two
        // forms.
        EXPECT_EQ(messyError.empty(), tidyError.empty()) << c.tidy;
    }
}

// The key goes to text and the rest of the line to value as it was written, while boolValue or
// intValue holds the converted form. So "bool music 0" keeps the value "0" next to a boolValue of
// false, and the string "1,2 3,4" keeps its inner blank.
TEST(ScriptParserTest, StoreSetReadsTypedValues) {
    struct Case {
        const char* line;
        ScriptCommand::StoreType type;
        std::string key;
        std::string value;
        // Rows of another type expect false here and 0 in intValue: a string value such as "1,2
        // 3,4" must not leave a number behind.
        bool boolValue;
        int intValue;
    } cases[] = {
        {"store-set bool can_show_glimmo_game true", ScriptCommand::StoreType::Bool, "can_show_glimmo_game",
         "true", true, 0},
        {"store-set bool music 0", ScriptCommand::StoreType::Bool, "music", "0", false, 0},
        {"store-set int playing_game_index 2", ScriptCommand::StoreType::Int, "playing_game_index", "2",
         false, 2},
        {"store-set int level -3", ScriptCommand::StoreType::Int, "level", "-3", false, -3},
        {"store-set string last_stars 1,2 3,4", ScriptCommand::StoreType::String, "last_stars", "1,2 3,4",
         false, 0},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        ASSERT_TRUE(ScriptParser::parse(c.line, command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.kind, Kind::StoreSet);
        EXPECT_EQ(command.storeType, c.type) << c.line;
        EXPECT_EQ(command.text, c.key) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
        EXPECT_EQ(command.boolValue, c.boolValue) << c.line;
        EXPECT_EQ(command.intValue, c.intValue) << c.line;
    }
}

// Every range a command checks, at its edges on both sides: the last value in and the first one out.
TEST(ScriptParserTest, EveryRangeHoldsAtBothEdges) {
    // Host and store-set take the full range of a 32-bit int, while key takes only its
    // non-negative half. A number one past the range, such as 2147483648, has to be refused and
    // not wrapped to a negative one. The last rows do the same for the word count: tap takes
    // exactly two numbers, swipe four or five.
    struct Case {
        const char* line;
        // Only acceptance is checked here; the stored values are the matter of the tests above.
        bool accepted;
    } cases[] = {
        {"wait 0", true},
        {"wait -0.01", false},
        {"wait 3600", true},
        {"wait 3600.01", false},
        {"swipe 1 2 3 4 0", true},
        {"swipe 1 2 3 4 -0.01", false},
        {"swipe 1 2 3 4 3600", true},
        {"swipe 1 2 3 4 3600.01", false},
        {"frames 0", true},
        {"frames -1", false},
        {"frames 216000", true},
        {"frames 216001", false},
        {"key 0", true},
        {"key -1", false},
        {"key 2147483647", true},
        {"key 2147483648", false},
        {"host -2147483648", true},
        {"host -2147483649", false},
        {"host 2147483647", true},
        {"host 2147483648", false},
        {"store-set int k 2147483647", true},
        {"store-set int k 2147483648", false},
        {"store-set int k -2147483648", true},
        {"store-set int k -2147483649", false},
        {"tap 1 2", true},
        {"tap 1", false},
        {"tap 1 2 3", false},
        {"swipe 1 2 3", false},
        {"swipe 1 2 3 4 5 6", false},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        // The steps of 0.01 are wide enough to survive a float: near 3600 neighbouring floats lie
        // about 0.0002 apart, so 3600.01 does not round down to the limit.
        EXPECT_EQ(ScriptParser::parse(c.line, command, error), c.accepted) << c.line << ": " << error;
    }
}

// Key names must match exactly: "key tab" is read elsewhere, but "key Tab" and "key shift tab" are
// refused. "wait nan" needs its own care in a range check, since NaN compares false with both
// limits and is neither too small nor too large.
TEST(ScriptParserTest, BadLinesGiveOneLineNamingTheCommand) {
    struct Case {
        const char* line;
        const char* named;  // the command the error must name
    } cases[] = {
        {"jump 1 2", "jump"},
        {"wait", "wait"},
        {"wait soon", "wait"},
        {"wait -1", "wait"},
        {"wait 1 2", "wait"},
        {"wait nan", "wait"},
        {"frames -2", "frames"},
        {"frames 1.5", "frames"},
        {"tap 10", "tap"},
        {"tap 10 x", "tap"},
        {"swipe 1 2 3", "swipe"},
        {"swipe 1 2 3 4 5 6", "swipe"},
        {"key", "key"},
        {"key escape", "key"},
        {"key Tab", "key"},
        {"key shift tab", "key"},
        {"host", "host"},
        {"host ok", "host"},
        {"store-set int level", "store-set"},
        {"store-set int level ten", "store-set"},
        {"store-set bool music maybe", "store-set"},
        {"store-set float level 1", "store-set"},
        {"shot", "shot"},
        {"dump now", "dump"},
        {"semantics please", "semantics"},
        {"quit please", "quit"},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(ScriptParser::parse(c.line, command, error)) << c.line;
        // The name may stand anywhere in the message. For an unknown command such as jump this
        // means the word from the line is repeated.
        EXPECT_NE(error.find(c.named), std::string::npos) << c.line << " -> " << error;
        // A line end at the very end fails as well, so whoever prints the message has to add it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.line;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        EXPECT_EQ(error.rfind("error: ", 0), 0u) << error;
    }
}

}  // namespace
