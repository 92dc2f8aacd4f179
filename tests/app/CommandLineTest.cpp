// Option parsing: every option read into its field, and one clear reason for each bad command line.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Exercises CommandLine through its parsing calls: parse fills a fresh options object and returns
// whether the arguments were accepted, with a reason in error when they were not. The tests move
// from given values and defaults through refusals and range edges to the round trip, where the
// output of recordedArgs goes into parseRecorded. Refusals and edges sit in tables, so a new case
// there needs only a new row.
TEST(CommandLineTest, ReadsEveryOption) {
    CommandLine o;
    std::string error;
    // Asserted rather than expected, because the field checks below mean nothing after a refused
    // parse.
    ASSERT_TRUE(
        CommandLine::parse({"--headless", "--size",  "720x1280",   "--zoom",        "0.5",    "--seed",
                            "42",         "--epoch", "1750000000", "--data-dir",    "/tmp/d", "--assets",
                            "/tmp/a",     "--lang",  "en",         "--script",      "s.txt",  "--record",
                            "r.txt",      "--host",  "silent",     "--host-points", "350",    "--report-sets",
                            "3"},
                           o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_FLOAT_EQ(o.zoom, 0.5f);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.epochSeconds, 1750000000);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.lang, "en");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.recordFile, "r.txt");
    EXPECT_EQ(o.host, CommandLine::HostMode::Silent);
    // A separate flag is needed because negative and zero points are valid values too, so no
    // number could stand for "not given".
    EXPECT_TRUE(o.hostPointsGiven);
    EXPECT_EQ(o.hostPoints, 350);
    EXPECT_EQ(o.reportSetsFd, 3);
}

TEST(CommandLineTest, NothingGivenMeansAWindowOfTheDesignSize) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 800);
    EXPECT_EQ(o.host, CommandLine::HostMode::Unlocked);
    EXPECT_FALSE(o.hostPointsGiven);
    // The default is a value the option itself refuses, so it cannot be confused with a descriptor
    // that was given.
    EXPECT_EQ(o.reportSetsFd, -1);
}

// Only a fragment of each reason is checked, so the wording may change as long as it still names
// the culprit. The row for 9000000000001 is stricter and pins the whole phrase, with the value and
// the option.
TEST(CommandLineTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reasonMentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--size"}, "needs a value"},
        {{"--size", "480"}, "--size"},
        {{"--size", "0x800"}, "--size"},
        {{"--size", "480x-1"}, "--size"},
        {{"--zoom", "0"}, "--zoom"},
        {{"--zoom", "big"}, "--zoom"},
        {{"--seed", "-1"}, "--seed"},
        {{"--epoch", "yesterday"}, "--epoch"},
        {{"--epoch", "9000000000001"}, "bad value '9000000000001' for option '--epoch'"},
        {{"--epoch", "9300000000000"}, "--epoch"},
        {{"--epoch", "99999999999999999999"}, "--epoch"},
        {{"--lang", "fr"}, "--lang"},
        {{"--host", "maybe"}, "--host"},
        {{"--host-points", "lots"}, "--host-points"},
        {{"--report-sets", "-2"}, "--report-sets"},
        {{"--headless", "extra"}, "extra"},
        {{"--help", "me"}, "me"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that nothing left by one case can make the next one pass.
        CommandLine o;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
    }
}

// Every range an option checks, at its edges on both sides: the last value in and the first one out.
TEST(CommandLineTest, EveryRangeHoldsAtBothEdges) {
    // Several edges are those of the integer types: 2147483647 and -2147483648 bound a 32-bit int,
    // and 9223372036854775807 is the largest signed 64-bit value. One step further must be
    // refused, not wrapped or clamped. The others are limits of the options themselves, such as 1
    // to 16384 for each side of the size.
    struct Case {
        const char* option;
        const char* value;
        bool accepted;
    } cases[] = {
        {"--size", "1x800", true},
        {"--size", "0x800", false},
        {"--size", "16384x800", true},
        {"--size", "16385x800", false},
        {"--size", "480x1", true},
        {"--size", "480x0", false},
        {"--size", "480x16384", true},
        {"--size", "480x16385", false},
        {"--zoom", "16", true},
        {"--zoom", "16.01", false},
        {"--zoom", "0.01", true},
        {"--zoom", "0", false},
        {"--zoom", "-0.5", false},
        {"--seed", "0", true},
        {"--seed", "-1", false},
        {"--seed", "9223372036854775807", true},
        {"--seed", "9223372036854775808", false},
        {"--epoch", "0", true},
        {"--epoch", "-1", false},
        {"--epoch", "9000000000000", true},
        {"--epoch", "9000000000001", false},
        {"--host-points", "2147483647", true},
        {"--host-points", "2147483648", false},
        {"--host-points", "-2147483648", true},
        {"--host-points", "-2147483649", false},
        {"--report-sets", "0", true},
        {"--report-sets", "-1", false},
        {"--report-sets", "2147483647", true},
        {"--report-sets", "2147483648", false},
    };
    for (const Case& c : cases) {
        CommandLine o;
        std::string error;
        // Comparing with the flag covers both directions in one line; the message names the option
        // and value, since all rows fail at this same place.
        EXPECT_EQ(CommandLine::parse({c.option, c.value}, o, error), c.accepted)
            << c.option << " " << c.value << ": " << error;
    }
}

TEST(CommandLineTest, FlagsAndTheOptionsNamedAreKnown) {
    CommandLine o;
    std::string error;
    // The two flags take no value, so the option after each must still be read as an option and
    // not swallowed.
    ASSERT_TRUE(CommandLine::parse({"--help", "--exit-at-end", "--seed", "5"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.exitAtEnd);
    // isGiven reports what was named on the command line, not what has a value: the epoch has a
    // default here and still counts as not given.
    EXPECT_TRUE(o.isGiven("--seed"));
    EXPECT_FALSE(o.isGiven("--epoch")) << "the default epoch was not named";
    EXPECT_FALSE(o.headless);
}

// The values differ from the defaults where the replay is expected to keep them, so a lost option
// shows: without its size, the replay would come back as 480 by 800 instead of 720 by 1280.
TEST(CommandLineTest, TheRecordedOptionsReadBackToTheSameRun) {
    CommandLine recorded;
    std::string error;
    ASSERT_TRUE(CommandLine::parse(
        {"--size", "720x1280", "--seed", "8812731", "--epoch", "1798041768", "--lang", "en", "--host",
         "silent", "--host-points", "-3", "--data-dir", "/tmp/d", "--record", "r.txt", "--zoom", "0.5"},
        recorded, error))
        << error;
    CommandLine replay;
    ASSERT_TRUE(CommandLine::parseRecorded(recorded.recordedArgs(), replay, error)) << error;
    EXPECT_EQ(replay.width, 720);
    EXPECT_EQ(replay.height, 1280);
    EXPECT_EQ(replay.seed, 8812731u);
    EXPECT_EQ(replay.epochSeconds, 1798041768);
    EXPECT_EQ(replay.lang, "en");
    EXPECT_EQ(replay.host, CommandLine::HostMode::Silent);
    EXPECT_TRUE(replay.hostPointsGiven);
    // The value starts with a dash like an option does, and must survive both parses as a number.
    EXPECT_EQ(replay.hostPoints, -3);
    // Where the store lives and what the run writes are the replay's own business.
    EXPECT_TRUE(replay.dataDir.empty());
    EXPECT_TRUE(replay.recordFile.empty());
    // The recorded run had 0.5, so 1 here shows that the zoom was not carried over.
    EXPECT_FLOAT_EQ(replay.zoom, 1.0f);
}

// parseRecorded takes fewer options than parse: ReadsEveryOption passes these same options to
// parse, which accepts them.
TEST(CommandLineTest, AScriptCannotNameFilesFoldersOrFlags) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--data-dir", "/tmp"},
             {"--assets", "/tmp"},
             {"--record", "/tmp/r.txt"},
             {"--script", "s.txt"},
             {"--report-sets", "1"},
             {"--seed", "1", "--headless"},
         }) {
        CommandLine o;
        std::string error;
        EXPECT_FALSE(CommandLine::parseRecorded(args, o, error)) << args.back();
        // The last row starts with the allowed --seed, so its culprit is the final argument, while
        // in the other rows it is the first. That row also shows that a good option in front does
        // not let a refused one through.
        EXPECT_NE(error.find(args.back() == "--headless" ? "--headless" : args[0]), std::string::npos)
            << error;
    }
}

}  // namespace
