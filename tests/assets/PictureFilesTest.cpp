// Checks the pictures: every one the games load exists and decodes, in both languages, at sizes that work
// with the screens' scale formulas, tinted ones neutral, stars told apart by shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "AssetCatalogue.h"

namespace {

using assets_test::assetsRoot;
using assets_test::englishRoot;
using assets_test::loadPicture;
using assets_test::Picture;

constexpr float kWidestScreenPx = 1080.0f;
constexpr int kOpaqueAlpha = 128;

Picture picture(const std::string& rel) { return loadPicture(assetsRoot() + "/" + rel); }

class EveryPicture : public testing::TestWithParam<std::string> {};

TEST_P(EveryPicture, DecodesWithVisiblePixels) {
    const Picture p = picture(GetParam());
    ASSERT_FALSE(p.empty()) << GetParam() << " is missing or does not decode";
    int visible = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            visible += p.pixel(x, y)[3] >= kOpaqueAlpha ? 1 : 0;
        }
    }
    EXPECT_GT(visible, p.width * p.height / 20) << GetParam() << " is (almost) fully transparent";
}

INSTANTIATE_TEST_SUITE_P(Assets, EveryPicture, testing::ValuesIn(assets_test::allPictures()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// Every asset path written as a literal in the program's sources must be a committed file.
TEST(AssetPathsInCode, EveryLiteralPathExists) {
    const std::regex literal(R"re("([A-Za-z0-9_./-]+\.(png|ttf|mp3|xml))")re");
    int found = 0;
    for (const char* folder : {"engine", "shell", "framework", "host", "glimmo", "game2", "game3", "app"}) {
        const std::string root = std::string(GS_SOURCE_DIR) + "/" + folder;
        for (const auto& rel : assets_test::filesBelow(root)) {
            if (rel.size() < 3 ||
                (rel.substr(rel.size() - 2) != ".h" && rel.substr(rel.size() - 4) != ".cpp")) {
                continue;
            }
            std::ifstream in(root + "/" + rel);
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
                const std::string path = (*it)[1];
                if (path.find('/') == std::string::npos && path.find('.') == 0) {
                    continue;  // an extension on its own, not a path
                }
                ++found;
                EXPECT_TRUE(std::filesystem::is_regular_file(assetsRoot() + "/" + path))
                    << folder << "/" << rel << " names \"" << path << "\", which is not in assets/";
            }
        }
    }
    RecordProperty("asset_literals", found);
}

// An English file overrides a default one at the same path and, for pictures, at the same size, so every
// layout is the same in both languages.
TEST(EnglishSet, OverridesExistingFilesAtTheSameSize) {
    const auto files = assets_test::filesBelow(englishRoot());
    ASSERT_FALSE(files.empty());
    for (const auto& rel : files) {
        ASSERT_TRUE(std::filesystem::is_regular_file(assetsRoot() + "/" + rel))
            << "lang/en/" << rel << " overrides nothing";
        if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".png") {
            const Picture en = loadPicture(englishRoot() + "/" + rel);
            const Picture zh = picture(rel);
            ASSERT_FALSE(en.empty()) << rel;
            EXPECT_EQ(en.width, zh.width) << rel;
            EXPECT_EQ(en.height, zh.height) << rel;
        }
    }
}

TEST(EnglishSet, EveryPictureWithWordsHasAnEnglishCopy) {
    const char* withWords[] = {"glimmo/title_glimmo.png",
                               "glimmo/menu_start.png",
                               "glimmo/menu_restore_game.png",
                               "glimmo/menu_restore_game_black.png",
                               "glimmo/menu_quit.png",
                               "glimmo/cancel_game.png",
                               "glimmo/continue_game.png",
                               "glimmo/restart_game.png",
                               "glimmo/combo_good.png",
                               "glimmo/combo_awesome.png",
                               "glimmo/combo_cool.png",
                               "glimmo/combo_fantastic.png",
                               "game2/game/start_tip.png",
                               "game2/game/end_tip.png",
                               "game2/toast_bg.png",
                               "game2/menu/menu_logo.png",
                               "game2/menu/menu_start.png",
                               "game2/menu/menu_start_pressed.png",
                               "game2/menu/menu_quit.png",
                               "game2/menu/menu_quit_pressed.png",
                               "game2/nvalue/n_value_selector_title.png",
                               "game2/nvalue/num11.png",
                               "game2/nvalue/num12.png",
                               "game2/result/win.png",
                               "game2/result/gameover.png",
                               "game2/result/goback.png",
                               "game2/result/next.png",
                               "game2/result/replay.png",
                               "game2/result/game_finished.png",
                               "game2/pause/continue.png",
                               "game2/pause/goback.png",
                               "game2/pause/replay.png",
                               "game2/chance_use_up/chance_use_up_title.png",
                               "game2/chance_use_up/confirm.png"};
    for (const char* rel : withWords) {
        const Picture en = loadPicture(englishRoot() + "/" + rel);
        ASSERT_FALSE(en.empty()) << rel << " has no English copy";
        EXPECT_NE(en.rgba, picture(rel).rgba) << rel << ": the English copy shows the same picture";
    }
}

// Pictures the code tints must be white or grey, or the tint would not give the intended colour.
TEST(TintedPictures, AreNeutral) {
    for (const char* rel :
         {"item.png", "background.png", "2048bg.png", "scorebg.png", "menubg.png", "glimmo/particle.png"}) {
        const Picture p = picture(rel);
        ASSERT_FALSE(p.empty()) << rel;
        int coloured = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.pixel(x, y);
                if (px[3] > 0 && (std::abs(px[0] - px[1]) > 2 || std::abs(px[1] - px[2]) > 2)) {
                    ++coloured;
                }
            }
        }
        EXPECT_EQ(coloured, 0) << rel << " has coloured pixels";
    }
}

const char* const kStarPictures[] = {"glimmo/block_red.png", "glimmo/block_blue.png",
                                     "glimmo/block_yellow.png", "glimmo/block_green.png",
                                     "glimmo/block_purple.png"};

TEST(StarPictures, ShareOneSquareSizeWithTheSelectionMarker) {
    const Picture marker = picture("glimmo/block_select.png");
    ASSERT_FALSE(marker.empty());
    EXPECT_EQ(marker.width, marker.height);
    for (const char* rel : kStarPictures) {
        const Picture p = picture(rel);
        EXPECT_EQ(p.width, marker.width) << rel;
        EXPECT_EQ(p.height, marker.height) << rel;
    }
}

// The white symbol on each star, as a set of pixels: light, unsaturated and opaque.
std::vector<bool> symbolMask(const Picture& p) {
    std::vector<bool> mask(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.pixel(x, y);
            const int lo = std::min({px[0], px[1], px[2]});
            mask[static_cast<size_t>(y) * p.width + x] = px[3] > 200 && lo > 225;
        }
    }
    return mask;
}

// Seen in grey, each colour still has its own symbol: any two symbols differ in a good share of their pixels.
TEST(StarPictures, EachColourHasItsOwnSymbol) {
    std::vector<std::vector<bool>> masks;
    for (const char* rel : kStarPictures) {
        const Picture p = picture(rel);
        ASSERT_FALSE(p.empty()) << rel;
        masks.push_back(symbolMask(p));
        const long lit = std::count(masks.back().begin(), masks.back().end(), true);
        EXPECT_GT(lit, static_cast<long>(masks.back().size() / 20)) << rel << " has no visible symbol";
    }
    for (size_t a = 0; a < masks.size(); ++a) {
        for (size_t b = a + 1; b < masks.size(); ++b) {
            long unionCount = 0, differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                unionCount += (masks[a][i] || masks[b][i]) ? 1 : 0;
                differ += (masks[a][i] != masks[b][i]) ? 1 : 0;
            }
            EXPECT_GT(differ * 4, unionCount)
                << kStarPictures[a] << " and " << kStarPictures[b] << " have nearly the same symbol";
        }
    }
}

// Pictures scaled to a share of the screen width must have at least that many pixels on a 1080 px wide
// screen, so they stay sharp there.
TEST(PictureSizes, StaySharpOnA1080PixelWideScreen) {
    struct Case {
        const char* path;
        float shareOfWidth;  // the on-screen width as a share of the screen width, from the layout
    } cases[] = {
        {"glimmo/background.png", 1.0f},
        {"glimmo/block_red.png", 0.1f},
        {"glimmo/block_select.png", 0.1f},
        {"glimmo/title_glimmo.png", 0.9f},
        {"glimmo/menu_start.png", 0.42f},
        {"glimmo/menu_restore_game.png", 0.42f},
        {"glimmo/menu_quit.png", 0.42f},
        {"glimmo/cancel_game.png", 0.4f},
        {"glimmo/continue_game.png", 0.4f},
        {"glimmo/restart_game.png", 0.4f},
        {"glimmo/zinq.png", 0.2f},
        {"glimmo/zinq2.png", 0.2f},
        {"glimmo/button_music.png", 0.09f},
        {"glimmo/combo_good.png", 1.0f},
        {"game2/background_top.png", 1.0f},
        {"game2/background_bottom.png", 1.0f},
        {"game2/menu/menu_logo.png", 0.8f},
        {"game2/menu/menu_start.png", 0.42f},
        {"game2/menu/glimmo.png", 0.2f},
        {"game2/game/normaltile.png", 0.17f},
        {"game2/game/jia2.png", 0.17f},
        {"game2/nvalue/num1.png", 0.13f},
        {"game2/nvalue/n_value_selector_title.png", 0.8f},
        {"game2/result/win.png", 0.75f},
        {"game2/result/game_finished.png", 0.6f},
        {"game2/chance_use_up/chance_use_up_title.png", 0.9f},
        {"game2/toast_bg.png", 0.8f},
        {"background.png", 0.97f},
        {"item.png", 0.21f},
        {"2048bg.png", 300.0f / 1080.0f},
        {"scorebg.png", 320.0f / 1080.0f},
    };
    for (const auto& c : cases) {
        const Picture p = picture(c.path);
        ASSERT_FALSE(p.empty()) << c.path;
        EXPECT_GE(static_cast<float>(p.width) + 0.5f, c.shareOfWidth * kWidestScreenPx) << c.path;
    }
}

// The 2048 header: the score boxes and the new-game button share the scale W / 1080 with the logo; the best
// box is centred on the logo's middle and the button sits on the logo's bottom line, so half a box and a
// whole button must fit in half the logo's height.
TEST(PictureSizes, TheNewGameButtonFitsUnderTheBestScoreBox) {
    const Picture logo = picture("2048bg.png");
    const Picture box = picture("scorebg.png");
    const Picture buttonPicture = picture("menubg.png");
    ASSERT_FALSE(logo.empty() || box.empty() || buttonPicture.empty());
    EXPECT_EQ(logo.width, 300);
    EXPECT_EQ(box.width, 320);
    EXPECT_LE(box.height / 2 + buttonPicture.height, logo.height / 2);
    EXPECT_EQ(buttonPicture.width, box.width);
}

// Game-2 result and out-of-chances buttons are shown at the screen scale and stand 2/3 of a button width
// either side of the middle: on a 480 x 800 screen both must stay on the screen.
TEST(PictureSizes, SideBySideOverlayButtonsFitA480PixelScreen) {
    constexpr float kDesignWidthPx = 480.0f;
    for (const char* rel : {"game2/result/goback.png", "game2/result/next.png", "game2/result/replay.png",
                            "game2/chance_use_up/confirm.png"}) {
        const Picture p = picture(rel);
        ASSERT_FALSE(p.empty()) << rel;
        EXPECT_LE(kDesignWidthPx / 2 + p.width * (2.0f / 3.0f + 0.5f), kDesignWidthPx) << rel;
    }
}

}  // namespace
