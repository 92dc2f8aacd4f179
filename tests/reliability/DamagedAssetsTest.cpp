// The whole program on damaged assets: pictures, fonts, sounds and string tables missing, cut short or full
// of noise, and an empty assets folder. Every screen script runs to its end on a damaged copy, exits cleanly
// with sound dumps and no sanitizer report, and wherever the pictures a player taps are still there it
// reaches the same screen, overlays and stored progress (stars popped, a level won, 2048 played out) as on
// the committed assets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "CaseName.h"
#include "FileBytes.h"
#include "Scenario.h"
#include "TempDir.h"
#include "tools/monkey/DumpChecker.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCommittedAssets = fs::path(GS_SOURCE_DIR) / "assets";
const fs::path kScreenScripts = fs::path(GS_SOURCE_DIR) / "tools" / "assets" / "screens";
constexpr size_t kCutBytes = 5;
// Noise after the first bytes of the real file gets past a decoder's signature check into its body.
constexpr size_t kTrueHeaderBytes = 33;
const char* const kWrongConversions = "%s %n %d %d %d %999999999d %";
const char* const kFinalShot = "final.png";
const char* const kLoopEnded = "main loop ended";
// Words of a sanitizer report on standard error.
const char* const kSanitizerWords[] = {"Sanitizer", "runtime error:", "SUMMARY:"};
// What the screen scripts tap: the buttons that enter the games and move on after a win (with the back
// button that places the next one) and the stars they pop. A sprite without its picture has size 0, so
// nobody can tap it; the cases that keep these pictures reach every screen.
const std::set<std::string> kTappedPictures = {
    "game2/menu/menu_start.png",    "glimmo/zinq.png",         "glimmo/menu_start.png",
    "glimmo/menu_restore_game.png", "game2/result/next.png",   "game2/result/goback.png",
    "glimmo/block_red.png",         "glimmo/block_blue.png",   "glimmo/block_yellow.png",
    "glimmo/block_green.png",       "glimmo/block_purple.png",
};

struct ScreenScript {
    std::string name;
    std::string text;  // without shot lines
};

const std::vector<ScreenScript>& screenScripts() {
    static const std::vector<ScreenScript> scripts = [] {
        std::vector<ScreenScript> out;
        for (const auto& entry : fs::directory_iterator(kScreenScripts)) {
            if (entry.path().extension() != ".txt") continue;
            std::istringstream lines(readBytes(entry.path()));
            std::string text, line;
            while (std::getline(lines, line)) {
                if (line.rfind("shot", 0) != 0) text += line + "\n";
            }
            out.push_back({entry.path().stem().string(), text});
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return out;
    }();
    return scripts;
}

// A folder under /tmp that is removed with this object.
class TempDir {
public:
    TempDir() { path_ = testsupport::makeTempDir("gs-assets"); }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Asset paths relative to the assets root, with '/' separators, as the games name them.
std::string assetName(const fs::path& root, const fs::path& file) {
    return file.lexically_relative(root).generic_string();
}

std::vector<fs::path> filesWhere(const fs::path& root,
                                 const std::function<bool(const std::string&)>& wanted) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && wanted(assetName(root, entry.path()))) out.push_back(entry.path());
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

using Selection = std::function<bool(const std::string&)>;

Selection picturesBut(const std::set<std::string>& kept) {
    return [kept](const std::string& name) {
        if (!endsWith(name, ".png")) return false;
        for (const std::string& button : kept) {
            if (endsWith(name, button)) return false;  // the English twin too
        }
        return true;
    };
}

Selection extension(const std::string& ext) {
    return [ext](const std::string& name) { return endsWith(name, ext); };
}

Selection exactly(const std::string& path) {
    return [path](const std::string& name) { return name == path; };
}

using Harm = std::function<void(const fs::path& file)>;

void removeFile(const fs::path& file) { fs::remove(file); }

void cutShort(const fs::path& file) { writeBytes(file, readBytes(file).substr(0, kCutBytes)); }

// The same noise for the same file name in every run.
std::string noise(size_t bytes, const std::string& fileName) {
    std::seed_seq seed(fileName.begin(), fileName.end());
    std::mt19937 random(seed);
    std::string out(bytes, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xff);
    return out;
}

void fillWithNoise(const fs::path& file) {
    writeBytes(file, noise(readBytes(file).size(), file.filename().string()));
}

void noiseAfterHeader(const fs::path& file) {
    const std::string bytes = readBytes(file);
    const size_t kept = std::min(kTrueHeaderBytes, bytes.size());
    writeBytes(file, bytes.substr(0, kept) + noise(bytes.size() - kept, file.filename().string()));
}

// The table stops in the middle of an element.
void malformXml(const fs::path& file) {
    const std::string text = readBytes(file);
    const size_t middle = text.find("<string>", text.size() / 2);
    writeBytes(file, text.substr(0, middle == std::string::npos ? text.size() / 2 : middle + 5));
}

void wrongConversions(const fs::path& file) {
    static const std::regex value("<string>[^<]*</string>");
    writeBytes(file, std::regex_replace(readBytes(file), value,
                                        std::string("<string>") + kWrongConversions + "</string>"));
}

void emptyFolder(const fs::path& root) {
    for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
}

void removeEnglish(const fs::path& root) { fs::remove_all(root / "lang"); }

struct DamageCase {
    const char* name;
    Selection files;  // none: the harm takes the assets folder itself
    Harm harm;
    // Whether the pictures the scripts tap survive, so every script reaches its screen.
    bool tappedKept;
    const char* lang;  // "" for the default language
};

const char* const kGlimmoTable = "glimmo/chinese/chinesestring.xml";
const char* const kGame2Table = "game2/chinese/chinesestring.xml";
const char* const kGlimmoTableEn = "lang/en/glimmo/chinese/chinesestring.xml";
const char* const kGame2TableEn = "lang/en/game2/chinese/chinesestring.xml";

const DamageCase kCases[] = {
    {"pictures but the tapped ones missing", picturesBut(kTappedPictures), removeFile, true, ""},
    {"pictures but the tapped ones cut short", picturesBut(kTappedPictures), cutShort, true, ""},
    {"pictures but the tapped ones noise", picturesBut(kTappedPictures), fillWithNoise, true, ""},
    {"pictures but the tapped ones noise after a true header", picturesBut(kTappedPictures), noiseAfterHeader,
     true, ""},
    {"English pictures but the tapped ones noise", picturesBut(kTappedPictures), fillWithNoise, true, "en"},
    {"every picture missing", extension(".png"), removeFile, false, ""},
    {"every picture cut short", extension(".png"), cutShort, false, ""},
    {"every picture noise", extension(".png"), fillWithNoise, false, ""},
    {"2048 font missing", exactly("fonts/ClearSans-Bold.ttf"), removeFile, true, ""},
    {"2048 font noise", exactly("fonts/ClearSans-Bold.ttf"), fillWithNoise, true, ""},
    {"2048 font noise after a true header", exactly("fonts/ClearSans-Bold.ttf"), noiseAfterHeader, true, ""},
    {"shared font missing", exactly("fonts/minijz.ttf"), removeFile, true, ""},
    {"shared font noise", exactly("fonts/minijz.ttf"), fillWithNoise, true, ""},
    {"star font missing", exactly("glimmo/minijz.ttf"), removeFile, true, ""},
    {"star font noise", exactly("glimmo/minijz.ttf"), fillWithNoise, true, ""},
    {"star font noise after a true header", exactly("glimmo/minijz.ttf"), noiseAfterHeader, true, ""},
    {"number path font missing", exactly("game2/fonts/minijz.ttf"), removeFile, true, ""},
    {"number path font noise", exactly("game2/fonts/minijz.ttf"), fillWithNoise, true, ""},
    {"every font cut short", extension(".ttf"), cutShort, true, ""},
    {"sounds missing", extension(".mp3"), removeFile, true, ""},
    {"sounds cut short", extension(".mp3"), cutShort, true, ""},
    {"sounds noise", extension(".mp3"), fillWithNoise, true, ""},
    {"star table missing", exactly(kGlimmoTable), removeFile, true, ""},
    {"star table malformed", exactly(kGlimmoTable), malformXml, true, ""},
    {"star table noise", exactly(kGlimmoTable), fillWithNoise, true, ""},
    {"star table wrong conversions", exactly(kGlimmoTable), wrongConversions, true, ""},
    {"number path table missing", exactly(kGame2Table), removeFile, true, ""},
    {"number path table malformed", exactly(kGame2Table), malformXml, true, ""},
    {"number path table wrong conversions", exactly(kGame2Table), wrongConversions, true, ""},
    {"English star table missing", exactly(kGlimmoTableEn), removeFile, true, "en"},
    {"English star table malformed", exactly(kGlimmoTableEn), malformXml, true, "en"},
    {"English star table wrong conversions", exactly(kGlimmoTableEn), wrongConversions, true, "en"},
    {"English number path table missing", exactly(kGame2TableEn), removeFile, true, "en"},
    {"English number path table malformed", exactly(kGame2TableEn), malformXml, true, "en"},
    {"English number path table wrong conversions", exactly(kGame2TableEn), wrongConversions, true, "en"},
    {"English folder missing", nullptr, removeEnglish, true, "en"},
    {"assets folder empty", nullptr, emptyFolder, false, ""},
};

// What one run left: its output, standard error and whether it drew the final frame.
struct ScriptRun {
    scenario::Result result;
    bool shotWritten = false;
};

ScriptRun play(const ScreenScript& script, const fs::path& assets, const std::string& lang) {
    scenario::Scenario game;
    game.option("--assets", assets.string());
    if (!lang.empty()) game.option("--lang", lang);
    const fs::path shot = fs::path(game.dataDir()) / kFinalShot;
    ScriptRun run;
    run.result = game.run(script.text + "shot " + shot.string() + "\ndump\n");
    std::error_code ec;
    run.shotWritten = fs::file_size(shot, ec) > 0 && !ec;
    return run;
}

// Runs job(i) for i in [0, count) on every core.
void inParallel(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    const size_t threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), count));
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    }
    for (auto& thread : pool) thread.join();
}

// Problems every run must be free of, damaged or not: a bad exit, a dump that does not parse or breaks
// an invariant, a script line the runner refused, a sanitizer report.
std::vector<std::string> soundnessProblems(const ScriptRun& run) {
    std::vector<std::string> problems;
    const scenario::Result& r = run.result;
    if (r.exitCode != 0) problems.push_back("exit status " + std::to_string(r.exitCode));
    for (const std::string& line : r.lines) {
        if (line.empty() || line[0] != '{') {
            if (line != kLoopEnded) problems.push_back("unexpected output: " + line);
            continue;
        }
        json parsed;
        for (const std::string& p : DumpChecker::check(line, parsed)) problems.push_back("dump: " + p);
        if (!parsed.is_discarded() && parsed.is_object() && DumpChecker::screenClass(parsed).empty()) {
            problems.push_back("a dump without a screen");
        }
    }
    for (const char* word : kSanitizerWords) {
        if (r.errorText.find(word) != std::string::npos) problems.push_back("standard error: " + r.errorText);
    }
    // The runner's own refusals start their line with "error: " (a library's message may hold the word).
    if (r.errorText.rfind("error: ", 0) == 0 || r.errorText.find("\nerror: ") != std::string::npos)
        problems.push_back("refused: " + r.errorText);
    return problems;
}

// The files a run said were damaged, one entry per line of standard error that says so, as asset names
// relative to the assets folder.
std::vector<std::string> reportedDamage(const scenario::Result& result, const fs::path& assets) {
    std::vector<std::string> files;
    std::istringstream lines(result.errorText);
    std::string line;
    const std::string prefix = "glimmospecial: " + assets.string() + "/";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t end = line.find(": ", prefix.size());
        files.push_back(
            line.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size()));
    }
    return files;
}

// Where a run ended: the screen, the overlays showing and the stored values.
struct Arrival {
    std::string screen;
    std::vector<std::string> showing;
    json store;
};

Arrival arrivalOf(const ScriptRun& run) {
    const json& last = run.result.lastDump();
    return {DumpChecker::screenClass(last), DumpChecker::screensShowing(last), last.at("store")};
}

std::string describe(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return "[" + out + "]";
}

// The runs on the committed assets, per language and script, made once.
const std::map<std::string, ScriptRun>& undamagedRuns(const std::string& lang) {
    static std::map<std::string, std::map<std::string, ScriptRun>> byLang;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    auto found = byLang.find(lang);
    if (found != byLang.end()) return found->second;
    const auto& scripts = screenScripts();
    std::vector<ScriptRun> runs(scripts.size());
    inParallel(scripts.size(), [&](size_t i) { runs[i] = play(scripts[i], kCommittedAssets, lang); });
    std::map<std::string, ScriptRun>& out = byLang[lang];
    for (size_t i = 0; i < scripts.size(); ++i) out[scripts[i].name] = std::move(runs[i]);
    return out;
}

TEST(DamagedAssetsTest, ScreenScriptsWalkEveryScreenOnTheCommittedAssets) {
    std::set<std::string> reached;
    for (const auto& [name, run] : undamagedRuns("")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(soundnessProblems(run), std::vector<std::string>{});
        ASSERT_FALSE(run.result.dumps.empty());
        EXPECT_TRUE(run.shotWritten);
        for (const auto& screen : arrivalOf(run).showing) reached.insert(screen);
    }
    for (const auto& screen : DumpChecker::allScreenNames()) EXPECT_EQ(reached.count(screen), 1u) << screen;
    // The committed assets are all sound: nothing is said about them.
    for (const auto& [name, run] : undamagedRuns("")) {
        EXPECT_EQ(reportedDamage(run.result, kCommittedAssets), std::vector<std::string>{}) << name;
    }
}

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedAssets : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedAssets, EveryScreenScriptRunsAndReachesItsScreen) {
    const DamageCase& damage = GetParam();
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const fs::path assets = temp.path() / "assets";
    fs::copy(kCommittedAssets, assets, fs::copy_options::recursive);
    if (damage.files) {
        const std::vector<fs::path> files = filesWhere(assets, damage.files);
        ASSERT_FALSE(files.empty()) << "the case damages no file";
        for (const fs::path& file : files) damage.harm(file);
    } else {
        damage.harm(assets);
    }

    const auto& scripts = screenScripts();
    const auto& undamaged = undamagedRuns(damage.lang);
    std::vector<ScriptRun> runs(scripts.size());
    inParallel(scripts.size(), [&](size_t i) { runs[i] = play(scripts[i], assets, damage.lang); });

    // The damaged files still there (a removed one is missing, not damaged).
    std::set<std::string> damagedNames;
    if (damage.files) {
        for (const fs::path& file : filesWhere(assets, damage.files))
            damagedNames.insert(assetName(assets, file));
    }
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(scripts[i].name);
        const ScriptRun& run = runs[i];
        EXPECT_EQ(soundnessProblems(run), std::vector<std::string>{});
        // What is said names damaged files only, each once.
        const std::vector<std::string> said = reportedDamage(run.result, assets);
        EXPECT_EQ(std::set<std::string>(said.begin(), said.end()).size(), said.size())
            << run.result.errorText;
        for (const std::string& file : said) EXPECT_EQ(damagedNames.count(file), 1u) << file;
        const bool ended = !run.result.lines.empty() && run.result.lines.back() == kLoopEnded;
        // Without its buttons the taps stay on the menu, where the back key rightly ends the program.
        if (!damage.tappedKept && ended && scripts[i].text.find("key back") != std::string::npos) continue;
        ASSERT_FALSE(run.result.dumps.empty());
        EXPECT_TRUE(run.shotWritten) << "the final frame was not drawn";
        if (!damage.tappedKept) continue;
        const Arrival expected = arrivalOf(undamaged.at(scripts[i].name));
        const Arrival arrived = arrivalOf(run);
        EXPECT_EQ(arrived.screen, expected.screen);
        EXPECT_EQ(describe(arrived.showing), describe(expected.showing));
        EXPECT_EQ(arrived.store.dump(), expected.store.dump()) << "the games played differently";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedAssets, testing::ValuesIn(kCases), testcase::CaseName());

void emptyFile(const fs::path& file) { writeBytes(file, ""); }

// A damaged file that a screen loads, maybe many times (a font at several sizes, a sound on every pop), is
// said in exactly one line that names it and what is wrong, and play goes on to the same screen.
TEST(DamagedAssetsTest, EachDamagedFileIsSaidOnceWithWhatIsWrong) {
    struct Case {
        const char* name;
        const char* file;
        Harm harm;
        const char* script;
        const char* problem;  // a word of what the line says is wrong
    } cases[] = {
        {"a picture cut short", "glimmo/title_glimmo.png", cutShort, "star-menu", "picture"},
        {"a picture of noise", "game2/result/win.png", fillWithNoise, "g2-win", "picture"},
        {"a zero-byte font", "glimmo/minijz.ttf", emptyFile, "star-praise", "font"},
        {"a font cut short", "fonts/ClearSans-Bold.ttf", cutShort, "g3-game", "font"},
        {"a sound of noise after its header", "glimmo/audio/broken.mp3", noiseAfterHeader, "star-praise",
         "MP3"},
        {"a zero-byte sound", "glimmo/audio/select.mp3", emptyFile, "star-select", "sound"},
        {"a sound cut short", "glimmo/audio/broken.mp3", cutShort, "star-praise", "ID3"},
        {"a string table cut off", kGlimmoTable, malformXml, "star-level-intro", "property list"},
        {"a string table of noise", kGame2Table, fillWithNoise, "g2-announcement", "property list"},
    };
    const auto& undamaged = undamagedRuns("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        ASSERT_FALSE(temp.path().empty());
        const fs::path assets = temp.path() / "assets";
        fs::copy(kCommittedAssets, assets, fs::copy_options::recursive);
        c.harm(assets / c.file);
        const auto script = std::find_if(screenScripts().begin(), screenScripts().end(),
                                         [&](const ScreenScript& s) { return s.name == c.script; });
        ASSERT_NE(script, screenScripts().end());
        const ScriptRun run = play(*script, assets, "");
        EXPECT_EQ(soundnessProblems(run), std::vector<std::string>{});
        EXPECT_EQ(reportedDamage(run.result, assets), std::vector<std::string>{c.file})
            << run.result.errorText;
        const std::string line = "glimmospecial: " + (assets / c.file).string() + ": ";
        const size_t at = run.result.errorText.find(line);
        ASSERT_NE(at, std::string::npos);
        const std::string said = run.result.errorText.substr(at, run.result.errorText.find('\n', at) - at);
        EXPECT_NE(said.find(c.problem), std::string::npos) << said;
        EXPECT_EQ(arrivalOf(run).screen, arrivalOf(undamaged.at(c.script)).screen) << "play goes on";
    }
}

}  // namespace
