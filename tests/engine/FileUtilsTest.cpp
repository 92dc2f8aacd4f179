// Asset lookup: the search order, paths that try to leave the roots, and the property-list reader on
// good and bad files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Builds two search roots in a fresh temporary folder and points the shared FileUtils at them, the
// extra root ahead of the assets. The tests then read through files() and compare the text they
// get with what write() put there.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = testsupport::makeTempDir("gs-files");
        extra_ = base_ + "/lang/en";
        assets_ = base_ + "/assets";
        write(assets_ + "/both.txt", "from assets");
        // The same name in both roots with different text, so the text read back tells which root
        // answered.
        write(extra_ + "/both.txt", "from the extra root");
        write(assets_ + "/only-assets.txt", "assets only");
        write(assets_ + "/glimmo/audio/pop.mp3", "mp3");
        // This file really exists one level above the assets root. A request for it that gives
        // nothing was therefore refused, not merely missing.
        write(base_ + "/secret.txt", "outside the roots");
        saved_ = files().getSearchPaths();
        files().setSearchPaths({extra_, assets_});
    }
    void TearDown() override {
        // FileUtils is shared by the whole process, so the former roots go back before the folder
        // behind the present ones is removed.
        files().setSearchPaths(saved_);
        // With an error code remove_all reports a failure instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    static engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
    static void write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a test reads it. Opening it also empties an existing file, which lets a test
        // write the same path again.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string base_, extra_, assets_;
    std::vector<std::string> saved_;
};

// Each request is resolved against the roots in turn. For example "glimmo/../only-assets.txt" ends
// inside the assets root and is read, while "glimmo/../../secret.txt" ends beside it and is
// refused, though both contain "..".
TEST_F(FileUtilsTest, RootsAreSearchedInOrderAndPathsMayNotClimbOut) {
    struct Case {
        const char* name;
        std::string request;
        std::string expectedText;  // empty: refused or missing
    } cases[] = {
        {"the extra root comes first", "both.txt", "from the extra root"},
        {"the assets root is the fallback", "only-assets.txt", "assets only"},
        {"sub-folders resolve", "glimmo/audio/pop.mp3", "mp3"},
        {"a detour that stays inside is fine", "glimmo/../only-assets.txt", "assets only"},
        {"missing files give nothing", "nothing.txt", ""},
        {"climbing out is refused", "../secret.txt", ""},
        {"climbing out through a folder is refused", "glimmo/../../secret.txt", ""},
        {"an absolute path outside the roots is refused", base_ + "/secret.txt", ""},
        {"an absolute path inside a root is taken", assets_ + "/only-assets.txt", "assets only"},
        {"an absolute path that climbs out of a root is refused", assets_ + "/../secret.txt", ""},
        {"a folder is not a file", "glimmo", ""},
        {"the empty name is nothing", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().getStringFromFile(c.request), c.expectedText) << c.name;
        // Existence must agree with reading: whatever gives no text must also be reported as not
        // there. An existing but empty file would not fit this table, as an empty expected text
        // stands for no file.
        EXPECT_EQ(files().isFileExist(c.request), !c.expectedText.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, TheFullPathNamesTheRootThatHasTheFile) {
    // Compared as paths rather than strings, so a doubled separator in the result makes no
    // difference.
    EXPECT_EQ(fs::path(files().fullPathForFilename("both.txt")), fs::path(extra_) / "both.txt");
    EXPECT_EQ(fs::path(files().fullPathForFilename("only-assets.txt")),
              fs::path(assets_) / "only-assets.txt");
    // With the extra root gone the same name must now come from the assets, so the answer found
    // under the old roots may not be reused.
    files().setSearchPaths({assets_});
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from assets");
}

// Only string entries directly in the top dictionary count. In the case with other kinds of
// values, "s" is kept, while "x" inside the inner dictionary must not surface in the result.
// Malformed input yields an empty map, not the entries read before the error.
TEST_F(FileUtilsTest, PropertyListsGiveTheirStringEntries) {
    struct Case {
        const char* name;
        const char* xml;
        engine::ValueMap expected;
    } cases[] = {
        {"plain strings",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>level_target</key><string>Target</string><key>score</key><string>Score: "
         "</string></dict></plist>",
         {{"level_target", "Target"}, {"score", "Score: "}}},
        {"entities, CDATA, UTF-8 and empty strings",
         "<plist><dict><key>a</key><string>1 &lt; 2 &amp; "
         "3</string><key>b</key><string><![CDATA[<b>]]></string>"
         "<key>c</key><string>\xe6\x98\x9f</string><key>d</key><string/></dict></plist>",
         {{"a", "1 < 2 & 3"}, {"b", "<b>"}, {"c", "\xe6\x98\x9f"}, {"d", ""}}},
        {"other kinds of values are skipped",
         "<plist><dict><key>n</key><integer>3</integer><key>t</key><true/><key>s</key><string>kept</string>"
         "<key>inner</key><dict><key>x</key><string>nested</string></dict><key>list</key><array/></dict></"
         "plist>",
         {{"s", "kept"}}},
        {"a key without a value is skipped",
         "<plist><dict><key>s</key><string>v</string><key>lost</key></dict></plist>",
         {{"s", "v"}}},
        {"malformed XML gives nothing", "<plist><dict><key>a</key><string>b</dict>", {}},
        {"no plist root gives nothing", "<dict><key>a</key><string>b</string></dict>", {}},
        {"a plist without a dictionary gives nothing",
         "<plist><array><string>b</string></array></plist>",
         {}},
        {"not XML at all gives nothing", "level=1", {}},
        {"an empty file gives nothing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FileUtils::parsePropertyList(c.xml), c.expected) << c.name;
        // Every case goes through the same file name, so the reader has to see the new contents
        // each time; a table remembered by name would give the previous case's entries.
        write(assets_ + "/table.xml", c.xml);
        EXPECT_EQ(files().getValueMapFromFile("table.xml"), c.expected) << c.name << " (from a file)";
    }
    // A missing file gives the same empty map as a malformed one, so callers cannot tell the two
    // apart by the result.
    EXPECT_TRUE(files().getValueMapFromFile("missing.xml").empty());
}

}  // namespace
