// Checks the two string tables in both languages: every key the screens read, in order, with the printf
// formats the code fills, and only characters the games' font can draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>

#include "AssetCatalogue.h"
#include "FileBytes.h"
#include "engine/files/FileUtils.h"

namespace {

using assets_test::assetsRoot;
using assets_test::englishRoot;

struct Key {
    const char* name;
    int intArguments;  // how many "%d" the code fills in
};

// The star game's table (star game, shell, 2048), in the order the screens' getters list them.
const Key kStarKeys[] = {
    {"level_index_title", 0},      {"max_score_title", 0},        {"level_target_title", 0},
    {"pop_eliminate_title", 2},    {"game_over_title", 0},        {"level_introduce_title", 1},
    {"target_introduce_title", 1}, {"game_over_bounds_title", 1}, {"game_over_remain_star_counts_title", 1},
    {"game_to_2048_tip_title", 0}, {"g3_score_title", 0},         {"g3_max_score_title", 0},
    {"g3_tip_title", 0},           {"g3_new_game_title", 0},      {"g3_game_over_title", 0},
    {"g3_quit_game_title", 0},
};

// The number-path game's table.
const Key kGame2Keys[] = {
    {"level_target_title", 0},
    {"level_step_title", 0},
    {"game_target_tip_text", 1},
    {"game_step_tip_text", 1},
};

struct Table {
    const char* label;
    std::string file;  // full path
    const Key* keys;
    size_t keyCount;
};

std::vector<Table> allTables() {
    std::vector<Table> tables;
    for (const auto& root : {assetsRoot(), englishRoot()}) {
        const char* language = root == assetsRoot() ? "Chinese" : "English";
        tables.push_back(
            {language, root + "/glimmo/chinese/chinesestring.xml", kStarKeys, std::size(kStarKeys)});
        tables.push_back(
            {language, root + "/game2/chinese/chinesestring.xml", kGame2Keys, std::size(kGame2Keys)});
    }
    return tables;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

TEST(StringTables, HoldEveryKeyWithItsFormat) {
    for (const auto& table : allTables()) {
        const engine::ValueMap values = engine::FileUtils::parsePropertyList(readBytes(table.file));
        ASSERT_FALSE(values.empty()) << table.file << " does not parse";
        for (size_t i = 0; i < table.keyCount; ++i) {
            const Key& key = table.keys[i];
            const auto it = values.find(key.name);
            ASSERT_NE(it, values.end()) << table.label << " " << table.file << " lacks " << key.name;
            const std::string& text = it->second;
            EXPECT_FALSE(text.empty()) << table.label << " " << key.name;
            EXPECT_EQ(count(text, "%d"), key.intArguments) << table.label << " " << key.name << ": " << text;
            EXPECT_EQ(count(text, "%"), key.intArguments)
                << table.label << " " << key.name << " has a % that is not a %d: " << text;
        }
        EXPECT_EQ(values.size(), table.keyCount) << table.file << " holds keys no screen reads";
    }
}

// The keys stand in the order the screens' getters list them, so the tables read like the code.
TEST(StringTables, ListTheKeysInTheGettersOrder) {
    const std::regex keyElement("<key>([^<]*)</key>");
    for (const auto& table : allTables()) {
        const std::string xml = readBytes(table.file);
        std::vector<std::string> found;
        for (std::sregex_iterator it(xml.begin(), xml.end(), keyElement), end; it != end; ++it) {
            found.push_back((*it)[1]);
        }
        std::vector<std::string> expected;
        for (size_t i = 0; i < table.keyCount; ++i) {
            expected.push_back(table.keys[i].name);
        }
        EXPECT_EQ(found, expected) << table.file;
    }
}

// Filled in the way the screens fill them, the formats give the numbers in the right places.
TEST(StringTables, FormatsTakeTheNumbersInOrder) {
    struct Case {
        const char* table;
        const char* key;
        int first;
        int second;
        const char* expectFirst;
        const char* expectSecond;
    } cases[] = {
        {"glimmo/chinese/chinesestring.xml", "pop_eliminate_title", 7, 245, "7", "245"},
        {"glimmo/chinese/chinesestring.xml", "level_introduce_title", 12, 0, "12", nullptr},
        {"glimmo/chinese/chinesestring.xml", "target_introduce_title", 5500, 0, "5500", nullptr},
        {"glimmo/chinese/chinesestring.xml", "game_over_bounds_title", 1980, 0, "1980", nullptr},
        {"glimmo/chinese/chinesestring.xml", "game_over_remain_star_counts_title", 3, 0, "3", nullptr},
        {"game2/chinese/chinesestring.xml", "game_target_tip_text", 2048, 0, "2048", nullptr},
        {"game2/chinese/chinesestring.xml", "game_step_tip_text", 40, 0, "40", nullptr},
    };
    for (const auto& root : {assetsRoot(), englishRoot()}) {
        for (const auto& c : cases) {
            const auto values = engine::FileUtils::parsePropertyList(readBytes(root + "/" + c.table));
            const auto it = values.find(c.key);
            ASSERT_NE(it, values.end()) << root << " " << c.key;
            char out[256];
            std::snprintf(out, sizeof out, it->second.c_str(), c.first, c.second);
            const std::string text = out;
            const size_t at = text.find(c.expectFirst);
            ASSERT_NE(at, std::string::npos) << c.key << ": " << text;
            if (c.expectSecond != nullptr) {
                EXPECT_NE(text.find(c.expectSecond, at + std::strlen(c.expectFirst)), std::string::npos)
                    << c.key << " must show n before its points: " << text;
            }
        }
    }
}

// The labels draw these texts with minijz.ttf: it must have a glyph for every character, digits included.
TEST(StringTables, EveryCharacterIsInTheLabelFont) {
    const std::string font = assetsRoot() + "/fonts/minijz.ttf";
    for (const auto& table : allTables()) {
        for (const auto& [key, text] : engine::FileUtils::parsePropertyList(readBytes(table.file))) {
            std::string missing;
            EXPECT_TRUE(assets_test::fontCovers(font, text + "0123456789", &missing))
                << table.label << " " << key << " needs " << missing;
        }
    }
}

// The spoken names (what a screen reader says for pictures, cells and changes) of each game: the same keys
// in both languages, none empty, the same numbers to fill in each, and every key that names a picture names
// one the game has.
TEST(StringTables, SpokenTablesMatchInBothLanguages) {
    for (const char* table : {"glimmo/chinese/spokenstring.xml", "game2/chinese/spokenstring.xml",
                              "game3/chinese/spokenstring.xml"}) {
        const engine::ValueMap chinese =
            engine::FileUtils::parsePropertyList(readBytes(assetsRoot() + "/" + table));
        const engine::ValueMap english =
            engine::FileUtils::parsePropertyList(readBytes(englishRoot() + "/" + table));
        ASSERT_FALSE(chinese.empty()) << table << " does not parse";
        ASSERT_EQ(chinese.size(), english.size()) << table;
        for (const auto& [key, text] : chinese) {
            const auto other = english.find(key);
            ASSERT_NE(other, english.end()) << table << ": English lacks " << key;
            EXPECT_FALSE(text.empty()) << table << " " << key;
            EXPECT_FALSE(other->second.empty()) << table << " English " << key;
            EXPECT_EQ(count(text, "%d"), count(other->second, "%d")) << table << " " << key;
            EXPECT_EQ(count(text, "%"), count(text, "%d")) << table << " " << key << ": " << text;
            EXPECT_EQ(count(other->second, "%"), count(other->second, "%d")) << table << " " << key;
            if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) {
                EXPECT_FALSE(readBytes(assetsRoot() + "/" + key).empty())
                    << table << " names no picture " << key;
            }
        }
    }
}

// The English set is found first when its root leads the search path; without it the Chinese text shows.
TEST(StringTables, EnglishRootOverridesTheChineseTable) {
    auto* files = engine::FileUtils::getInstance();
    const auto previous = files->getSearchPaths();
    files->setSearchPaths({englishRoot(), assetsRoot()});
    const auto english = files->getValueMapFromFile("glimmo/chinese/chinesestring.xml");
    files->setSearchPaths({assetsRoot()});
    const auto chinese = files->getValueMapFromFile("glimmo/chinese/chinesestring.xml");
    files->setSearchPaths(previous);
    ASSERT_EQ(english.count("game_over_title"), 1u);
    ASSERT_EQ(chinese.count("game_over_title"), 1u);
    EXPECT_NE(english.at("game_over_title"), chinese.at("game_over_title"));
    EXPECT_EQ(english.at("game_over_title")
                  .find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz !"),
              std::string::npos);
}

}  // namespace
