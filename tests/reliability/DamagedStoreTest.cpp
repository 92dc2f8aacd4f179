// The whole program on a damaged store: truncated, scribbled, replaced, unreadable, in a folder that is
// missing or read-only. It starts and plays every time; an unreadable file is kept aside exactly as found
// and said once, and an unwritable store lets the game go on and says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "FileBytes.h"
#include "GameRun.h"
#include "tools/monkey/DumpChecker.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kStoreFile = "store.sqlite";
constexpr const char* kReadProblem = "could not be read";
constexpr const char* kWriteProblem = "cannot be written";
// The host stays silent, so a store at its defaults opens the number-path menu, like the seeded one.
const std::vector<std::string> kSilentHost = {"--host", "silent"};
const char* const kSavedBoard =
    "4;4;0;1;0;2;0;0;0;0;0;0;0;5;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"
    "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";
// Progress worth losing: a number-path level, chances, a 2048 top score, a star best score and board.
const std::string kProgress = std::string(
                                  "store-set int playing_game_index 0\n"
                                  "store-set int level 7\n"
                                  "store-set int chance_count 1500\n"
                                  "store-set int topscore 4096\n"
                                  "store-set int max_score 12345\n"
                                  "store-set string last_stars ") +
                              kSavedBoard + "\n";
// The store as found, then the menu, then a level of the number-path game.
constexpr const char* kPlay = "dump\nwait 2.5\ndump\ntap 240 320\nwait 3\ndump";

// A fresh seed each run, or GS_DAMAGE_SEED to replay the one a failure printed.
uint32_t damageSeed() {
    const char* given = std::getenv("GS_DAMAGE_SEED");
    return given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10))
                            : std::random_device()();
}

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

std::vector<std::string> damagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(kStoreFile) + ".damaged-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            out.push_back(entry.path().string());
        }
    }
    return out;
}

// Checks the run opened a menu and then the number-path board, with every dump sound. Bytes flipped inside
// a stored value pass every check a store can make, so after flips the stored values may be anything.
void expectPlays(const GameRun& run, const std::string& what, bool storedValuesMayBeScribbled = false) {
    ASSERT_EQ(run.status, 0) << what << ": " << run.errorText;
    ASSERT_EQ(run.dumps.size(), 3u) << what << ": " << run.errorText;
    for (const json& dump : run.dumps) {
        json parsed;
        std::vector<std::string> problems = DumpChecker::check(dump.dump(), parsed);
        if (storedValuesMayBeScribbled) {
            problems.erase(std::remove_if(problems.begin(), problems.end(),
                                          [](const std::string& p) { return p.rfind("stored ", 0) == 0; }),
                           problems.end());
        }
        EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems.front());
    }
    // A stored game index the shell does not know (not a whole number from 0 to 2) is routed as if none
    // were stored: to the star game when it may be shown, otherwise to the number-path game. Flipped
    // bytes can land on either switch; a run routed to the star game stays on its menu (the tap that
    // opens the number-path board falls beside the star menu's buttons).
    const json& stored = run.dumps[0].at("store");
    const json& index = stored.value("playing_game_index", json(0));
    if (storedValuesMayBeScribbled) {
        const bool known = index.is_number_integer() && index.get<long>() >= 0 && index.get<long>() <= 2;
        const bool starShown = stored.value("can_show_glimmo_game", json(false)) == json(true);
        if (known ? index.get<long>() != 0 : starShown) {
            EXPECT_EQ(DumpChecker::screenClass(run.dumps[1]), "GameMenuLayer") << what << ", index " << index;
            return;
        }
    }
    EXPECT_EQ(DumpChecker::screenClass(run.dumps[1]), "G2MenuLayer") << what;
    EXPECT_EQ(DumpChecker::screenClass(run.dumps[2]), "G2GameLayer") << what;
}

class StoreDamage : public testing::Test {
protected:
    void SetUp() override {
        root = GameRun::makeTempDir();
        dataDir = root + "/data";
        storePath = dataDir + "/" + kStoreFile;
        const GameRun seeded = GameRun::run(dataDir, kProgress + "dump", false, kSilentHost);
        ASSERT_EQ(seeded.status, 0) << seeded.errorText;
        ASSERT_EQ(seeded.dumps.size(), 1u);
        progress = seeded.dumps[0].at("store");
        // The game may keep part of its data in the journal until it closes; a clean end folds it in.
        ASSERT_FALSE(fs::exists(storePath + "-wal") && fs::file_size(storePath + "-wal") > 0)
            << "the store's journal was left behind after a clean end";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // The game started from the damaged file: either it could still read everything, or it kept the file
    // aside as it was, said so once and started from the defaults; then it plays, and what it stores after
    // the damage lasts.
    void expectRecovered(const std::string& damaged, const std::string& what, bool mustBeKeptAside,
                         bool scribbled = false) {
        const GameRun run = GameRun::run(dataDir, kPlay, false, kSilentHost);
        expectPlays(run, what, scribbled);
        if (run.dumps.empty()) return;
        const json& found = run.dumps[0].at("store");
        const std::vector<std::string> aside = damagedCopies(dataDir);
        if (aside.empty()) {
            EXPECT_FALSE(mustBeKeptAside) << what << ": the file was read as a store";
            EXPECT_EQ(count(run.errorText, kReadProblem), 0) << what << ": " << run.errorText;
            for (auto it = found.begin(); it != found.end() && !scribbled; ++it) {
                EXPECT_EQ(DumpChecker::checkStoredValue(it.key(), it.value()), "") << what;
            }
        } else {
            ASSERT_EQ(aside.size(), 1u) << what;
            EXPECT_EQ(readBytes(aside[0]), damaged) << what << ": the damaged file was not kept as found";
            EXPECT_TRUE(found.empty())
                << what << ": a fresh store starts from the defaults, found " << found.dump();
            EXPECT_EQ(count(run.errorText, kReadProblem), 1) << what << ": " << run.errorText;
        }
        const GameRun again = GameRun::run(dataDir, kPlay, false, kSilentHost);
        expectPlays(again, what + ", second launch", scribbled);
        if (again.dumps.empty() || run.dumps.size() < 3) return;
        const json& stored = run.dumps[2].at("store");
        const json& reread = again.dumps[0].at("store");
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            EXPECT_EQ(reread.value(it.key(), json()), it.value())
                << what << ": \"" << it.key() << "\" stored after the damage did not last; "
                << again.errorText;
        }
        EXPECT_EQ(damagedCopies(dataDir).size(), aside.size()) << what;
        EXPECT_EQ(count(again.errorText, kReadProblem), 0) << what << ": " << again.errorText;
    }

    std::string root, dataDir, storePath;
    json progress;
};

TEST_F(StoreDamage, AnUndamagedStoreKeepsEveryValue) {
    const GameRun run = GameRun::run(dataDir, kPlay, false, kSilentHost);
    expectPlays(run, "undamaged");
    ASSERT_FALSE(run.dumps.empty());
    const json& found = run.dumps[0].at("store");
    for (auto it = progress.begin(); it != progress.end(); ++it) {
        EXPECT_EQ(found.value(it.key(), json()), it.value()) << it.key();
    }
    EXPECT_TRUE(damagedCopies(dataDir).empty());
    EXPECT_EQ(run.errorText, "");
}

TEST_F(StoreDamage, TruncatedAtRandomLengthsStartsAndPlays) {
    const std::string original = readBytes(storePath);
    ASSERT_GT(original.size(), 1024u);
    const uint32_t seed = damageSeed();
    std::mt19937 rng(seed);
    std::vector<size_t> lengths = {1, 99, 100, original.size() / 2, original.size() - 1};
    for (int i = 0; i < 4; ++i)
        lengths.push_back(std::uniform_int_distribution<size_t>(1, original.size() - 1)(rng));
    for (size_t length : lengths) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", truncated to " + std::to_string(length) + " bytes");
        TearDown();
        SetUp();
        const std::string damaged = original.substr(0, length);
        writeBytes(storePath, damaged);
        expectRecovered(damaged, "truncated to " + std::to_string(length), false);
    }
}

TEST_F(StoreDamage, EmptiedFileStartsFromTheDefaults) {
    writeBytes(storePath, "");
    const GameRun run = GameRun::run(dataDir, kPlay, false, kSilentHost);
    expectPlays(run, "emptied");
    ASSERT_FALSE(run.dumps.empty());
    EXPECT_TRUE(run.dumps[0].at("store").empty());
}

TEST_F(StoreDamage, FlippedBytesStartAndPlay) {
    const std::string original = readBytes(storePath);
    const uint32_t seed = damageSeed();
    std::mt19937 rng(seed);
    for (int round = 0; round < 8; ++round) {
        TearDown();
        SetUp();
        std::string damaged = original;
        const int flips = std::uniform_int_distribution<int>(1, 40)(rng);
        for (int i = 0; i < flips; ++i) {
            const size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 1)(rng);
            damaged[at] =
                static_cast<char>(damaged[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
        }
        writeBytes(storePath, damaged);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        expectRecovered(damaged, std::to_string(flips) + " flipped bytes", false, true);
    }
}

TEST_F(StoreDamage, ReplacedByGarbageIsKeptAside) {
    struct Case {
        const char* what;
        std::function<std::string(size_t)> bytes;
    } cases[] = {
        {"text", [](size_t) { return std::string("this is not a store\n"); }},
        {"random bytes of the same size",
         [](size_t size) {
             std::mt19937 rng(7);
             std::string out(size, '\0');
             for (char& c : out) c = static_cast<char>(rng());
             return out;
         }},
        {"a store header over zeros",
         [](size_t size) { return std::string("SQLite format 3") + std::string(size, '\0'); }},
    };
    const size_t size = fs::file_size(storePath);
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const std::string damaged = c.bytes(size);
        writeBytes(storePath, damaged);
        expectRecovered(damaged, c.what, true);
    }
}

TEST_F(StoreDamage, AFolderInPlaceOfTheFileIsKeptAside) {
    fs::remove(storePath);
    fs::create_directory(storePath);
    writeBytes(storePath + "/inside", "kept");
    const GameRun run = GameRun::run(dataDir, kPlay, false, kSilentHost);
    expectPlays(run, "folder in place of the store");
    const std::vector<std::string> aside = damagedCopies(dataDir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0] + "/inside"), "kept");
    EXPECT_EQ(count(run.errorText, kReadProblem), 1) << run.errorText;
}

TEST_F(StoreDamage, AFileNobodyMayReadStartsAndPlays) {
    // Run as an ordinary user: the superuser reads every file whatever its mode.
    ::chown(root.c_str(), GameRun::kNobodyId, GameRun::kNobodyId);
    ::chown(dataDir.c_str(), GameRun::kNobodyId, GameRun::kNobodyId);
    fs::permissions(storePath, fs::perms::none);
    const GameRun run = GameRun::run(dataDir, kPlay, true, kSilentHost);
    expectPlays(run, "unreadable store");
    EXPECT_GE(count(run.errorText, kReadProblem) + count(run.errorText, kWriteProblem), 1) << run.errorText;
    EXPECT_LE(count(run.errorText, kReadProblem), 1) << run.errorText;
    EXPECT_LE(count(run.errorText, kWriteProblem), 1) << run.errorText;
    // Nothing was deleted: the unreadable file is still there or kept aside.
    fs::permissions(storePath, fs::perms::owner_read, fs::perm_options::add);
    const std::vector<std::string> aside = damagedCopies(dataDir);
    EXPECT_TRUE(fs::exists(storePath) || !aside.empty());
}

TEST_F(StoreDamage, AReadOnlyFolderKeepsTheProgressAndSaysItCannotWrite) {
    ::chown(root.c_str(), GameRun::kNobodyId, GameRun::kNobodyId);
    fs::permissions(storePath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string before = readBytes(storePath);
    const GameRun run = GameRun::run(dataDir, kPlay, true, kSilentHost);
    expectPlays(run, "read-only folder");
    ASSERT_FALSE(run.dumps.empty());
    const json& found = run.dumps[0].at("store");
    for (auto it = progress.begin(); it != progress.end(); ++it) {
        EXPECT_EQ(found.value(it.key(), json()), it.value()) << it.key();
    }
    EXPECT_EQ(count(run.errorText, kWriteProblem), 1) << run.errorText;
    EXPECT_EQ(readBytes(storePath), before);
    EXPECT_TRUE(damagedCopies(dataDir).empty());
}

TEST(StoreFolder, AMissingFolderIsMadeAndKeepsWhatIsStored) {
    const std::string root = GameRun::makeTempDir();
    const std::string dataDir = root + "/not/yet/there";
    const GameRun first = GameRun::run(dataDir, kPlay, false, kSilentHost);
    expectPlays(first, "missing folder");
    const GameRun second = GameRun::run(dataDir, kPlay, false, kSilentHost);
    expectPlays(second, "missing folder, second launch");
    if (first.dumps.size() == 3 && !second.dumps.empty()) {
        EXPECT_EQ(second.dumps[0].at("store"), first.dumps[2].at("store"));
        EXPECT_FALSE(second.dumps[0].at("store").empty());
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

TEST(StoreFolder, AFolderThatCannotBeMadeLetsTheGamePlayInMemory) {
    const std::string root = GameRun::makeTempDir();
    writeBytes(root + "/file", "a file where the folder should go");
    const GameRun run = GameRun::run(root + "/file/data", kPlay, false, kSilentHost);
    expectPlays(run, "folder under a file");
    EXPECT_EQ(count(run.errorText, kWriteProblem), 1) << run.errorText;
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
