// The FreeType measure of one line against SDL_ttf's own (TTF_OpenFont, then TTF_SizeUTF8): for every font
// the assets hold, at every pixel size the games can ask for, the two give the same width and height for
// every text of the string tables, the numbers the games show, random strings of the tables' characters,
// every character of each font, and the awkward cases (spaces, tabs, combining marks, characters a font
// lacks, broken UTF-8). A difference of one pixel anywhere fails, naming the first cases that differ.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/platform/freetype/FreeTypeTextMeasure.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";
const std::string kClearSans = kAssets + "/fonts/ClearSans-Bold.ttf";
const std::string kMiniJz = kAssets + "/fonts/minijz.ttf";

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every font file under assets/, one of each set of byte-identical copies.
std::vector<std::string> assetFonts() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".ttf" || extension == ".ttc" || extension == ".otf"))
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const auto& path : paths) {
        if (seen.insert(fileBytes(path)).second) distinct.push_back(path);
    }
    return distinct;
}

// The numbers the games print: scores, levels, steps, targets, bonuses, the 2048 tiles.
std::vector<std::string> shownNumbers() {
    std::vector<std::string> numbers;
    for (int n = -20; n <= 200; ++n) numbers.push_back(std::to_string(n));
    for (long tile = 256; tile <= 262144; tile *= 2) numbers.push_back(std::to_string(tile));
    for (long n : {999L, 1000L, 1111L, 2020L, 4444L, 9999L, 10000L, 12345L, 77777L, 99999L, 100000L, 123456L,
                   999999L, 1000000L, 1234567L, 9876543L, 99999999L, 2147483647L, -2147483647L - 1}) {
        numbers.push_back(std::to_string(n));
    }
    return numbers;
}

// Every text of every string table the assets hold, as written and with its %d filled in.
std::vector<std::string> tableTexts() {
    std::set<std::string> texts;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        const auto table = engine::FileUtils::parsePropertyList(fileBytes(entry.path().string()));
        if (table.empty()) ADD_FAILURE() << entry.path() << " holds no texts";
        for (const auto& [key, text] : table) {
            texts.insert(text);
            for (const char* number : {"0", "7", "42", "2048", "131072", "-3", "1234567"}) {
                std::string filled = text;
                for (size_t at = filled.find("%d"); at != std::string::npos; at = filled.find("%d", at))
                    filled.replace(at, 2, number);
                texts.insert(filled);
            }
        }
    }
    return std::vector<std::string>(texts.begin(), texts.end());
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The characters of UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// Random strings (seeded, so every run draws the same) of the characters the tables and numbers use.
std::vector<std::string> randomTableStrings(size_t count) {
    std::set<std::string> alphabet = {" ", "  "};
    for (const auto& text : tableTexts()) {
        for (const auto& c : characters(text)) alphabet.insert(c);
    }
    for (char digit = '0'; digit <= '9'; ++digit) alphabet.insert(std::string(1, digit));
    const std::vector<std::string> letters(alphabet.begin(), alphabet.end());
    std::mt19937 random(20480);
    std::uniform_int_distribution<size_t> pick(0, letters.size() - 1), length(1, 24);
    std::vector<std::string> strings;
    for (size_t i = 0; i < count; ++i) {
        std::string s;
        for (size_t n = length(random); n > 0; --n) s += letters[pick(random)];
        strings.push_back(s);
    }
    return strings;
}

// Chinese beyond the tables: phrases, and runs of ideographs spread over the whole CJK block.
std::vector<std::string> chineseTexts() {
    std::vector<std::string> texts = {
        "\xe5\xbc\x80\xe5\xa7\x8b\xe6\xb8\xb8\xe6\x88\x8f",                          // 开始游戏
        "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c\xef\xbc\x81",  // 你好，世界！
        "\xe3\x80\x8a\xe6\xb6\x88\xe7\x81\xad\xe6\x98\x9f\xe6\x98\x9f\xe3\x80\x8b",  // 《消灭星星》
        "\xe7\xac\xac 12 \xe5\x85\xb3",                                              // 第 12 关
        "\xe3\x80\x80\xe5\x85\xa8\xe8\xa7\x92\xe7\xa9\xba\xe6\xa0\xbc\xe3\x80\x80",  // 　全角空格　
        "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\xa1\xef\xbd\x82\xef\xbd\x83",  // １２３Ａｂｃ
    };
    for (char32_t start = 0x4E00; start < 0x9FA5; start += 211) {
        std::string run;
        for (char32_t c = start; c < start + 6; ++c) appendUtf8(run, c);
        texts.push_back(run);
    }
    return texts;
}

// Every pair of printable ASCII characters: kerning and contextual shaping between any two.
std::vector<std::string> asciiPairs() {
    std::vector<std::string> pairs;
    for (char a = ' '; a <= '~'; ++a) {
        for (char b = ' '; b <= '~'; ++b) pairs.push_back(std::string{a, b});
    }
    return pairs;
}

// Every character a font maps, each alone (line breaks and NUL aside), as SDL_ttf's charmap finds them.
std::vector<std::string> everyCharacterOf(const std::string& fontPath) {
    std::vector<std::string> texts;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 12);
    if (font == nullptr) return texts;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c == '\n' || c == '\r' || (c >= 0xD800 && c < 0xE000)) continue;
        if (TTF_GlyphIsProvided32(font, c) == 0) continue;
        std::string one;
        appendUtf8(one, c);
        texts.push_back(one);
    }
    TTF_CloseFont(font);
    return texts;
}

struct Awkward {
    const char* name;
    std::string text;
};

// Texts at the edges: what SDL_ttf does with them is what the measure must do.
const std::vector<Awkward>& awkwardTexts() {
    static const std::vector<Awkward> cases = {
        {"empty", ""},
        {"a lone space", " "},
        {"two spaces", "  "},
        {"many spaces", "          "},
        {"a leading space", " 64"},
        {"a trailing space", "64 "},
        {"spaces around", "  6 combo  "},
        {"a tab alone", "\t"},
        {"a tab between", "a\tb"},
        {"a trailing tab", "2048\t"},
        {"a line break inside", "one\ntwo"},
        {"a carriage return", "one\rtwo"},
        {"a control character",
         "a\x01"
         "b"},
        {"a combining mark alone", "\xcc\x81"},
        {"a combining mark first",
         "\xcc\x81"
         "a"},
        {"a combining acute", "e\xcc\x81"},
        {"stacked combining marks", "a\xcc\x81\xcc\x81\xcc\x81\xcc\x81"},
        {"marks below", "g\xcc\xa3\xcc\xa3\xcc\xa3"},
        {"a precomposed letter", "\xc3\xa9t\xc3\xa9"},
        {"an emoji the fonts lack", "star \xf0\x9f\x8c\x9f"},
        {"only characters the fonts lack", "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
        {"Hangul", "\xed\x95\x9c\xea\xb8\x80"},
        {"a private-use character", "\xee\x80\x80"},
        {"the last code point", "\xf4\x8f\xbf\xbf"},
        {"a replacement character", "\xef\xbf\xbd"},
        {"a byte order mark",
         "\xef\xbb\xbf"
         "abc"},
        {"a zero-width space", "x\xe2\x80\x8by"},
        {"a zero-width joiner", "x\xe2\x80\x8dy"},
        {"a no-break space",
         "A\xc2\xa0"
         "B"},
        {"an ideographic space", "\xe3\x80\x80"},
        {"Hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
        {"Arabic", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9"},
        {"Devanagari", "\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7"},
        {"ligature letters", "office affluent"},
        {"kerning pairs", "AVA To WAVE Ty"},
        {"a lone 0xFF",
         "ab\xff"
         "cd"},
        {"0xFF 0xFE", "\xff\xfe"},
        {"a lone continuation byte",
         "a\x80"
         "b"},
        {"a sequence cut at the end", "ab\xe4\xb8"},
        {"a sequence cut in the middle",
         "a\xe4\xb8"
         "b"},
        {"an overlong slash",
         "ok\xc0\xaf"
         "x"},
        {"an encoded surrogate", "x\xed\xa0\x80y"},
        {"a five-byte form", "x\xf8\x88\x80\x80\x80y"},
        {"past the last code point", "x\xf4\x90\x80\x80y"},
        {"a NUL inside", std::string("ab\0cd", 5)},
        {"a long line", std::string(600, 'W')},
        {"a long Chinese line",
         [] {
             std::string s;
             for (int i = 0; i < 150; ++i) s += "\xe6\x98\x9f";
             return s;
         }()},
    };
    return cases;
}

std::vector<std::string> awkwardStrings() {
    std::vector<std::string> texts;
    for (const auto& c : awkwardTexts()) texts.push_back(c.text);
    return texts;
}

std::vector<int> sizesFrom(int first, int last, int step = 1) {
    std::vector<int> sizes;
    for (int s = first; s <= last; s += step) sizes.push_back(s);
    return sizes;
}

// Beyond 160 pixels: a label's size is a design size times the design scale, which grows with the window
// (up to 16384 pixels a side), so the largest sizes run into the thousands.
std::vector<int> largeSizes() {
    std::vector<int> sizes = sizesFrom(161, 400, 13);
    for (int s : {480, 512, 640, 777, 800, 1024, 1280, 1600, 1638, 2048, 2340}) sizes.push_back(s);
    return sizes;
}

// What SdlTextRasterizer makes of TTF_SizeUTF8: the size, or nothing for empty text and no width.
struct Line {
    bool measured = false;
    int width = 0, height = 0;
    bool operator==(const Line& o) const {
        return measured == o.measured && width == o.width && height == o.height;
    }
};

std::string shown(const Line& line) {
    return line.measured ? std::to_string(line.width) + "x" + std::to_string(line.height) : "nothing";
}

// Printable ASCII as it is, every other byte as \xNN, so broken UTF-8 can be read.
std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.size() > 80 ? out.substr(0, 80) + "...(" + std::to_string(text.size()) + " bytes)" : out;
}

class FreeTypeTextMeasureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TTF_WasInit() > 0 || TTF_Init() == 0) << TTF_GetError(); }

    static Line sdlLine(TTF_Font* font, const std::string& text) {
        Line line;
        int width = 0, height = 0;
        if (font != nullptr && !text.empty() && TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 &&
            width > 0)
            line = Line{true, width, height};
        return line;
    }

    Line ourLine(const std::string& font, int size, const std::string& text) {
        Line line;
        line.measured = measure_.measureLine(font, size, text, line.width, line.height);
        return line;
    }

    // Measures every text in every font at every size both ways; fails naming the first differences.
    void expectSameAsSdl(const std::vector<std::string>& fonts, const std::vector<int>& sizes,
                         const std::vector<std::string>& texts) {
        ASSERT_FALSE(fonts.empty());
        ASSERT_FALSE(sizes.empty());
        ASSERT_FALSE(texts.empty());
        size_t compared = 0, measured = 0, differing = 0;
        std::ostringstream first;
        for (const auto& font : fonts) {
            for (int size : sizes) {
                TTF_Font* sdl = TTF_OpenFont(font.c_str(), size);
                ASSERT_NE(sdl, nullptr) << font << " at " << size << ": " << TTF_GetError();
                for (const auto& text : texts) {
                    const Line expected = sdlLine(sdl, text);
                    const Line got = ourLine(font, size, text);
                    ++compared;
                    if (expected.measured) ++measured;
                    if (got == expected) continue;
                    if (++differing <= 12) {
                        first << "\n  " << fs::path(font).filename().string() << " at " << size << " px, \""
                              << escaped(text) << "\": SDL_ttf " << shown(expected) << ", FreeType "
                              << shown(got);
                    }
                }
                TTF_CloseFont(sdl);
            }
        }
        ::testing::Test::RecordProperty("compared", static_cast<int>(compared));
        EXPECT_EQ(differing, 0u) << differing << " of " << compared
                                 << " measures differ from SDL_ttf; the first:" << first.str();
        // Most of the corpus is text that has a size at all: the comparison is not of empty answers.
        EXPECT_GT(measured, compared / 2) << "only " << measured << " of " << compared << " texts had a size";
    }

    static Line sdlWrapped(TTF_Font* font, const std::string& text, int wrapLength, int align) {
        Line picture;
        if (font == nullptr) return picture;
        TTF_SetFontWrappedAlign(font, align);
        const SDL_Color white = {255, 255, 255, 255};
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapLength));
        if (surface != nullptr) picture = Line{true, surface->w, surface->h};
        SDL_FreeSurface(surface);
        return picture;
    }

    Line ourWrapped(const std::string& font, int size, const std::string& text, int wrapLength, int align) {
        Line picture;
        picture.measured =
            measure_.measureWrapped(font, size, text, wrapLength, align, picture.width, picture.height);
        return picture;
    }

    // Wraps every text in every font at every size, wrap length and alignment both ways; fails naming the
    // first differences.
    void expectWrappedSameAsSdl(const std::vector<std::string>& fonts, const std::vector<int>& sizes,
                                const std::vector<int>& wrapLengths, const std::vector<std::string>& texts,
                                const std::vector<int>& aligns = {TTF_WRAPPED_ALIGN_LEFT,
                                                                  TTF_WRAPPED_ALIGN_CENTER,
                                                                  TTF_WRAPPED_ALIGN_RIGHT}) {
        ASSERT_FALSE(fonts.empty());
        ASSERT_FALSE(sizes.empty());
        ASSERT_FALSE(wrapLengths.empty());
        ASSERT_FALSE(texts.empty());
        size_t compared = 0, measured = 0, differing = 0;
        std::ostringstream first;
        for (const auto& font : fonts) {
            for (int size : sizes) {
                TTF_Font* sdl = TTF_OpenFont(font.c_str(), size);
                ASSERT_NE(sdl, nullptr) << font << " at " << size << ": " << TTF_GetError();
                for (const auto& text : texts) {
                    for (int wrap : wrapLengths) {
                        for (int align : aligns) {
                            const Line expected = sdlWrapped(sdl, text, wrap, align);
                            const Line got = ourWrapped(font, size, text, wrap, align);
                            ++compared;
                            if (expected.measured) ++measured;
                            if (got == expected) continue;
                            if (++differing <= 12) {
                                first << "\n  " << fs::path(font).filename().string() << " at " << size
                                      << " px, wrapped at " << wrap << ", align " << align << ", \""
                                      << escaped(text) << "\": SDL_ttf " << shown(expected) << ", FreeType "
                                      << shown(got);
                            }
                        }
                    }
                }
                TTF_CloseFont(sdl);
            }
        }
        ::testing::Test::RecordProperty("compared", static_cast<int>(compared));
        EXPECT_EQ(differing, 0u) << differing << " of " << compared
                                 << " wrapped pictures differ from SDL_ttf's; the first:" << first.str();
        EXPECT_GT(measured, compared / 2)
            << "only " << measured << " of " << compared << " texts had a picture";
    }

    engine::FreeTypeTextMeasure measure_;
};

TEST_F(FreeTypeTextMeasureTest, StringTablesMeasureAsSdlTtfDoesAtEverySmallSize) {
    expectSameAsSdl(assetFonts(), sizesFrom(1, 160), tableTexts());
}

TEST_F(FreeTypeTextMeasureTest, NumbersMeasureAsSdlTtfDoesAtEverySmallSize) {
    expectSameAsSdl(assetFonts(), sizesFrom(1, 160), shownNumbers());
}

TEST_F(FreeTypeTextMeasureTest, RandomTableStringsMeasureAsSdlTtfDoes) {
    expectSameAsSdl(assetFonts(), sizesFrom(4, 160), randomTableStrings(400));
}

TEST_F(FreeTypeTextMeasureTest, ChineseMeasuresAsSdlTtfDoes) {
    expectSameAsSdl(assetFonts(), sizesFrom(6, 160), chineseTexts());
}

TEST_F(FreeTypeTextMeasureTest, AwkwardTextsMeasureAsSdlTtfDoes) {
    expectSameAsSdl(assetFonts(), sizesFrom(1, 160), awkwardStrings());
}

TEST_F(FreeTypeTextMeasureTest, AsciiPairsMeasureAsSdlTtfDoes) {
    expectSameAsSdl(assetFonts(), {6, 9, 13, 18, 24, 30, 37, 45, 60, 90, 131}, asciiPairs());
}

TEST_F(FreeTypeTextMeasureTest, EveryCharacterOfClearSansMeasuresAsSdlTtfDoes) {
    expectSameAsSdl({kClearSans}, sizesFrom(6, 160, 3), everyCharacterOf(kClearSans));
}

TEST_F(FreeTypeTextMeasureTest, EveryCharacterOfTheChineseFontMeasuresAsSdlTtfDoes) {
    expectSameAsSdl({kMiniJz}, {9, 24, 61}, everyCharacterOf(kMiniJz));
}

TEST_F(FreeTypeTextMeasureTest, LargeSizesMeasureAsSdlTtfDoes) {
    std::vector<std::string> texts = tableTexts();
    for (const auto& set : {shownNumbers(), awkwardStrings(), chineseTexts()}) {
        texts.insert(texts.end(), set.begin(), set.begin() + std::min<size_t>(set.size(), 40));
    }
    expectSameAsSdl(assetFonts(), largeSizes(), texts);
}

// Fonts with mark-to-base and mark-to-mark positioning and kerning by offsets, which the games' own fonts
// never produce (their marks and pairs move by advances only): the glyph offsets HarfBuzz gives must
// count as SDL_ttf counts them. From Debian's fonts-dejavu-core and fonts-liberation (tools/install-deps.sh).
TEST_F(FreeTypeTextMeasureTest, GlyphOffsetsMeasureAsSdlTtfDoes) {
    std::vector<std::string> fonts;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"}) {
        ASSERT_TRUE(fs::exists(path)) << path << " is missing: tools/install-deps.sh installs it";
        fonts.push_back(path);
    }
    std::vector<std::string> texts = awkwardStrings();
    for (const char* base : {"a", "e", "i", "o", "A", "E", "g", "x", "1"}) {
        for (const char* marks : {"\xcc\x81", "\xcc\x81\xcc\x81", "\xcc\x81\xcc\x88\xcc\x81", "\xcc\xa3",
                                  "\xcc\xa3\xcc\xa3", "\xcc\x83\xcc\xa3\xcc\x81"}) {
            texts.push_back(std::string(base) + marks);
            texts.push_back(std::string("x") + base + marks + "y");
        }
    }
    for (const auto& pair : asciiPairs()) {
        if (std::isalpha(static_cast<unsigned char>(pair[0])) &&
            std::isalpha(static_cast<unsigned char>(pair[1])))
            texts.push_back(pair);
    }
    expectSameAsSdl(fonts, {7, 12, 17, 24, 37, 60}, texts);
}

// The awkward cases one by one, so each behaviour is named: whether SDL_ttf gives the text a size at
// all, and the size it gives.
TEST_F(FreeTypeTextMeasureTest, EachAwkwardTextMeasuresAsSdlTtfDoes) {
    for (const std::string& font : {kClearSans, kMiniJz}) {
        TTF_Font* sdl = TTF_OpenFont(font.c_str(), 24);
        ASSERT_NE(sdl, nullptr) << TTF_GetError();
        for (const auto& c : awkwardTexts()) {
            EXPECT_EQ(shown(ourLine(font, 24, c.text)), shown(sdlLine(sdl, c.text)))
                << c.name << " in " << fs::path(font).filename().string();
        }
        TTF_CloseFont(sdl);
    }
}

TEST_F(FreeTypeTextMeasureTest, EmptyTextAndNoSizeGiveNothing) {
    int width = -1, height = -1;
    EXPECT_FALSE(measure_.measureLine(kClearSans, 24, "", width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    for (int size : {0, -1, -40}) {
        std::string problem;
        width = height = -1;
        EXPECT_FALSE(measure_.measureLine(kClearSans, size, "2048", width, height, &problem)) << size;
        EXPECT_EQ(width, 0) << size;
        EXPECT_EQ(height, 0) << size;
        EXPECT_EQ(problem, "") << "a size of " << size << " is no fault of the file";
    }
    std::string problem;
    EXPECT_FALSE(measure_.measureLine("", 24, "2048", width, height, &problem));
    EXPECT_EQ(problem, "");
}

// A file that is no font gives nothing, and the words SDL_ttf uses for it, once: the caller reports the
// damaged file the first time and measures on without it.
TEST_F(FreeTypeTextMeasureTest, AnUnreadableFontSaysWhyOnce) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("freetype-measure-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string font = fileBytes(kClearSans);
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    enum class Kind { Missing, File, Folder };
    struct Damaged {
        const char* name;
        Kind kind;
        std::string bytes;
    } cases[] = {
        {"missing", Kind::Missing, ""},
        {"empty", Kind::File, ""},
        {"noise", Kind::File, noise},
        {"a true header then noise", Kind::File, font.substr(0, 12) + noise},
        {"cut short in its tables", Kind::File, font.substr(0, 2000)},
        {"a text file", Kind::File, "Fonts of the game.\n"},
        {"a folder", Kind::Folder, ""},
    };
    for (const Damaged& c : cases) {
        const std::string path = (dir / (std::string(c.name) + ".ttf")).string();
        if (c.kind == Kind::File) std::ofstream(path, std::ios::binary) << c.bytes;
        if (c.kind == Kind::Folder) fs::create_directories(path);
        TTF_Font* sdl = TTF_OpenFont(path.c_str(), 20);
        EXPECT_EQ(sdl, nullptr) << c.name;
        const std::string sdlSays = sdl == nullptr ? TTF_GetError() : "";
        if (sdl != nullptr) TTF_CloseFont(sdl);

        int width = -1, height = -1;
        std::string problem;
        EXPECT_FALSE(measure_.measureLine(path, 20, "Hello", width, height, &problem)) << c.name;
        EXPECT_EQ(width, 0) << c.name;
        EXPECT_EQ(height, 0) << c.name;
        EXPECT_EQ(problem, sdlSays) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        // Asked again, the font is known to be unreadable: nothing measured, nothing said again.
        problem.clear();
        EXPECT_FALSE(measure_.measureLine(path, 20, "Again", width, height, &problem)) << c.name;
        EXPECT_EQ(problem, "") << c.name;
        // Another size is another font, opened (and found wanting) on its own.
        EXPECT_FALSE(measure_.measureLine(path, 21, "Again", width, height, &problem)) << c.name;
        EXPECT_EQ(problem, sdlSays) << c.name;
    }
    // A font that reads well beside them still measures.
    int width = 0, height = 0;
    EXPECT_TRUE(measure_.measureLine(kClearSans, 20, "Hello", width, height));
    fs::remove_all(dir);
}

// A font cut short still opens when what it lost is not needed to open it, and then measures as SDL_ttf
// measures it: a table cut in two counts as missing (Clear Sans kerns by its old kern table when its
// positioning table is cut), a glyph whose outline is gone leaves its text unmeasured.
TEST_F(FreeTypeTextMeasureTest, FontsCutShortMeasureAsSdlTtfDoes) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("freetype-cut-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> fonts;
    for (const std::string& font : {kClearSans, kMiniJz}) {
        const std::string bytes = fileBytes(font);
        std::vector<size_t> lengths;
        for (int percent : {10, 30, 50, 60, 70, 80, 86, 90, 95, 98, 99})
            lengths.push_back(bytes.size() * percent / 100);
        for (size_t lost : {1000, 17, 1}) lengths.push_back(bytes.size() - lost);
        for (size_t length : lengths) {
            const std::string path =
                (dir / (std::to_string(length) + "-" + fs::path(font).filename().string())).string();
            std::ofstream(path, std::ios::binary) << bytes.substr(0, length);
            fonts.push_back(path);
        }
    }
    std::vector<std::string> texts = tableTexts();
    for (const auto& set : {shownNumbers(), awkwardStrings(), chineseTexts()}) {
        texts.insert(texts.end(), set.begin(), set.begin() + std::min<size_t>(set.size(), 30));
    }
    size_t compared = 0, opened = 0, differing = 0;
    std::ostringstream first;
    for (const auto& font : fonts) {
        for (int size : {9, 24, 61}) {
            TTF_Font* sdl = TTF_OpenFont(font.c_str(), size);
            if (sdl != nullptr) ++opened;
            for (const auto& text : texts) {
                const Line expected = sdlLine(sdl, text);
                const Line got = ourLine(font, size, text);
                ++compared;
                if (got == expected) continue;
                if (++differing <= 12) {
                    first << "\n  " << fs::path(font).filename().string() << " at " << size << " px, \""
                          << escaped(text) << "\": SDL_ttf " << shown(expected) << ", FreeType "
                          << shown(got);
                }
            }
            if (sdl != nullptr) TTF_CloseFont(sdl);
        }
    }
    EXPECT_EQ(differing, 0u) << differing << " of " << compared
                             << " measures differ from SDL_ttf; the first:" << first.str();
    // Some of the cut fonts open and some do not, so both kinds are compared.
    EXPECT_GT(opened, 0u);
    EXPECT_LT(opened, fonts.size() * 3);
    fs::remove_all(dir);
}

// A font is opened once per size and kept: once open, it measures on even when its file goes away.
TEST_F(FreeTypeTextMeasureTest, AnOpenedFontIsKept) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("freetype-kept-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string copy = (dir / "ClearSans-Bold.ttf").string();
    fs::copy_file(kClearSans, copy, fs::copy_options::overwrite_existing);
    int width = 0, height = 0;
    ASSERT_TRUE(measure_.measureLine(copy, 30, "Score", width, height));
    fs::remove(copy);

    TTF_Font* sdl = TTF_OpenFont(kClearSans.c_str(), 30);
    ASSERT_NE(sdl, nullptr);
    for (const std::string text : {"Score", "Best 131072", "New Game"}) {
        EXPECT_EQ(shown(ourLine(copy, 30, text)), shown(sdlLine(sdl, text))) << text;
    }
    TTF_CloseFont(sdl);
    std::string problem;
    EXPECT_FALSE(measure_.measureLine(copy, 31, "Score", width, height, &problem));
    EXPECT_EQ(problem, "Couldn't open " + copy);
    fs::remove_all(dir);
}

// The mappings of files under dir that this process holds, one line of /proc/self/maps each.
std::vector<std::string> mappingsUnder(const fs::path& dir) {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        if (line.find(dir.string() + "/") != std::string::npos) found.push_back(line);
    }
    return found;
}

// A font's bytes are mapped once, whatever the sizes and the paths they are read under: the same file under
// another name and a copy of it share the one mapping and measure as the font does; a file of the same
// size whose bytes differ is never taken for it, and another font has a mapping of its own.
TEST_F(FreeTypeTextMeasureTest, AFontsBytesAreMappedOnceForEverySizeAndEveryPathHoldingThem) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("freetype-shared-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string original = (dir / "original.ttf").string();
    const std::string copy = (dir / "copy.ttf").string();
    const std::string linked = (dir / "linked.ttf").string();
    const std::string damaged = (dir / "damaged.ttf").string();
    const std::string other = (dir / "other.ttf").string();
    fs::copy_file(kMiniJz, original);
    fs::copy_file(kMiniJz, copy);
    fs::create_hard_link(original, linked);
    fs::copy_file(kClearSans, other);
    {
        // Same size as the font, its table directory gone.
        std::string bytes = fileBytes(kMiniJz);
        std::fill(bytes.begin(), bytes.begin() + 64, '\0');
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    ASSERT_EQ(fs::file_size(damaged), fs::file_size(original));

    struct Case {
        std::string path;
        std::string font;  // the font it measures as; empty: none
    };
    const std::vector<Case> cases = {
        {damaged, ""},     {original, kMiniJz}, {copy, kMiniJz},
        {linked, kMiniJz}, {other, kClearSans}, {damaged, ""},
    };
    const std::vector<std::string> texts = {"Score", "Best 131072", "\xe5\x85\xb3\xe5\x8d\xa1 12"};
    for (const int size : {12, 24, 30}) {
        for (const auto& c : cases) {
            int width = 0, height = 0;
            std::string problem;
            if (c.font.empty()) {
                EXPECT_FALSE(measure_.measureLine(c.path, size, "Score", width, height, &problem)) << c.path;
                continue;
            }
            TTF_Font* sdl = TTF_OpenFont(c.font.c_str(), size);
            ASSERT_NE(sdl, nullptr);
            for (const auto& text : texts) {
                EXPECT_EQ(shown(ourLine(c.path, size, text)), shown(sdlLine(sdl, text)))
                    << c.path << " at " << size << ": " << text;
            }
            TTF_CloseFont(sdl);
        }
    }
    const std::vector<std::string> mapped = mappingsUnder(dir);
    auto mappedOnce = [&](const std::string& path) {
        return std::count_if(mapped.begin(), mapped.end(), [&](const std::string& line) {
                   return line.size() >= path.size() &&
                          line.compare(line.size() - path.size(), path.size(), path) == 0;
               }) == 1;
    };
    EXPECT_EQ(mapped.size(), 2u) << ::testing::PrintToString(mapped);
    EXPECT_TRUE(mappedOnce(original)) << ::testing::PrintToString(mapped);
    EXPECT_TRUE(mappedOnce(other)) << ::testing::PrintToString(mapped);
    fs::remove_all(dir);
}

// Lines measured again, at sizes that come and go and past the number of lines a font keeps, measure as
// they did the first time, and as in a measure that never measured anything else.
TEST_F(FreeTypeTextMeasureTest, ALineMeasuredAgainMeasuresAsTheFirstTime) {
    std::vector<std::string> texts;
    for (int n = 0; n < 300; ++n) texts.push_back("Score " + std::to_string(n * 37));
    texts.push_back(std::string("ab\0cd", 5));  // measured up to its NUL
    texts.push_back(" ");
    const std::vector<int> sizes = {18, 30, 18, 44, 30};
    std::map<std::pair<int, std::string>, std::string> first;
    for (int round = 0; round < 2; ++round) {
        for (const int size : sizes) {
            for (const auto& text : texts) {
                const std::string got = shown(ourLine(kMiniJz, size, text));
                auto [at, inserted] = first.emplace(std::make_pair(size, text), got);
                if (inserted) {
                    engine::FreeTypeTextMeasure fresh;
                    int width = 0, height = 0;
                    const bool ok = fresh.measureLine(kMiniJz, size, text, width, height);
                    int ourWidth = 0, ourHeight = 0;
                    EXPECT_EQ(measure_.measureLine(kMiniJz, size, text, ourWidth, ourHeight), ok) << text;
                    EXPECT_EQ(ourWidth, width) << text << " at " << size;
                    EXPECT_EQ(ourHeight, height) << text << " at " << size;
                } else {
                    EXPECT_EQ(got, at->second) << text << " at " << size << ", round " << round;
                }
            }
        }
    }
}

// Wrap lengths from one pixel to beyond any text's width.
std::vector<int> wrapLengths() {
    std::vector<int> lengths = {0, 1, 2, 3, 4, 5, 7, 10, 13, 16, 20, 25, 30, 40, 50, 60, 75, 96, 100, 128};
    for (int w = 150; w <= 600; w += 50) lengths.push_back(w);
    lengths.push_back(2000);
    return lengths;
}

// Line breaks put into a text: after its first character, in its middle, at its end and at its start.
std::vector<std::string> withLineBreaks(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const auto& text : texts) {
        const std::vector<std::string> chars = characters(text);
        if (chars.empty()) continue;
        auto joined = [&](size_t at, const std::string& brk) {
            std::string s;
            for (size_t i = 0; i < chars.size(); ++i) {
                if (i == at) s += brk;
                s += chars[i];
            }
            if (at >= chars.size()) s += brk;
            return s;
        };
        out.push_back(joined(1, "\n"));
        out.push_back(joined(chars.size() / 2, "\n"));
        out.push_back(joined(chars.size(), "\n"));
        out.push_back(joined(0, "\n"));
        out.push_back(joined(chars.size() / 2, "\r\n"));
        out.push_back(joined(chars.size() / 2, "\n\n\n"));
    }
    return out;
}

// Texts where lines break: every kind of line break and run of them, spaces and tabs, words longer than
// the line, Chinese without spaces, broken UTF-8 and byte order marks.
const std::vector<Awkward>& wrappingTexts() {
    static const std::vector<Awkward> cases = {
        {"a lone line break", "\n"},
        {"two line breaks", "\n\n"},
        {"three line breaks", "\n\n\n"},
        {"a lone carriage return", "\r"},
        {"a lone CRLF", "\r\n"},
        {"a leading line break", "\nabc"},
        {"a trailing line break", "abc\n"},
        {"two trailing line breaks", "abc\n\n"},
        {"line breaks around", "\n\nabc def\n\n"},
        {"a line break inside", "one\ntwo"},
        {"CRLF inside", "one\r\ntwo"},
        {"CR inside", "one\rtwo"},
        {"CR CR LF", "one\r\r\ntwo"},
        {"LF CR", "one\n\rtwo"},
        {"several line breaks inside", "one\n\n\ntwo\nthree"},
        {"a space then a line break", "one \ntwo"},
        {"a line break then a space", "one\n two"},
        {"words", "the quick brown fox jumps over the lazy dog"},
        {"words with double spaces", "the  quick   brown    fox"},
        {"leading spaces", "    four spaces first"},
        {"trailing spaces", "spaces last    "},
        {"only spaces", "        "},
        {"a lone space", " "},
        {"tabs", "a\tb\tc\td\te"},
        {"tabs and spaces", "one\t two \tthree\t\tfour"},
        {"a tab alone", "\t"},
        {"a long word", "Supercalifragilisticexpialidocious"},
        {"a long word between short ones", "a Supercalifragilisticexpialidocious b"},
        {"long words", "Incomprehensibilities counterrevolutionaries"},
        {"digits", "131072 262144 524288"},
        {"a long number", "12345678901234567890"},
        {"Chinese", "\xe5\x90\x88\xe5\xb9\xb6\xe7\x9b\xb8\xe5\x90\x8c\xe6\x95\xb0\xe5\xad\x97"},
        {"Chinese with a space", "\xe6\x9d\xa5\xe7\x8e\xa9 2048"},
        {"Chinese with punctuation",
         "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c\xef\xbc\x81\xe4\xbd\xa0\xe5\xa5\xbd"},
        {"an ideographic space", "\xe6\x98\x9f\xe3\x80\x80\xe6\x98\x9f\xe3\x80\x80\xe6\x98\x9f"},
        {"a byte order mark first",
         "\xef\xbb\xbf"
         "abc def"},
        {"byte order marks inside",
         "ab\xef\xbb\xbf"
         "cd \xef\xbb\xbf\xef\xbb\xbf"
         "ef gh"},
        {"a lone byte order mark", "\xef\xbb\xbf"},
        {"a swapped byte order mark", "ab\xef\xbf\xbe cd"},
        {"a lone 0xFF", "ab\xff cd ef"},
        {"0xFF 0xFE first", "\xff\xfe ab cd"},
        {"a lone continuation byte", "a\x80 b\x80\x80 c"},
        {"a sequence cut before a space", "ab\xe4\xb8 cd"},
        {"a sequence cut at the end", "ab cd\xe4\xb8"},
        {"a sequence cut before a line break", "ab\xe4\xb8\ncd"},
        {"an overlong slash", "ok\xc0\xaf x y"},
        {"an encoded surrogate", "x\xed\xa0\x80y z"},
        {"a five-byte form", "x\xf8\x88\x80\x80\x80y z"},
        {"a six-byte form", "x\xfc\x84\x80\x80\x80\x80y z"},
        {"past the last code point", "x\xf4\x90\x80\x80y z"},
        {"a NUL inside", std::string("ab cd\0ef gh", 11)},
        {"combining marks",
         "e\xcc\x81"
         "e\xcc\x81 a\xcc\x81\xcc\x81\xcc\x81 x"},
        {"ligature letters", "office affluent fifty"},
        {"a zero-width space", "one\xe2\x80\x8btwo three"},
        {"a no-break space", "one\xc2\xa0two three"},
        {"a control character", "a\x01 b\x02 c"},
        {"a long line", std::string(300, 'W')},
        {"a long line of words",
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += "word" + std::to_string(i) + (i % 3 == 0 ? "  " : " ");
             return s;
         }()},
        {"many lines",
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += std::to_string(i) + "\n";
             return s;
         }()},
        {"a long Chinese line",
         [] {
             std::string s;
             for (int i = 0; i < 60; ++i) s += "\xe6\x98\x9f";
             return s;
         }()},
    };
    return cases;
}

std::vector<std::string> wrappingStrings() {
    std::vector<std::string> texts;
    for (const auto& c : wrappingTexts()) texts.push_back(c.text);
    return texts;
}

// The labels the games wrap: the first menu's tip to 2048 (18 px on the design scale, as wide as the
// button beside it) and the 2048 tiles' numbers (as wide as the tile).
TEST_F(FreeTypeTextMeasureTest, TheGamesWrappedLabelsMeasureAsSdlTtfDoes) {
    std::vector<std::string> texts = tableTexts();
    const std::vector<std::string> numbers = shownNumbers();
    texts.insert(texts.end(), numbers.begin(), numbers.end());
    std::vector<int> widths;
    for (int w = 20; w <= 300; w += 4) widths.push_back(w);
    expectWrappedSameAsSdl(assetFonts(), {9, 12, 14, 18, 20, 24, 27, 30, 36, 40, 45, 50, 54, 60, 72, 90},
                           widths, texts);
}

TEST_F(FreeTypeTextMeasureTest, StringTablesWrapAsSdlTtfDoes) {
    expectWrappedSameAsSdl(assetFonts(), {6, 9, 12, 18, 24, 31, 45, 60, 90, 120}, wrapLengths(),
                           tableTexts());
}

TEST_F(FreeTypeTextMeasureTest, StringTablesWithLineBreaksWrapAsSdlTtfDoes) {
    expectWrappedSameAsSdl(assetFonts(), {7, 13, 18, 24, 40, 77, 120}, wrapLengths(),
                           withLineBreaks(tableTexts()));
}

TEST_F(FreeTypeTextMeasureTest, AwkwardTextsWrapAsSdlTtfDoes) {
    std::vector<std::string> texts = wrappingStrings();
    const std::vector<std::string> awkward = awkwardStrings();
    texts.insert(texts.end(), awkward.begin(), awkward.end());
    expectWrappedSameAsSdl(assetFonts(), {6, 8, 11, 15, 18, 24, 33, 48, 64, 90, 120}, wrapLengths(), texts);
}

TEST_F(FreeTypeTextMeasureTest, RandomTableStringsWithBreaksWrapAsSdlTtfDoes) {
    std::vector<std::string> texts;
    std::mt19937 random(96);
    const char* breaks[] = {" ", "  ", "\t", "\n", "\r\n", "\r", "\n\n", " \n"};
    for (const auto& s : randomTableStrings(150)) {
        std::vector<std::string> chars = characters(s);
        std::string text;
        for (const auto& c : chars) {
            text += c;
            if (random() % 5 == 0) text += breaks[random() % std::size(breaks)];
        }
        texts.push_back(text);
    }
    expectWrappedSameAsSdl(assetFonts(), {10, 18, 26, 50}, wrapLengths(), texts);
}

// Each wrapping case by name at the size of the first menu's tip, at a few widths.
TEST_F(FreeTypeTextMeasureTest, EachWrappingTextMeasuresAsSdlTtfDoes) {
    for (const std::string& font : {kClearSans, kMiniJz}) {
        TTF_Font* sdl = TTF_OpenFont(font.c_str(), 18);
        ASSERT_NE(sdl, nullptr) << TTF_GetError();
        for (const auto& c : wrappingTexts()) {
            for (int wrap : {0, 1, 30, 96}) {
                for (int align :
                     {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT}) {
                    EXPECT_EQ(shown(ourWrapped(font, 18, c.text, wrap, align)),
                              shown(sdlWrapped(sdl, c.text, wrap, align)))
                        << c.name << " in " << fs::path(font).filename().string() << " wrapped at " << wrap
                        << ", align " << align;
                }
            }
        }
        TTF_CloseFont(sdl);
    }
}

}  // namespace
