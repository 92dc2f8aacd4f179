// The key-value store: every set is read back at once, synced to the disk by the store's writer (never
// on the thread that set it) before it is reported, and a reported set survives a kill right after it;
// damaged files are kept aside and a fresh store starts, an unwritable place keeps the game going in
// memory (StoreFaultTest makes the file refuse writes), and typed reads fall back to defaults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "SyncCountingVfs.h"
#include "TempDir.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own folder and removes it on destruction. As a member of the fixture it
// outlives TearDown, so the store has been pointed elsewhere before the folder goes.
class TempDir {
public:
    TempDir() { path_ = testsupport::makeTempDir("gs-store"); }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Names the path first and asks for the instance second, so the reference returned belongs to that
// path. Tests also call it again with the same path, both to reopen after closeStore() and while
// the store is still open.
engine::UserDefault& storeAt(const std::string& path) {
    engine::UserDefault::setStorePath(path);
    return *engine::UserDefault::getInstance();
}

// A store file written through the store itself, closed so everything is in the main file.
void writeStore(const std::string& path, int rows) {
    engine::UserDefault& store = storeAt(path);
    // Row i holds 200 copies of one letter, 'a' for row 0 and 'b' for row 27. With 40 rows that is
    // 8000 bytes of values, enough for the cuts and scribbles further down to land inside the
    // data.
    for (int i = 0; i < rows; ++i)
        store.setStringForKey("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    // The damage tests read this key with a default of 1, so 5 means the old row was read and 1
    // means it was not.
    store.setIntegerForKey("level", 5);
    engine::UserDefault::closeStore();
}

class StoreTest : public ::testing::Test {
protected:
    // Takes the observer away before leaving the path, so reports from a later test do not land in
    // the globals an earlier one filled.
    void TearDown() override {
        engine::UserDefault::getInstance()->setObserver(nullptr);
        engine::UserDefault::setStorePath("");
    }
    TempDir dir;
};

// Assigned in the child after the fork; the parent's copy stays -1.
int reportFd = -1;
// The newline is what the parent splits reports at, so keys and values sent this way must not
// contain one. write() hands the line straight to the kernel, with no buffer in the process that a
// SIGKILL could take along.
void reportToPipe(const std::string& key, const std::string& value) {
    const std::string line = key + "=" + value + "\n";
    ssize_t written = ::write(reportFd, line.data(), line.size());
    (void)written;
}

// Runs writeForever in a child on the store at path, reporting every durable set on a pipe, and kills it
// with SIGKILL once it has reported `reports` sets; returns those reports as "key=value".
std::vector<std::string> killAfterReports(const std::string& path, int reports,
                                          const std::function<void(engine::UserDefault&)>& writeForever) {
    // A failed pipe or fork gives an empty list, which callers catch by asserting the number of
    // reports. The child may get further than the last report read here, so the store can hold
    // more than the returned list but must not hold less.
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        reportFd = fds[1];
        // Opened after the fork, so that the database connection and the writer's thread belong to
        // the child: threads do not survive a fork, and SQLite connections must not be carried
        // across one.
        engine::UserDefault& store = storeAt(path);
        store.setObserver(reportToPipe);
        writeForever(store);
        // Reached if writeForever returns, which it is not meant to do; the exit status then fails
        // the WIFSIGNALED check. _exit skips the exit handlers and static destructors the child
        // inherited from the test runner.
        _exit(1);
    }
    // Without this the parent would hold a write end itself, and a child that died early would
    // leave the read below waiting for ever instead of seeing the end of the pipe.
    close(fds[1]);
    std::vector<std::string> reported;
    std::string pending;
    char c;
    // Reading one byte at a time lets the loop stop at the newline of the last wanted report, so
    // the kill follows at once. A line cut off by the end of the pipe stays in pending and is not
    // returned.
    while (static_cast<int>(reported.size()) < reports && read(fds[0], &c, 1) == 1) {
        if (c != '\n') {
            pending += c;
            continue;
        }
        reported.push_back(pending);
        pending.clear();
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before a caller opens the
    // same store.
    waitpid(child, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
    return reported;
}

TEST_F(StoreTest, EveryReportedSetSurvivesAKillRightAfterIt) {
    const std::string path = dir.file("store.sqlite");
    constexpr int kReportsBeforeKill = 25;
    const std::vector<std::string> reported =
        killAfterReports(path, kReportsBeforeKill, [](engine::UserDefault& store) {
            // The loop has no end on purpose: the kill must find the child in the midst of its
            // sets. With a flush after i = 3, 7, 11 and so on, up to four sets are waiting at a
            // time.
            for (int i = 0;; ++i) {
                store.setIntegerForKey("count" + std::to_string(i), i);
                // A few sets wait for the writer at a time, as a player's sets do.
                if (i % 4 == 3) engine::UserDefault::flush();
            }
        });
    ASSERT_EQ(static_cast<int>(reported.size()), kReportsBeforeKill);

    engine::UserDefault& reopened = storeAt(path);
    for (int i = 0; i < kReportsBeforeKill; ++i) {
        // Report i must belong to set i, so this checks the order as well: reported[7] has to be
        // "count7=7". Keys beyond the 25 reported may exist and are not looked at.
        EXPECT_EQ(reported[i], "count" + std::to_string(i) + "=" + std::to_string(i));
        EXPECT_EQ(reopened.getIntegerForKey("count" + std::to_string(i), -1), i) << "key count" << i;
    }
}

TEST_F(StoreTest, ABatchSurvivesAKillWholeOrNotAtAll) {
    const std::string path = dir.file("store.sqlite");
    const std::vector<std::string> keys = {"level_index", "game_score", "last_stars"};
    constexpr int kReportsBeforeKill = 40;
    const std::vector<std::string> reported =
        killAfterReports(path, kReportsBeforeKill, [&](engine::UserDefault& store) {
            for (int i = 0;; ++i) {
                // The three keys get the same number i, so a batch that was only partly kept shows
                // up as keys that disagree.
                std::vector<std::pair<std::string, engine::UserDefault::Value>> batch;
                for (const std::string& key : keys) {
                    batch.push_back({key, {engine::UserDefault::Value::Type::INTEGER, std::to_string(i)}});
                }
                store.setValues(batch);
                if (i % 4 == 3) engine::UserDefault::flush();
            }
        });
    ASSERT_EQ(static_cast<int>(reported.size()), kReportsBeforeKill);

    engine::UserDefault& reopened = storeAt(path);
    const int batch = reopened.getIntegerForKey(keys[0], -1);
    // Each batch gives three reports, so 40 reports cover batches 0 to 12 in full and the first
    // key of batch 13. Only the full ones are counted: 40 / 3 - 1 = 12 is the lowest number
    // accepted.
    EXPECT_GE(batch, kReportsBeforeKill / static_cast<int>(keys.size()) - 1) << "a reported batch was lost";
    for (const std::string& key : keys) EXPECT_EQ(reopened.getIntegerForKey(key, -1), batch) << key;
}

// The store's own files (the database and its journals) with writes that have not been synced yet.
std::vector<std::string> unsyncedFilesOf(const std::string& path) {
    // Files are matched by the start of their names, which takes in the journals beside the
    // database. The path must therefore be spelled as the counting layer sees it, in its absolute
    // form.
    std::vector<std::string> unsynced;
    for (const auto& [name, counts] : enginetest::SyncCountingVfs::counts()) {
        if (name.rfind(path, 0) == 0 && counts.unsyncedWrites > 0) unsynced.push_back(name);
    }
    return unsynced;
}

int syncsOf(const std::string& path) {
    int syncs = 0;
    for (const auto& [name, counts] : enginetest::SyncCountingVfs::counts()) {
        if (name.rfind(path, 0) == 0) syncs += counts.syncs;
    }
    return syncs;
}

// Checked by the observer, on the writer's thread, when it hears of a set.
std::vector<std::string> unsyncedWhenHeard;
// Filled on the writer's thread without a lock; the test reads it after flush() has returned, when
// the sets made so far have been reported.
std::vector<std::string> heardInOrder;
// Must be set before the observer is installed, since the observer reads it from the writer's
// thread.
std::string syncCheckedPath;
// Takes its sample at the moment of the report: a file with writes still unsynced then is noted
// with the key. The list staying empty is what shows that the sync came first.
void checkSyncedWhenHeard(const std::string& key, const std::string& value) {
    heardInOrder.push_back(key + "=" + value);
    for (const std::string& file : unsyncedFilesOf(syncCheckedPath))
        unsyncedWhenHeard.push_back(key + " " + file);
}

TEST_F(StoreTest, EverySetIsSyncedBeforeItIsHeardAndNeverOnTheThreadThatSetIt) {
    // Registered before the store opens, so that the store's files go through it from the start.
    enginetest::SyncCountingVfs vfs;
    ASSERT_TRUE(vfs.registered());
    // The counts are kept under the full names SQLite opens, so a relative path would match none
    // of them and the checks would pass or fail for nothing.
    const std::string path = fs::absolute(dir.file("store.sqlite")).string();
    syncCheckedPath = path;
    unsyncedWhenHeard.clear();
    heardInOrder.clear();
    engine::UserDefault& store = storeAt(path);
    store.setIntegerForKey("level", 1);
    ASSERT_TRUE(engine::UserDefault::flush());
    // The first set and its flush get the creation of the file over with, so its syncs are not
    // credited to the sets below. The observer comes later still, which is why level=1 is not
    // among the expected reports.
    const int syncsOpening = syncsOf(path);
    store.setObserver(checkSyncedWhenHeard);
    // A new key, a changed value of a key already there, and every type.
    const std::vector<std::function<void()>> sets = {
        [&] { store.setIntegerForKey("level", 2); },
        [&] { store.setIntegerForKey("game_score", 120); },
        [&] { store.setStringForKey("last_stars", std::string(300, '1')); },
        [&] { store.setBoolForKey("music", false); },
        [&] { store.setIntegerForKey("level", 3); },
        [&] {
            store.setValues(
                {{"level", {engine::UserDefault::Value::Type::INTEGER, "4"}},
                 {"last_stars", {engine::UserDefault::Value::Type::STRING, std::string(300, '2')}}});
        },
    };
    // Seven reports for six sets, because the last set is a batch of two keys, heard in the order
    // given.
    const std::vector<std::string> expected = {
        "level=2", "game_score=120", "last_stars=" + std::string(300, '1'), "music=false",
        "level=3", "level=4",        "last_stars=" + std::string(300, '2')};
    for (const auto& set : sets) set();
    // Read back at once, whatever the writer has done so far.
    EXPECT_EQ(store.getIntegerForKey("level", 0), 4);
    EXPECT_EQ(store.getStringForKey("last_stars", ""), std::string(300, '2'));
    ASSERT_TRUE(engine::UserDefault::flush());
    EXPECT_EQ(heardInOrder, expected);
    EXPECT_EQ(unsyncedWhenHeard, std::vector<std::string>{}) << "heard while written but not on the disk";
    // Six calls need at least six syncs: the batch of two keys may share one, but separate sets
    // may not be merged into a single commit.
    EXPECT_GE(syncsOf(path) - syncsOpening, static_cast<int>(sets.size())) << "a batch was not synced";
    EXPECT_EQ(enginetest::SyncCountingVfs::syncsOnThread(std::this_thread::get_id()), 0)
        << "the thread that set the values synced the file";
    // Closed while the layer is still the default, since the store's files go through it.
    engine::UserDefault::closeStore();
}

// One way to spoil a store. spoil finds nothing at the path and leaves there what the store must
// refuse; name also becomes part of the test's name.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> spoil;
};

const Damage kDamages[] = {
    {"garbage bytes", [](const std::string& p) { writeBytes(p, std::string(5000, '\x5a')); }},
    {"a text file", [](const std::string& p) { writeBytes(p, "level=5\nscore=100\n"); }},
    {"the header's magic flipped",
     [](const std::string& p) {
         writeStore(p, 3);
         std::string bytes = readBytes(p);
         // Flipping every bit makes sure the byte differs from what it was, whatever that was.
         bytes[0] = static_cast<char>(bytes[0] ^ 0xff);
         writeBytes(p, bytes);
     }},
    {"the page size made impossible",
     [](const std::string& p) {
         writeStore(p, 3);
         std::string bytes = readBytes(p);
         // SQLite keeps the page size in bytes 16 and 17, high byte first. 0x7f01 is 32513, which
         // is not a power of two, so the header cannot be accepted.
         bytes[16] = 0x7f;
         bytes[17] = 0x01;
         writeBytes(p, bytes);
     }},
    {"a directory where the file should be", [](const std::string& p) { fs::create_directory(p); }},
    {"a database of another program",
     [](const std::string& p) {
         // Made with SQLite directly, so the file is a sound database. What rules it out is its kv
         // table with other columns, which the store has to notice for itself.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv(name TEXT, blob BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, StartsFreshAndKeepsTheDamagedFileAside) {
    const std::string path = dir.file("store.sqlite");
    GetParam().spoil(path);
    engine::UserDefault::closeStore();
    // A directory has no bytes to compare, so for that kind it is enough that something stands
    // under the new name.
    const bool wasFile = fs::is_regular_file(path);
    const std::string before = wasFile ? readBytes(path) : "";

    testing::internal::CaptureStderr();
    engine::UserDefault& store = storeAt(path);
    // Some kinds start from a store that held level 5; reading the default 1 shows that nothing of
    // the old file is in use.
    EXPECT_EQ(store.getIntegerForKey("level", 1), 1);
    store.setIntegerForKey("level", 9);
    store.setBoolForKey("music", true);
    const std::string errors = testing::internal::GetCapturedStderr();

    // One line for the opening and both sets together: the damage is told once, with the name the
    // file was given.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("store.sqlite.damaged-1"), std::string::npos) << errors;
    const std::string aside = path + ".damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    // Compared as a flag: printing two damaged files helps nobody.
    if (wasFile) {
        EXPECT_TRUE(readBytes(aside) == before) << "the file kept aside differs from the damaged one";
    }

    // Reopening shows that the fresh store wrote to the disk; values held in memory alone would be
    // gone by now.
    engine::UserDefault::closeStore();
    engine::UserDefault& reopened = storeAt(path);
    EXPECT_EQ(reopened.getIntegerForKey("level", 1), 9);
    EXPECT_TRUE(reopened.getBoolForKey("music", false));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             // GoogleTest takes only letters, digits and underscores here, so "the
                             // header's magic flipped" becomes "the_header_s_magic_flipped". Two
                             // kinds must not differ in punctuation alone, as test names have to
                             // be unique.
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c)
                                 name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

TEST_F(StoreTest, AStoreOpenedAheadOnAnotherThreadReadsWritesAndReportsAsOneOpenedOnUse) {
    // As the window opens it: the store opened on a thread of its own, then used where the game runs.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> before;
        int level;       // what the store then reads
        int errorLines;  // said while it opened
    } cases[] = {
        {"a fresh store", [](const std::string&) {}, 1, 0},
        {"a store written before", [](const std::string& path) { writeStore(path, 3); }, 5, 0},
        {"a damaged store", [](const std::string& path) { writeBytes(path, "not a database"); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c refers to the array element itself, so the subtraction gives its index: ahead-0.sqlite
        // for the fresh store, ahead-2.sqlite for the damaged one.
        const std::string path = dir.file(std::string("ahead-") + std::to_string(&c - cases) + ".sqlite");
        c.before(path);
        engine::UserDefault::setStorePath(path);
        testing::internal::CaptureStderr();
        std::thread opening([] { engine::UserDefault::openNow(); });
        // Joined before the captured text is fetched, so the count below has everything the
        // opening said.
        opening.join();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.errorLines) << errors;
        // Opened: the file is there before anything is read or written.
        EXPECT_TRUE(fs::is_regular_file(path));
        engine::UserDefault& store = *engine::UserDefault::getInstance();
        EXPECT_EQ(store.getIntegerForKey("level", 1), c.level);
        store.setIntegerForKey("level", 12);
        engine::UserDefault::closeStore();
        EXPECT_EQ(storeAt(path).getIntegerForKey("level", 1), 12);
        engine::UserDefault::closeStore();
    }
}

TEST_F(StoreTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    const std::string path = dir.file("store.sqlite");
    for (int round = 1; round <= 2; ++round) {
        // In round 2 this overwrites the fresh store that round 1 left behind, so the opening
        // meets a damaged file while the name ending in 1 is already taken.
        writeBytes(path, "not a database, round " + std::to_string(round));
        testing::internal::CaptureStderr();
        storeAt(path).setIntegerForKey("level", round);
        testing::internal::GetCapturedStderr();
        engine::UserDefault::closeStore();
    }
    EXPECT_EQ(readBytes(path + ".damaged-1"), "not a database, round 1");
    // Two damaged files must give two files aside; a third would mean that one opening had set a
    // file aside twice.
    EXPECT_FALSE(fs::exists(path + ".damaged-3"));
    EXPECT_EQ(readBytes(path + ".damaged-2"), "not a database, round 2");
}

// Cut or scribbled files may or may not still hold readable rows; what counts is that nothing crashes,
// a read gives either the stored value or the default, and new values are kept.
TEST_F(StoreTest, TruncatedOrScribbledFilesNeverStopTheGame) {
    const std::string path = dir.file("store.sqlite");
    // A keep of 0 stands for the whole file and a scribbleAt of 0 for no scribble, so the first of
    // the 24 combinations is an untouched store.
    for (size_t keep : {size_t{0}, size_t{50}, size_t{100}, size_t{4096}, size_t{6000}, size_t{9000}}) {
        for (size_t scribbleAt : {size_t{0}, size_t{200}, size_t{4200}, size_t{8300}}) {
            SCOPED_TRACE("kept " + std::to_string(keep) + " bytes, scribbled at " +
                         std::to_string(scribbleAt));
            // Clears the journals and set-aside files of the combination before, which could
            // otherwise be taken for part of this one. The store is closed at this point.
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
            writeStore(path, 40);
            std::string bytes = readBytes(path);
            bytes.resize(std::min(bytes.size(), keep == 0 ? bytes.size() : keep));
            // Spoils up to 64 bytes and stops at the end of the file: with 50 bytes kept and a
            // scribble at 200 nothing is overwritten, and the cut alone is tested.
            for (size_t i = scribbleAt; i < scribbleAt + 64 && i < bytes.size() && scribbleAt > 0; ++i) {
                bytes[i] = static_cast<char>(i * 37);
            }
            writeBytes(path, bytes);

            testing::internal::CaptureStderr();
            engine::UserDefault& store = storeAt(path);
            const int level = store.getIntegerForKey("level", 1);
            // 5 is the stored value and 1 the default; anything else would be a number made up
            // from broken bytes.
            EXPECT_TRUE(level == 1 || level == 5) << level;
            store.setIntegerForKey("after", 3);
            testing::internal::GetCapturedStderr();
            engine::UserDefault::closeStore();
            EXPECT_EQ(storeAt(path).getIntegerForKey("after", 0), 3);
            engine::UserDefault::closeStore();
        }
    }
}

TEST_F(StoreTest, AStoreThatCannotBeCreatedKeepsValuesInMemoryAndSaysSoOnce) {
    writeBytes(dir.file("plain-file"), "x");
    // A folder cannot be made under a regular file whoever runs the test, whereas a folder without
    // write permission would not stop root.
    const std::string path = dir.file("plain-file/sub/store.sqlite");
    testing::internal::CaptureStderr();
    engine::UserDefault& store = storeAt(path);
    store.setIntegerForKey("level", 4);
    store.setStringForKey("name", "star");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.getIntegerForKey("level", 0), 4);
    EXPECT_EQ(store.getStringForKey("name", ""), "star");
    // One line covers the opening and both sets, so a game that goes on setting values does not
    // repeat the message.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("cannot be written"), std::string::npos) << errors;
}

TEST_F(StoreTest, TypedReadsFallBackToTheirDefaults) {
    engine::UserDefault& store = storeAt(dir.file("store.sqlite"));
    // No stored text is -7, so that result can only be the default. The default of true for bools
    // makes "0" and "false" the rows that show a text being understood. "12abc" and "99999999999"
    // must give the default, not 12 or a clamped number.
    struct Case {
        const char* name;
        const char* stored;
        int integer;   // getIntegerForKey(key, -7)
        bool boolean;  // getBoolForKey(key, true)
    } cases[] = {
        {"a plain number", "42", 42, true},
        {"a negative number", "-3", -3, true},
        {"zero", "0", 0, false},
        {"words", "abc", -7, true},
        {"a number with a tail", "12abc", -7, true},
        {"empty text", "", -7, true},
        {"beyond int", "99999999999", -7, true},
        {"the text false", "false", -7, false},
    };
    for (const Case& c : cases) {
        store.setStringForKey(c.name, c.stored);
        EXPECT_EQ(store.getIntegerForKey(c.name, -7), c.integer) << c.name;
        EXPECT_EQ(store.getBoolForKey(c.name, true), c.boolean) << c.name;
        // The text comes back as stored even where it is no number; for the empty text this tells
        // a stored "" from an absent key, which would read "none".
        EXPECT_EQ(store.getStringForKey(c.name, "none"), c.stored) << c.name;
    }
    EXPECT_EQ(store.getIntegerForKey("never set", 11), 11);
    EXPECT_EQ(store.getStringForKey("never set", "dflt"), "dflt");
}

TEST_F(StoreTest, KeysAndValuesAreStoredAsGivenWhateverTheyContain) {
    const std::string path = dir.file("store.sqlite");
    // Quotes and SQL in a key or value would break or change a statement they were pasted into;
    // the others try separators, bytes beyond ASCII and control characters.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"'; DROP TABLE kv; --", "x'); DELETE FROM kv; --"},
        {"last_stars", "1,2,3;4,5,6"},
        {"\xe6\x98\x9f", "\xe6\x98\x9f\xe6\x98\x9f"},
        {"with\nnewline", "tab\there"},
    };
    // Names the same path again for each pair while the store is open, which must not lose the
    // pairs set before.
    for (const auto& [key, value] : pairs) storeAt(path).setStringForKey(key, value);
    engine::UserDefault::closeStore();
    engine::UserDefault& reopened = storeAt(path);
    for (const auto& [key, value] : pairs) EXPECT_EQ(reopened.getStringForKey(key, "?"), value) << key;
    EXPECT_EQ(reopened.getAll().size(), pairs.size());
}

TEST_F(StoreTest, TypesSurviveReopeningAndTheDumpSeesThem) {
    const std::string path = dir.file("store.sqlite");
    engine::UserDefault& store = storeAt(path);
    store.setBoolForKey("can_show_glimmo_game", true);
    // 0 and the empty string below are values easily mistaken for nothing stored, so they have to
    // appear in the dump like the rest.
    store.setIntegerForKey("playing_game_index", 0);
    store.setStringForKey("last_stars", "");
    engine::UserDefault::closeStore();
    auto all = storeAt(path).getAll();
    using Type = engine::UserDefault::Value::Type;
    // Asserted before the lookups, because operator[] on a map adds an empty entry for a key that
    // is absent.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all["can_show_glimmo_game"].type, Type::BOOL);
    EXPECT_EQ(all["can_show_glimmo_game"].text, "true");
    EXPECT_EQ(all["playing_game_index"].type, Type::INTEGER);
    EXPECT_EQ(all["playing_game_index"].text, "0");
    EXPECT_EQ(all["last_stars"].type, Type::STRING);
}

// The same text set again with another type is a change: the file takes the new type.
TEST_F(StoreTest, AValueSetAgainWithAnotherTypeKeepsTheNewType) {
    using Type = engine::UserDefault::Value::Type;
    const std::string path = dir.file("store.sqlite");
    // Setting an unchanged value is skipped by the store, and these cases hold it to comparing the
    // type along with the text. In the last one 7 does not raise 7, yet the type must still become
    // INTEGER.
    struct Case {
        const char* name;
        std::function<void(engine::UserDefault&)> first, second;
        Type type;
    } cases[] = {
        {"a string, then the integer of the same text", [](auto& s) { s.setStringForKey("k", "7"); },
         [](auto& s) { s.setIntegerForKey("k", 7); }, Type::INTEGER},
        {"an integer, then the string of the same text", [](auto& s) { s.setIntegerForKey("k", 7); },
         [](auto& s) { s.setStringForKey("k", "7"); }, Type::STRING},
        {"a string, then the bool of the same text", [](auto& s) { s.setStringForKey("k", "true"); },
         [](auto& s) { s.setBoolForKey("k", true); }, Type::BOOL},
        {"a string, then the best of the same text", [](auto& s) { s.setStringForKey("k", "7"); },
         [](auto& s) { s.raiseIntegerForKey("k", 7); }, Type::INTEGER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.first(storeAt(path));
        c.second(storeAt(path));
        // Checked once while open and once after reopening, since the new type could reach memory
        // and still be left out of the file.
        EXPECT_EQ(storeAt(path).getAll()["k"].type, c.type) << "in memory";
        engine::UserDefault::closeStore();
        EXPECT_EQ(storeAt(path).getAll()["k"].type, c.type) << "in the file";
        engine::UserDefault::closeStore();
    }
}

// Shared by the tests below and not emptied between them, so each clears it before installing the
// observer. It is filled from the writer's thread; read it after a flush.
std::vector<std::string> observed;
void observe(const std::string& key, const std::string& value) { observed.push_back(key + "=" + value); }

TEST_F(StoreTest, SettingAStoredValueAgainWritesNothingButIsStillReported) {
    const std::string path = dir.file("store.sqlite");
    engine::UserDefault& store = storeAt(path);
    store.setIntegerForKey("topscore", 0);
    ASSERT_TRUE(engine::UserDefault::flush());
    observed.clear();
    store.setObserver(observe);
    // A commit is appended to the -wal file, so its size shows whether anything was written. The
    // store must be open when this runs: SQLite removes that file when the last connection closes,
    // and file_size would throw.
    const auto walSize = [&] { return std::filesystem::file_size(path + "-wal"); };
    const auto before = walSize();
    for (int i = 0; i < 5; ++i) store.setIntegerForKey("topscore", 0);
    // Writing happens on another thread, so without the flush the size could be read before an
    // unwanted write had taken place.
    ASSERT_TRUE(engine::UserDefault::flush());
    EXPECT_EQ(walSize(), before) << "an unchanged value was written again";
    store.setIntegerForKey("topscore", 12);
    ASSERT_TRUE(engine::UserDefault::flush());
    // Shows that the measure does react to a write, without which the equal sizes above would
    // prove little.
    EXPECT_GT(walSize(), before);
    // Five reports for five sets that wrote nothing: the value was already on the disk, so each
    // set counts as durable.
    std::vector<std::string> expected(5, "topscore=0");
    expected.push_back("topscore=12");
    EXPECT_EQ(observed, expected);
    engine::UserDefault::closeStore();
    EXPECT_EQ(storeAt(path).getIntegerForKey("topscore", -1), 12);
}

TEST_F(StoreTest, TheObserverHearsOfDurableSetsOnly) {
    observed.clear();
    engine::UserDefault& store = storeAt(dir.file("store.sqlite"));
    store.setObserver(observe);
    store.setIntegerForKey("level", 3);
    store.setBoolForKey("music", false);
    ASSERT_TRUE(engine::UserDefault::flush());
    EXPECT_EQ(observed, (std::vector<std::string>{"level=3", "music=false"}));

    writeBytes(dir.file("plain-file"), "x");
    testing::internal::CaptureStderr();
    // This store's folder is a regular file, so the value stays in memory. The set is not durable,
    // and the count below must remain at the two reports from before.
    storeAt(dir.file("plain-file/store.sqlite")).setIntegerForKey("level", 4);
    ASSERT_TRUE(engine::UserDefault::flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(observed.size(), 2u);
}

TEST_F(StoreTest, AnEmptyPathIsAQuietStoreInMemory) {
    testing::internal::CaptureStderr();
    // Uses the store underneath directly. An empty path asks for memory on purpose, so unlike a
    // path that cannot be written it must say nothing.
    engine::KeyValueStore store("");
    EXPECT_FALSE(store.isPersistent());
    // put answers whether the value became durable, not whether it was taken: it returns false
    // here, and get still finds the value.
    EXPECT_FALSE(store.put("k", {0, "true"}));
    engine::KeyValueStore::Entry entry;
    ASSERT_TRUE(store.get("k", entry));
    EXPECT_EQ(entry.text, "true");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
