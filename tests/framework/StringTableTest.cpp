// Texts by key: the shipped tables hold every key the getters ask for, a missing key or a missing or
// malformed file gives empty texts, and a table is read once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"
#include "engine/files/FileUtils.h"
#include "framework/G2ShowChineseUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/StringTable.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, listed in the search paths ahead of the source tree's
// assets. A table written by a test and the shipped tables can therefore both be opened by
// relative name.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("gs-strings");
        engine::FileUtils::getInstance()->setSearchPaths({dir, std::string(GS_SOURCE_DIR) + "/assets"});
    }
    void TearDown() override { fs::remove_all(dir); }
    // The name is relative to the test's folder and may contain subfolders: "t/table.xml" first
    // creates "t", because an output stream does not create directories.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(dir) / fs::path(name).parent_path());
        // The stream is a temporary, so it is flushed and closed when this statement ends and the
        // file is complete before a table reads it.
        std::ofstream(fs::path(dir) / name) << text;
    }
    std::string dir;
};

// Two entries, one with an empty text, so that an empty value can be told from an absent key by
// the entry count.
const char* const kPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
    "<key>greeting</key><string>hello</string>\n<key>empty</key><string></string>\n</dict></plist>\n";

TEST_F(StringTableTest, LooksUpKeysAndGivesEmptyForOthers) {
    write("t/table.xml", kPlist);
    StringTable table("t/table.xml");
    EXPECT_EQ(table.lookup("greeting"), "hello");
    EXPECT_EQ(table.lookup("missing"), "");
    // Both "greeting" and "empty" count, and the failed lookup of "missing" has added no third
    // entry.
    EXPECT_EQ(table.entries().size(), 2u);
}

TEST_F(StringTableTest, IsReadOnceAndKept) {
    write("t/table.xml", kPlist);
    StringTable table("t/table.xml");
    // This lookup has to come before the removal; the one after it can then only be answered from
    // what the table kept in memory.
    EXPECT_EQ(table.lookup("greeting"), "hello");
    fs::remove(fs::path(dir) / "t/table.xml");
    EXPECT_EQ(table.lookup("greeting"), "hello");
}

TEST_F(StringTableTest, MissingOrMalformedFilesGiveEmptyTexts) {
    // The text breaks off inside the value, so a reader that kept partial results would return
    // "hel" instead of nothing.
    write("t/broken.xml", "<plist><dict><key>greeting</key><string>hel");
    // The explicit length is needed because the data starts with a zero byte; without it the
    // string would end there and the file would be empty.
    write("t/binary.xml", std::string("\0\x01\xff\xfe", 4));
    // "t/none.xml" is never written, which makes it the missing-file case.
    for (const char* file : {"t/none.xml", "t/broken.xml", "t/binary.xml"}) {
        StringTable table(file);
        EXPECT_EQ(table.lookup("greeting"), "") << file;
        EXPECT_TRUE(table.entries().empty()) << file;
    }
}

TEST_F(StringTableTest, TheShippedTablesHoldEveryKeyTheGettersUse) {
    ShowChineseUtil* star = ShowChineseUtil::getInstance();
    G2ShowChineseUtil* path = G2ShowChineseUtil::getInstance();
    // Pairs a key with the getter expected to read it, so a getter that reads a different key
    // shows up as a mismatch.
    struct Getter {
        const char* key;
        std::function<std::string()> get;
    };
    const Getter getters[] = {
        {"level_index_title", [star] { return star->getLevelIndexTitle(); }},
        {"max_score_title", [star] { return star->getMaxScoreTitle(); }},
        {"level_target_title", [star] { return star->getTargetTitle(); }},
        {"pop_eliminate_title", [star] { return star->getPopEliminateTitle(); }},
        {"game_over_title", [star] { return star->getGameOverTitle(); }},
        {"level_introduce_title", [star] { return star->getLevelIntroduceTitle(); }},
        {"target_introduce_title", [star] { return star->getTargetIntroduceTitle(); }},
        {"game_over_bounds_title", [star] { return star->getGameOverBoundsTitle(); }},
        {"game_over_remain_star_counts_title", [star] { return star->getGameOverRemainStarCountsTitle(); }},
        {"game_to_2048_tip_title", [star] { return star->getGameTo2048TipTitle(); }},
        {"g3_score_title", [star] { return star->getG3ScoreTitle(); }},
        {"g3_max_score_title", [star] { return star->getG3MaxScoreTitle(); }},
        {"g3_tip_title", [star] { return star->getG3TipTitle(); }},
        {"g3_new_game_title", [star] { return star->getG3NewGameTitle(); }},
        {"g3_game_over_title", [star] { return star->getG3GameOverTitle(); }},
        {"g3_quit_game_title", [star] { return star->getG3QuitGameTitle(); }},
    };
    const engine::ValueMap starTable = star->getDictionary();
    for (const Getter& g : getters) {
        // Stops the test on an absent key, before at() below would throw.
        ASSERT_EQ(starTable.count(g.key), 1u) << g.key;
        EXPECT_EQ(g.get(), starTable.at(g.key)) << g.key;
        // Equality alone would also pass if the shipped text were empty.
        EXPECT_FALSE(g.get().empty()) << g.key;
    }
    // "level_target_title" is in both lists, and each getter is checked against its own utility's
    // dictionary.
    const Getter pathGetters[] = {
        {"level_target_title", [path] { return path->getTargetTitle(); }},
        {"level_step_title", [path] { return path->getStepTitle(); }},
        {"game_target_tip_text", [path] { return path->getTargetTipTitle(); }},
        {"game_step_tip_text", [path] { return path->getStepTipTitle(); }},
    };
    const engine::ValueMap pathTable = path->getDictionary();
    for (const Getter& g : pathGetters) {
        ASSERT_EQ(pathTable.count(g.key), 1u) << g.key;
        EXPECT_EQ(g.get(), pathTable.at(g.key)) << g.key;
        EXPECT_FALSE(g.get().empty()) << g.key;
    }
    EXPECT_EQ(star->getStringForKey("no_such_key"), "");
    EXPECT_EQ(path->getStringForKey("no_such_key"), "");
}

}  // namespace
