// Walks every screen and overlay headless, in both languages, with the scripts the contact sheet uses, and
// checks what a player would see: no picture of size 0, and every text taken from a string table shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "AssetCatalogue.h"
#include "FileBytes.h"
#include "Scenario.h"
#include "engine/files/FileUtils.h"

namespace {

using scenario::json;

// Runs a table of scripts through the program, each once per language, and inspects the scene tree
// dumped at the end. screens() says what each script must lead to, allWalks() pairs each entry
// with both languages, and the parameterised test runs one pair at a time. The expected wording is
// read from the string table files at run time, so rewording a text needs no change here as long
// as the screen shows the new text. textOf() fetches that wording and patternOf() turns it into a
// regex, because the numbers on screen depend on the game's state.
constexpr const char* kStarTable = "glimmo/chinese/chinesestring.xml";
constexpr const char* kGame2Table = "game2/chinese/chinesestring.xml";

// The table is part of the identity: "level_target_title" is used from both the star table and the
// game-2 table, so the key alone would be ambiguous. The path is relative to a language root.
struct ShownText {
    const char* table;
    const char* key;
};

// Either list may be empty, which skips that check; the layer class and the sizes of the pictures
// in the scene are still tested.
struct Screen {
    const char* script;                 // in tools/assets/screens/
    const char* layerClass;             // the screen or overlay the script ends on
    std::vector<ShownText> texts;       // string-table texts that must be on screen
    std::vector<const char*> pictures;  // pictures that show the script reached its moment
};

const ShownText kStarHud[] = {
    {kStarTable, "level_index_title"}, {kStarTable, "max_score_title"}, {kStarTable, "level_target_title"}};

// Puts the three HUD texts in front of the screen's own ones, so starHudAnd({}) yields just those
// three and two extra texts yield five.
std::vector<ShownText> starHudAnd(std::vector<ShownText> more) {
    more.insert(more.begin(), std::begin(kStarHud), std::end(kStarHud));
    return more;
}

const std::vector<Screen>& screens() {
    // Walk keeps pointers to these elements, so the vector must live as long as the tests and must
    // not change after it is built; a static local gives both.
    static const std::vector<Screen> all = {
        {"g2-menu.txt",
         "G2MenuLayer",
         {{kStarTable, "game_to_2048_tip_title"}},
         {"game2/menu/menu_logo.png", "game2/menu/glimmo.png", "glimmo/zinq.png"}},
        {"g2-announcement.txt",
         "G2GameLayer",
         {{kGame2Table, "level_target_title"},
          {kGame2Table, "level_step_title"},
          {kGame2Table, "game_target_tip_text"},
          {kGame2Table, "game_step_tip_text"}},
         {"game2/top/top_menu.png"}},
        {"g2-board.txt",
         "G2GameLayer",
         {{kGame2Table, "level_target_title"}, {kGame2Table, "level_step_title"}},
         {"game2/game/start_tip.png", "game2/game/end_tip.png", "game2/game/normaltile.png",
          "game2/toast_bg.png"}},
        {"g2-keypad.txt", "G2NValueSelectorLayer", {}, {"game2/nvalue/num12.png", "game2/nvalue/value.png"}},
        {"g2-win.txt", "G2GameWinLayer", {}, {"game2/result/win.png", "game2/result/next.png"}},
        {"g2-fail.txt", "G2GameWinLayer", {}, {"game2/result/gameover.png", "game2/result/replay.png"}},
        {"g2-pause.txt", "G2GamePauseLayer", {}, {"game2/pause/continue.png"}},
        {"g2-no-chances.txt", "G2GameChanceUseUpLayer", {}, {"game2/chance_use_up/chance_use_up_title.png"}},
        {"g2-finished.txt", "G2GameFinishedLayer", {}, {"game2/result/game_finished.png"}},
        {"star-menu.txt",
         "GameMenuLayer",
         {{kStarTable, "game_to_2048_tip_title"}},
         {"glimmo/title_glimmo.png", "glimmo/menu_restore_game.png", "glimmo/zinq2.png"}},
        {"star-menu-no-save.txt", "GameMenuLayer", {}, {"glimmo/menu_restore_game_black.png"}},
        {"star-level-intro.txt",
         "GameMainLayer",
         starHudAnd({{kStarTable, "level_introduce_title"}, {kStarTable, "target_introduce_title"}}),
         {"glimmo/option_button.png", "glimmo/button_music.png"}},
        {"star-select.txt",
         "GameMainLayer",
         starHudAnd({{kStarTable, "pop_eliminate_title"}}),
         {"glimmo/block_select.png"}},
        {"star-praise.txt", "GameMainLayer", starHudAnd({}), {"glimmo/combo_good.png"}},
        {"star-pause.txt", "GamePauseLayer", {}, {"glimmo/cancel_game.png", "glimmo/continue_game.png"}},
        {"star-bonus.txt",
         "GameMainLayer",
         starHudAnd(
             {{kStarTable, "game_over_bounds_title"}, {kStarTable, "game_over_remain_star_counts_title"}}),
         {}},
        {"star-game-over-title.txt", "GameMainLayer", starHudAnd({{kStarTable, "game_over_title"}}), {}},
        {"star-game-over.txt",
         "GameOverLayer",
         {{kStarTable, "game_over_title"}},
         {"glimmo/cancel_game.png", "glimmo/restart_game.png"}},
        {"g3-game.txt",
         "G3GameLayer",
         {{kStarTable, "g3_score_title"},
          {kStarTable, "g3_max_score_title"},
          {kStarTable, "g3_tip_title"},
          {kStarTable, "g3_new_game_title"}},
         {"2048bg.png", "scorebg.png", "menubg.png"}},
        {"g3-game-over.txt",
         "G3GameOverLayer",
         {{kStarTable, "g3_game_over_title"},
          {kStarTable, "g3_new_game_title"},
          {kStarTable, "g3_quit_game_title"}},
         {}},
    };
    return all;
}

// The text a key shows in a language: the English table overrides the Chinese one.
std::string textOf(const ShownText& shown, bool english) {
    const std::string root = english ? assets_test::englishRoot() : assets_test::assetsRoot();
    // The English walk reads only the English file and does not fall back to the Chinese one, so a
    // key missing there is noticed.
    const auto values = engine::FileUtils::parsePropertyList(readBytes(root + "/" + shown.table));
    const auto it = values.find(shown.key);
    // A missing key and an empty value both come back as an empty string, which the test rejects
    // before it builds a pattern.
    return it == values.end() ? std::string() : it->second;
}

// A pattern that matches the text with every "%d" filled by some number.
std::regex patternOf(const std::string& format) {
    // The characters with a meaning in a regex. Texts may contain them as plain punctuation, so
    // each gets a backslash below: "$&" in the replacement stands for the matched character, and
    // "5.0" becomes "5\.0".
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::string pattern;
    size_t at = 0;
    // Copies the text between the placeholders, escaped, and ends after the piece behind the last
    // "%d". For "+%d*%d" the pieces are "+", "*" and an empty one, giving "\+-?[0-9]+\*-?[0-9]+".
    // A text without "%d" is escaped whole in the first round.
    for (size_t next = format.find("%d");; next = format.find("%d", at)) {
        const std::string piece =
            format.substr(at, next == std::string::npos ? std::string::npos : next - at);
        pattern += std::regex_replace(piece, special, R"(\$&)");
        if (next == std::string::npos) {
            break;
        }
        pattern += "-?[0-9]+";
        at = next + 2;
    }
    return std::regex(pattern);
}

struct Walk {
    const Screen* screen;
    bool english;
};

class ScreenWalk : public testing::TestWithParam<Walk> {};

TEST_P(ScreenWalk, ShowsEveryPictureAndText) {
    const Screen& screen = *GetParam().screen;
    const bool english = GetParam().english;
    const std::string scriptPath = std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + screen.script;
    const std::string script = readBytes(scriptPath);
    // An empty script would still run the appended dump and quit, and the failure would then point
    // at the wrong screen instead of the script.
    ASSERT_FALSE(script.empty()) << scriptPath;

    scenario::Scenario run;
    if (english) {
        run.option("--lang", "en");
    }
    // The leading newline keeps "dump" off the script's last line when that line has no line end
    // of its own. The dump must come after the script's steps and before quit, to record the state
    // they lead to.
    const scenario::Result result = run.run(script + "\ndump\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_FALSE(result.dumps.empty()) << "no dump; output: " << result.errorText;
    // The nodes used below are pointers into this tree, so result has to outlive them.
    const json& scene = result.lastDump().at("scene");

    ASSERT_NE(scenario::findFirstByClass(scene, screen.layerClass), nullptr)
        << screen.script << " does not end on " << screen.layerClass << " (screen "
        << scenario::screenClass(result.lastDump()) << ")";

    // A node without the "picture" key is not a picture and is skipped, while one that has the key
    // with an empty name fails. A missing width or height counts as 0 and fails too.
    for (const json* node : scenario::allNodes(scene)) {
        if (!node->contains("picture")) {
            continue;
        }
        const std::string picture = node->value("picture", std::string());
        EXPECT_FALSE(picture.empty()) << "a " << node->value("class", std::string()) << " without picture";
        EXPECT_GT(node->value("width", 0.0), 0.0) << picture << " has width 0";
        EXPECT_GT(node->value("height", 0.0), 0.0) << picture << " has height 0";
    }

    // The class alone can't identify the moment: the win and fail scripts both end on
    // G2GameWinLayer, and only win.png or gameover.png tells them apart.
    for (const char* picture : screen.pictures) {
        EXPECT_NE(scenario::findByPicture(scene, picture), nullptr)
            << screen.script << " shows no " << picture;
    }

    for (const ShownText& shown : screen.texts) {
        const std::string format = textOf(shown, english);
        ASSERT_FALSE(format.empty()) << shown.key;
        const std::regex pattern = patternOf(format);
        const auto labels = scenario::findNodes(scene, [&](const json& node) {
            // The whole label must match, so a text embedded in a longer label does not count, nor
            // does a label of zero size. As the pattern comes from the walk's own language, a
            // label left in the other language doesn't match unless both wordings agree.
            return node.contains("text") && std::regex_match(node.value("text", std::string()), pattern) &&
                   node.value("width", 0.0) > 0.0 && node.value("height", 0.0) > 0.0;
        });
        EXPECT_FALSE(labels.empty()) << screen.script << ": no label shows " << shown.key << " (\"" << format
                                     << "\")";
    }
}

std::vector<Walk> allWalks() {
    std::vector<Walk> walks;
    for (const Screen& screen : screens()) {
        walks.push_back({&screen, false});
        walks.push_back({&screen, true});
    }
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Assets, ScreenWalk, testing::ValuesIn(allWalks()),
                         [](const testing::TestParamInfo<Walk>& param) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, hence the replaced hyphens and the language suffix:
                             // "star-menu-no-save.txt" gives "star_menu_no_save_zh" and
                             // "star_menu_no_save_en".
                             std::string name = param.param.screen->script;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (param.param.english ? "_en" : "_zh");
                         });

}  // namespace
