// The store's promises with the file refusing writes and syncs at every position of a session: nothing
// reported durable is lost, a value whose write failed is never reported durable (not even when set
// again), the observer hears nothing of a failed batch, the game keeps reading what it set, writes
// resume once the file takes them again, and a best score never goes down. Also two connections on one
// file, as two copies of the program have: each sees the other's commits, waits for the other's
// transaction, and neither lowers the other's best.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FaultyVfs.h"
#include "TempDir.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using Type = engine::UserDefault::Value::Type;
using Call = enginetest::FaultyVfs::Call;

const char* const kAbsent = "<absent>";

class TempDir {
public:
    TempDir() { path_ = testsupport::makeTempDir("gs-store-fault"); }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Write {
    std::string key;
    Type type;
    std::string text;
    bool best = false;  // through raiseIntegerForKey: the store keeps the larger
};
// One call of the store: a single write through its typed setter, or a batch through setValues.
using Step = std::vector<Write>;

const std::string kBoard = "4,1,1,2;3,3,5,0";
const std::vector<Step> kSession = {
    {{"level", Type::INTEGER, "1"}},
    {{"level", Type::INTEGER, "2"},
     {"game_score", Type::INTEGER, "100"},
     {"max_score", Type::INTEGER, "100", true}},
    {{"level", Type::INTEGER, "2"}},
    {{"max_score", Type::INTEGER, "50", true}},
    {{"game_score", Type::INTEGER, "200"},
     {"max_score", Type::INTEGER, "200", true},
     {"last_stars", Type::STRING, kBoard}},
    {{"last_stars", Type::STRING, kBoard}},
    {{"music_switch", Type::BOOL, "false"}},
    {{"max_score", Type::INTEGER, "150", true}},
    {{"max_score", Type::INTEGER, "150", true}, {"level", Type::INTEGER, "3"}},
};

std::vector<std::pair<std::string, std::string>> heard;
void hear(const std::string& key, const std::string& value) { heard.emplace_back(key, value); }

void run(engine::UserDefault& store, const Step& step) {
    if (step.size() == 1 && step[0].best)
        return store.raiseIntegerForKey(step[0].key, std::stoi(step[0].text));
    if (step.size() == 1 && step[0].type == Type::INTEGER)
        return store.setIntegerForKey(step[0].key, std::stoi(step[0].text));
    if (step.size() == 1 && step[0].type == Type::STRING)
        return store.setStringForKey(step[0].key, step[0].text);
    if (step.size() == 1) return store.setBoolForKey(step[0].key, step[0].text == "true");
    std::vector<std::pair<std::string, engine::UserDefault::Value>> values;
    for (const Write& w : step) values.push_back({w.key, {w.type, w.text, w.best}});
    store.setValues(values);
}

// What the store must hold after the steps: the last value of each key, the largest of a best's.
struct Model {
    std::map<std::string, std::pair<Type, std::string>> values;
    void apply(const Step& step) {
        for (const Write& w : step) {
            auto found = values.find(w.key);
            if (w.best && found != values.end() && std::stoi(found->second.second) >= std::stoi(w.text))
                continue;
            values[w.key] = {w.type, w.text};
        }
    }
};

std::map<std::string, std::pair<Type, std::string>> held(engine::UserDefault& store) {
    std::map<std::string, std::pair<Type, std::string>> out;
    for (const auto& [key, value] : store.getAll()) out[key] = {value.type, value.text};
    return out;
}

// The rows of the file, read with a plain connection of the default file layer.
std::map<std::string, std::string> fileRows(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
        while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
            rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

struct FaultPosition {
    Call call;
    int first;
    int count;
    std::string name() const {
        return std::string(call == Call::Write  ? "write "
                           : call == Call::Sync ? "sync "
                                                : "read ") +
               std::to_string(first) +
               (count == enginetest::FaultyVfs::kEvery ? " and every one after"
                                                       : " x" + std::to_string(count));
    }
    bool refuses(int n) const {
        return n >= first && (count == enginetest::FaultyVfs::kEvery || n < first + count);
    }
};

class StoreFaultTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::UserDefault::getInstance()->setObserver(nullptr);
        engine::UserDefault::setStorePath("");
    }

    // A store at a fresh path, opened, with the layer counting from now.
    engine::UserDefault& openStore(const std::string& path) {
        engine::UserDefault::setStorePath(path);
        engine::UserDefault& store = *engine::UserDefault::getInstance();
        store.getIntegerForKey("opened", 0);
        heard.clear();
        store.setObserver(hear);
        return store;
    }

    // How many writes and syncs (and reads) the whole session makes when nothing fails.
    std::pair<int, int> callsOfTheSession(int* reads = nullptr) {
        TempDir dir;
        enginetest::FaultyVfs vfs;
        engine::UserDefault& store = openStore(dir.file("store.sqlite"));
        vfs.refuse(Call::Write, 0);
        vfs.refuse(Call::Sync, 0);
        vfs.refuse(Call::Read, 0);
        for (const Step& step : kSession) {
            run(store, step);
            EXPECT_TRUE(engine::UserDefault::flush());
        }
        const std::pair<int, int> calls = {vfs.calls(Call::Write), vfs.calls(Call::Sync)};
        if (reads != nullptr) *reads = vfs.calls(Call::Read);
        engine::UserDefault::closeStore();
        return calls;
    }

    std::vector<FaultPosition> everyPosition() {
        const auto [writes, syncs] = callsOfTheSession();
        EXPECT_GT(writes, static_cast<int>(kSession.size()));
        EXPECT_GT(syncs, 0);
        std::vector<FaultPosition> positions;
        for (int count : {1, 2, enginetest::FaultyVfs::kEvery}) {
            for (int n = 1; n <= writes; ++n) positions.push_back({Call::Write, n, count});
            for (int n = 1; n <= syncs; ++n) positions.push_back({Call::Sync, n, count});
        }
        return positions;
    }

    // Plays the session with the fault in place, checking what the observer hears and what the game
    // reads at every step; the values the file may hold for each key afterwards.
    std::map<std::string, std::set<std::string>> playSession(engine::UserDefault& store,
                                                             enginetest::FaultyVfs& vfs,
                                                             const FaultPosition& at, Model& model) {
        std::map<std::string, std::set<std::string>> allowed;
        for (const Step& step : kSession) {
            for (const Write& w : step) allowed[w.key].insert(kAbsent);
        }
        for (size_t i = 0; i < kSession.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const int before = vfs.calls(at.call);
            const size_t heardBefore = heard.size();
            run(store, kSession[i]);
            model.apply(kSession[i]);
            // The game reads what it set before the writer has tried it, and after.
            EXPECT_EQ(held(store), model.values) << "not read back at once";
            EXPECT_TRUE(engine::UserDefault::flush());
            const int after = vfs.calls(at.call);
            bool refused = false;
            for (int n = before + 1; n <= after; ++n) refused = refused || at.refuses(n);
            if (refused) {
                EXPECT_EQ(heard.size(), heardBefore) << "a failed write was reported durable";
            } else {
                // The step's own values come last, as the store kept them.
                EXPECT_GE(heard.size(), heardBefore + kSession[i].size())
                    << "a durable write was not reported";
                if (heard.size() < heardBefore + kSession[i].size()) continue;
                const size_t own = heard.size() - kSession[i].size();
                for (size_t k = 0; k < kSession[i].size(); ++k) {
                    const std::string& key = kSession[i][k].key;
                    EXPECT_EQ(heard[own + k], std::make_pair(key, model.values[key].second));
                }
            }
            for (size_t k = heardBefore; k < heard.size(); ++k) allowed[heard[k].first] = {heard[k].second};
            // A write that was not heard may still have reached the file (a refused sync after the write).
            if (heard.size() == heardBefore) {
                for (const Write& w : kSession[i]) allowed[w.key].insert(model.values[w.key].second);
            }
            EXPECT_EQ(held(store), model.values) << "the game reads something else than it set";
        }
        return allowed;
    }
};

TEST_F(StoreFaultTest, NothingReportedDurableIsLostAndNothingFailedIsReported) {
    for (const FaultPosition& at : everyPosition()) {
        SCOPED_TRACE("refused at " + at.name());
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        std::map<std::string, std::set<std::string>> allowed;
        testing::internal::CaptureStderr();
        {
            enginetest::FaultyVfs vfs;
            engine::UserDefault& store = openStore(path);
            vfs.refuse(at.call, at.first, at.count);
            Model model;
            allowed = playSession(store, vfs, at, model);
            // The process ends here: what it could not write is gone, what it reported must not be.
            engine::UserDefault::closeStore();
        }
        testing::internal::GetCapturedStderr();
        std::map<std::string, std::string> rows = fileRows(path);
        for (const auto& [key, values] : allowed) {
            const std::string found = rows.count(key) != 0 ? rows[key] : kAbsent;
            EXPECT_EQ(values.count(found), 1u) << key << " holds " << found;
        }
        if (HasFailure()) return;
    }
}

TEST_F(StoreFaultTest, WritesResumeWithEverythingKeptOnceTheFileTakesThemAgain) {
    for (const FaultPosition& at : everyPosition()) {
        SCOPED_TRACE("refused at " + at.name());
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        Model model;
        testing::internal::CaptureStderr();
        {
            enginetest::FaultyVfs vfs;
            engine::UserDefault& store = openStore(path);
            vfs.refuse(at.call, at.first, at.count);
            playSession(store, vfs, at, model);
            vfs.heal();
            const Step resume = {{"resume", Type::INTEGER, "1"}};
            run(store, resume);
            model.apply(resume);
            EXPECT_TRUE(engine::UserDefault::flush());
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard.back(), std::make_pair(std::string("resume"), std::string("1")));
            // Everything the failure held back was written with it, and said.
            std::map<std::string, std::string> last;
            for (const auto& [key, value] : heard) last[key] = value;
            for (const auto& [key, value] : model.values) EXPECT_EQ(last[key], value.second) << key;
            engine::UserDefault::closeStore();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        engine::UserDefault::setStorePath(path);
        EXPECT_EQ(held(*engine::UserDefault::getInstance()), model.values);
        engine::UserDefault::closeStore();
        if (HasFailure()) return;
    }
}

// The file goes bad under a running game: reads of it come back damaged at each position of the
// session, once or a few times in a row. The game reads what it set all along, the damaged file is kept
// aside, and the fresh file gets everything the store knew: after the session it holds every value.
TEST_F(StoreFaultTest, AFileThatGoesBadMidRunIsKeptAsideAndTheFreshOneGetsEverythingKnown) {
    int reads = 0;
    callsOfTheSession(&reads);
    ASSERT_GT(reads, 0) << "the session reads nothing of its file";
    std::vector<FaultPosition> positions;
    for (int count : {1, 3}) {
        for (int n = 1; n <= reads; ++n) positions.push_back({Call::Read, n, count});
    }
    int recovered = 0;
    for (const FaultPosition& at : positions) {
        SCOPED_TRACE("damaged at " + at.name());
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        Model model;
        testing::internal::CaptureStderr();
        {
            enginetest::FaultyVfs vfs;
            engine::UserDefault& store = openStore(path);
            vfs.refuse(at.call, at.first, at.count);
            for (const Step& step : kSession) {
                run(store, step);
                model.apply(step);
                EXPECT_TRUE(engine::UserDefault::flush());
                EXPECT_EQ(held(store), model.values) << "the game reads something else than it set";
            }
            engine::UserDefault::closeStore();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        const bool keptAside = fs::exists(path + ".damaged-1");
        if (errors.find("could not be read") != std::string::npos) {
            EXPECT_TRUE(keptAside) << errors;
            ++recovered;
        }
        EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
        engine::UserDefault::setStorePath(path);
        auto now = held(*engine::UserDefault::getInstance());
        engine::UserDefault::closeStore();
        EXPECT_EQ(now, model.values) << "what the store knew did not reach the fresh file; " << errors;
        if (HasFailure()) return;
    }
    EXPECT_GT(recovered, 0) << "no position made the store start a fresh file";
}

// Another copy commits while this one holds values its file refused: reading the other's commit keeps
// them, and they reach the file with the next write that succeeds.
TEST_F(StoreFaultTest, ValuesAFailedWriteHeldBackOutliveAnotherCopysCommit) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    testing::internal::CaptureStderr();
    {
        enginetest::FaultyVfs vfs;
        engine::UserDefault& store = openStore(path);
        store.setIntegerForKey("level", 1);
        vfs.refuse(Call::Sync, 1, enginetest::FaultyVfs::kEvery);
        store.setIntegerForKey("level", 2);
        store.setStringForKey("last_stars", kBoard);
        store.raiseIntegerForKey("max_score", 700);
        vfs.heal();
        {
            engine::KeyValueStore other(path);
            ASSERT_TRUE(other.put("chance_count", {static_cast<int>(Type::INTEGER), "7"}));
        }
        // The other copy's commit is read once the writer looks at the file again.
        EXPECT_TRUE(engine::UserDefault::flush());
        const std::map<std::string, std::pair<Type, std::string>> expected = {
            {"chance_count", {Type::INTEGER, "7"}}, {"last_stars", {Type::STRING, kBoard}},
            {"level", {Type::INTEGER, "2"}},        {"max_score", {Type::INTEGER, "700"}},
            {"opened", {Type::INTEGER, "0"}},
        };
        std::map<std::string, std::pair<Type, std::string>> now = held(store);
        now.emplace("opened", std::make_pair(Type::INTEGER, std::string("0")));
        EXPECT_EQ(now, expected) << "the other copy's commit took what this one held back";
        store.setIntegerForKey("resume", 1);
        engine::UserDefault::closeStore();
    }
    testing::internal::GetCapturedStderr();
    const std::map<std::string, std::string> rows = fileRows(path);
    EXPECT_EQ(rows.count("last_stars"), 1u);
    EXPECT_EQ(rows.count("max_score") ? rows.at("max_score") : kAbsent, "700");
    EXPECT_EQ(rows.count("level") ? rows.at("level") : kAbsent, "2");
}

// A store file of one row, level 5, in the journal mode given.
void writeOneRow(const std::string& path, const char* journalMode) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journalMode).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL);"
                 "INSERT INTO kv VALUES('level', 1, '5')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What a read-only folder or a full disk does to a store, without file permissions (which do not bind
// the superuser): the file takes no write from the start. A file already in WAL mode opens and fails
// at the first write; one in rollback mode cannot even switch to WAL and is read as it stands.
TEST_F(StoreFaultTest, AFileThatTakesNoWritesKeepsWhatWasStoredAndGoesOnInMemory) {
    for (const char* mode : {"WAL", "DELETE"}) {
        SCOPED_TRACE(std::string("journal mode ") + mode);
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        writeOneRow(path, mode);
        testing::internal::CaptureStderr();
        {
            enginetest::FaultyVfs vfs;
            vfs.refuse(Call::Write, 1, enginetest::FaultyVfs::kEvery);
            engine::UserDefault::setStorePath(path);
            engine::UserDefault& store = *engine::UserDefault::getInstance();
            heard.clear();
            store.setObserver(hear);
            EXPECT_EQ(store.getIntegerForKey("level", 0), 5);
            store.setIntegerForKey("level", 6);
            store.raiseIntegerForKey("max_score", 900);
            store.setIntegerForKey("level", 6);
            EXPECT_EQ(store.getIntegerForKey("level", 0), 6);
            EXPECT_EQ(store.getIntegerForKey("max_score", 0), 900);
            EXPECT_TRUE(engine::UserDefault::flush());
            EXPECT_TRUE(heard.empty()) << heard.front().first;
            engine::UserDefault::closeStore();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("cannot be written"), std::string::npos) << errors;
        EXPECT_EQ(fileRows(path), (std::map<std::string, std::string>{{"level", "5"}}));
    }
}

// Two connections on one file, as two copies of the program have.
class SharedStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    static engine::KeyValueStore::Entry integer(int value, bool best = false) {
        return {static_cast<int>(Type::INTEGER), std::to_string(value), best};
    }
    static std::string read(engine::KeyValueStore& store, const std::string& key) {
        engine::KeyValueStore::Entry entry;
        return store.get(key, entry) ? entry.text : kAbsent;
    }
};

TEST_F(SharedStoreTest, EachSeesWhatTheOtherCommittedSince) {
    engine::KeyValueStore first(path);
    engine::KeyValueStore second(path);
    EXPECT_EQ(read(second, "level"), kAbsent);
    ASSERT_TRUE(first.put("level", integer(4)));
    EXPECT_EQ(read(second, "level"), "4");
    ASSERT_TRUE(second.putAll({{"level", integer(5)}, {"chance_count", integer(1999)}}));
    EXPECT_EQ(read(first, "level"), "5");
    EXPECT_EQ(first.all().count("chance_count"), 1u);
    // A value the other changed is written again, not taken for one already there.
    ASSERT_TRUE(first.put("level", integer(4)));
    EXPECT_EQ(fileRows(path)["level"], "4");
}

// Reads between commits skip asking the file for its version; whatever the other copy does in
// between, a read made after its commit sees it.
TEST_F(SharedStoreTest, EveryCommitOfAnotherConnectionIsSeenByTheNextRead) {
    engine::KeyValueStore store(path);
    ASSERT_TRUE(store.put("level", integer(0)));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    auto otherRuns = [other](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    std::map<std::string, std::string> expected = {{"level", "0"}};
    for (int i = 1; i <= 120; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const std::string value = std::to_string(i);
        switch (i % 6) {
            case 0:  // the other copy commits a value
                otherRuns("INSERT OR REPLACE INTO kv VALUES('level', 1, '" + value + "')");
                expected["level"] = value;
                break;
            case 1:  // it empties its log into the file first, so its next commit starts the log again
                otherRuns("PRAGMA wal_checkpoint(TRUNCATE)");
                otherRuns("INSERT OR REPLACE INTO kv VALUES('level', 1, '" + value + "')");
                expected["level"] = value;
                break;
            case 2:  // this copy writes, then the other commits right after
                ASSERT_TRUE(store.put("chance_count", integer(i)));
                expected["chance_count"] = value;
                otherRuns("INSERT OR REPLACE INTO kv VALUES('level', 1, '" + value + "')");
                expected["level"] = value;
                break;
            case 3:  // the other takes a key away, in a transaction of several statements
                otherRuns(
                    "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'chance_count'; "
                    "INSERT OR REPLACE INTO kv VALUES('level', 1, '" +
                    value + "'); COMMIT");
                expected.erase("chance_count");
                expected["level"] = value;
                break;
            case 4:  // the other writes back the value already there
                otherRuns("INSERT OR REPLACE INTO kv VALUES('level', 1, '" + expected["level"] + "')");
                break;
            default:  // nothing happens between two reads
                break;
        }
        for (const char* key : {"level", "chance_count"}) {
            const auto found = expected.find(key);
            EXPECT_EQ(read(store, key), found == expected.end() ? kAbsent : found->second) << key;
            EXPECT_EQ(read(store, key), found == expected.end() ? kAbsent : found->second)
                << key << ", again";
        }
        EXPECT_EQ(store.all().size(), expected.size());
    }
    sqlite3_close(other);
}

TEST_F(SharedStoreTest, ABestIsNeverLoweredByTheOtherCopy) {
    struct Case {
        const char* name;
        int firstBest;
        int secondOffers;
        int kept;
    } cases[] = {
        {"a lower best offered later", 1500, 500, 1500},
        {"an equal best", 1500, 1500, 1500},
        {"a higher best", 1500, 1501, 1501},
        {"one below the largest int", 2147483647, 2147483646, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string file = caseDir.file("store.sqlite");
        engine::KeyValueStore first(file);
        engine::KeyValueStore second(file);
        // The second copy read its best at launch, before the first one's game.
        EXPECT_EQ(read(second, "max_score"), kAbsent);
        ASSERT_TRUE(first.put("max_score", integer(c.firstBest, true)));
        for (bool batch : {false, true}) {
            engine::KeyValueStore::Entries written;
            ASSERT_TRUE(batch ? second.putAll({{"game_score", integer(c.secondOffers)},
                                               {"max_score", integer(c.secondOffers, true)}},
                                              &written)
                              : second.put("max_score", integer(c.secondOffers, true), &written));
            ASSERT_FALSE(written.empty());
            EXPECT_EQ(written.back().first, "max_score");
            EXPECT_EQ(written.back().second.text, std::to_string(c.kept)) << "reported";
            EXPECT_EQ(read(second, "max_score"), std::to_string(c.kept)) << "in memory";
            EXPECT_EQ(fileRows(file)["max_score"], std::to_string(c.kept)) << "in the file";
        }
    }
}

TEST_F(SharedStoreTest, ABestReplacesAStoredValueThatIsNoNumber) {
    engine::KeyValueStore store(path);
    for (const char* damaged : {"abc", "", "99999999999", "12abc"}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(store.put("max_score", {static_cast<int>(Type::INTEGER), damaged}));
        ASSERT_TRUE(store.put("max_score", integer(40, true)));
        EXPECT_EQ(fileRows(path)["max_score"], "40");
    }
    ASSERT_TRUE(store.put("max_score", {static_cast<int>(Type::STRING), "900"}));
    ASSERT_TRUE(store.put("max_score", integer(40, true)));
    EXPECT_EQ(fileRows(path)["max_score"], "40") << "a value of another type is no best";
}

// The other copy is inside a transaction when this one writes: the write waits for its commit (the busy
// timeout) and then decides a best against what the other committed, not what it read before.
TEST_F(SharedStoreTest, AWriteWaitsForTheOtherCopysTransactionAndKeepsItsLargerBest) {
    struct Case {
        const char* name;
        const char* otherWrites;  // SQL inside the other copy's transaction
        std::string key;
        engine::KeyValueStore::Entry entry;
        std::map<std::string, std::string> file;  // afterwards
    } cases[] = {
        {"another key",
         "INSERT OR REPLACE INTO kv VALUES('chance_count', 1, '7')",
         "level",
         integer(2),
         {{"chance_count", "7"}, {"level", "2"}, {"max_score", "100"}}},
        {"a larger best than ours",
         "INSERT OR REPLACE INTO kv VALUES('max_score', 1, '1500')",
         "max_score",
         integer(500, true),
         {{"level", "1"}, {"max_score", "1500"}}},
        {"a smaller best than ours",
         "INSERT OR REPLACE INTO kv VALUES('max_score', 1, '300')",
         "max_score",
         integer(500, true),
         {{"level", "1"}, {"max_score", "500"}}},
        {"the same key, last writer wins",
         "INSERT OR REPLACE INTO kv VALUES('level', 1, '9')",
         "level",
         integer(2),
         {{"level", "2"}, {"max_score", "100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string file = caseDir.file("store.sqlite");
        engine::KeyValueStore store(file);
        ASSERT_TRUE(store.putAll({{"level", integer(1)}, {"max_score", integer(100, true)}}));
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, (std::string("BEGIN IMMEDIATE; ") + c.otherWrites).c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        std::thread commitLater([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        testing::internal::CaptureStderr();
        engine::KeyValueStore::Entries written;
        const bool durable = store.put(c.key, c.entry, &written);
        const std::string errors = testing::internal::GetCapturedStderr();
        commitLater.join();
        sqlite3_close(other);
        EXPECT_TRUE(durable) << "the write gave up while the other copy committed";
        EXPECT_EQ(errors, "");
        EXPECT_EQ(fileRows(file), c.file);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].second.text, c.file.at(c.key)) << "reported";
        EXPECT_EQ(read(store, c.key), c.file.at(c.key)) << "in memory";
    }
}

}  // namespace

namespace {

// Folders whose names a URI must escape, or that read as a URI themselves.
const char* const kOddFolders[] = {"a#b",         "what?now",
                                   "100%",        "with space",
                                   "%20 and %41", "x?mode=ro&immutable=1",
                                   "file:data",   "file:again?vfs=none#top"};

TEST(StorePathTest, AFolderNamedWithUriCharactersHoldsTheStoreItNames) {
    TempDir dir;
    for (const char* folder : kOddFolders) {
        SCOPED_TRACE(folder);
        const std::string path = dir.file(folder) + "/store.sqlite";
        fs::create_directories(dir.file(folder));
        testing::internal::CaptureStderr();
        {
            // Written and read back through the store, then read back when the file takes no writes
            // (the store then reads it through a URI).
            engine::UserDefault::setStorePath(path);
            engine::UserDefault::getInstance()->setIntegerForKey("level", 7);
            engine::UserDefault::closeStore();
            EXPECT_TRUE(fs::is_regular_file(path)) << "the store was written somewhere else";
            EXPECT_EQ(fileRows(path), (std::map<std::string, std::string>{{"level", "7"}}));
            fs::remove(path);
            writeOneRow(path, "DELETE");
            enginetest::FaultyVfs vfs;
            vfs.refuse(Call::Write, 1, enginetest::FaultyVfs::kEvery);
            engine::UserDefault::setStorePath(path);
            EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level", 0), 5)
                << "the file that takes no writes was not read";
            engine::UserDefault::closeStore();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        engine::UserDefault::setStorePath("");
    }
}

// A relative folder whose name starts "file:" is a folder, not a URI, however SQLite reads names.
TEST(StorePathTest, ARelativeFolderNamedLikeAUriIsAFolder) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.file(""));
    for (const char* folder : {"file:data", "file:x?mode=memory"}) {
        SCOPED_TRACE(folder);
        fs::create_directories(folder);
        const std::string path = std::string(folder) + "/store.sqlite";
        engine::UserDefault::setStorePath(path);
        engine::UserDefault::getInstance()->setIntegerForKey("level", 3);
        engine::UserDefault::closeStore();
        EXPECT_TRUE(fs::is_regular_file(path));
        engine::UserDefault::setStorePath(path);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level", 0), 3);
        engine::UserDefault::setStorePath("");
    }
    fs::current_path(before);
}

}  // namespace

namespace {

std::mutex heardLock;
std::vector<std::pair<std::string, std::string>> heardLater;
void hearLater(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(heardLock);
    heardLater.emplace_back(key, value);
}

// A place that takes no writes for a while, met by the store's writer: the game reads what it set, one
// line says so, and once the place takes writes again they are written without another set.
TEST(StoreWriterTest, ALockedFileAFullDiskOrAFolderThatTakesNoFileHoldTheWriterNotTheGame) {
    struct Case {
        const char* name;
        bool openFirst;  // the store is open when the trouble starts (else it starts with it)
        std::function<void(enginetest::FaultyVfs&, const std::string& path)> begin;
        std::function<void(enginetest::FaultyVfs&)> end;
    };
    sqlite3* other = nullptr;
    const Case cases[] = {
        {"locked by another copy's transaction", true,
         [&](enginetest::FaultyVfs&, const std::string& path) {
             ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&](enginetest::FaultyVfs&) {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             other = nullptr;
         }},
        {"a full disk: every write refused", true,
         [](enginetest::FaultyVfs& vfs, const std::string&) {
             vfs.refuse(Call::Write, 1, enginetest::FaultyVfs::kEvery);
         },
         [](enginetest::FaultyVfs& vfs) { vfs.heal(); }},
        {"syncs refused", true,
         [](enginetest::FaultyVfs& vfs, const std::string&) {
             vfs.refuse(Call::Sync, 1, enginetest::FaultyVfs::kEvery);
         },
         [](enginetest::FaultyVfs& vfs) { vfs.heal(); }},
        {"a folder that takes no file from the start", false,
         [](enginetest::FaultyVfs& vfs, const std::string&) {
             vfs.refuse(Call::Write, 1, enginetest::FaultyVfs::kEvery);
         },
         [](enginetest::FaultyVfs& vfs) { vfs.heal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        testing::internal::CaptureStderr();
        {
            enginetest::FaultyVfs vfs;
            engine::UserDefault& store = *engine::UserDefault::getInstance();
            engine::UserDefault::setStorePath(path);
            if (c.openFirst) {
                store.setIntegerForKey("level", 1);
                ASSERT_TRUE(engine::UserDefault::flush());
            }
            c.begin(vfs, path);
            {
                std::lock_guard<std::mutex> lock(heardLock);
                heardLater.clear();
            }
            store.setObserver(hearLater);
            store.setIntegerForKey("level", 2);
            store.setValues(
                {{"game_score", {Type::INTEGER, "300"}}, {"max_score", {Type::INTEGER, "300", true}}});
            EXPECT_EQ(store.getIntegerForKey("level", 0), 2);
            EXPECT_EQ(store.getIntegerForKey("max_score", 0), 300);
            ASSERT_TRUE(engine::UserDefault::flush()) << "the writer did not get past the trouble";
            {
                std::lock_guard<std::mutex> lock(heardLock);
                EXPECT_TRUE(heardLater.empty()) << "a value was reported durable while the file refused it";
            }
            EXPECT_EQ(store.getIntegerForKey("game_score", 0), 300);
            c.end(vfs);
            // No new set: the writer tries again by itself.
            bool written = false;
            for (int i = 0; i < 200 && !written; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::lock_guard<std::mutex> lock(heardLock);
                written = heardLater.size() >= 3;
            }
            EXPECT_TRUE(written) << "writes did not resume once the file took them again";
            store.setObserver(nullptr);
            engine::UserDefault::closeStore();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("cannot be written"), std::string::npos) << errors;
        const std::map<std::string, std::string> rows = fileRows(path);
        EXPECT_EQ(rows, (std::map<std::string, std::string>{
                            {"game_score", "300"}, {"level", "2"}, {"max_score", "300"}}));
        engine::UserDefault::setStorePath("");
        if (::testing::Test::HasFailure()) return;
    }
}

// Sets come faster than the writer commits them: each batch written takes in what the file then holds,
// and a later set still waiting must win over it. Every read gives the last value set, from the set on,
// while the earlier batches are being written and after.
TEST(StoreWriterTest, EveryReadGivesTheLastValueSetWhileEarlierBatchesAreStillBeingWritten) {
    struct Case {
        const char* name;
        std::function<void(engine::UserDefault&, int)> set;
    };
    const Case cases[] = {
        {"an integer", [](engine::UserDefault& s, int i) { s.setIntegerForKey("level", i); }},
        {"a best that rises", [](engine::UserDefault& s, int i) { s.raiseIntegerForKey("level", i); }},
        {"a text", [](engine::UserDefault& s, int i) { s.setStringForKey("level", std::to_string(i)); }},
        {"in a batch with another key",
         [](engine::UserDefault& s, int i) {
             s.setValues({{"game_score", {Type::INTEGER, std::to_string(10 * i)}},
                          {"level", {Type::INTEGER, std::to_string(i)}}});
         }},
    };
    constexpr int kSets = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        engine::UserDefault::setStorePath(path);
        engine::UserDefault& store = *engine::UserDefault::getInstance();
        store.setIntegerForKey("level", 0);
        ASSERT_TRUE(engine::UserDefault::flush());
        int stale = 0, firstStale = -1, staleRead = -1;
        const auto read = [&](int expected) {
            const int got = std::stoi(store.getStringForKey("level", "-1"));
            if (got != expected && stale++ == 0) {
                firstStale = expected;
                staleRead = got;
            }
        };
        {
            std::lock_guard<std::mutex> lock(heardLock);
            heardLater.clear();
        }
        store.setObserver(hearLater);
        const auto lastHeard = [] {
            std::lock_guard<std::mutex> lock(heardLock);
            return std::find(heardLater.begin(), heardLater.end(),
                             std::make_pair(std::string("level"), std::to_string(kSets))) != heardLater.end();
        };
        // Sets a little apart, so that batches are written while later ones wait, read between.
        for (int i = 1; i <= kSets; ++i) {
            c.set(store, i);
            for (int r = 0; r < 10; ++r) {
                read(i);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        // Reads on until the last set is reported durable.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!lastHeard() && std::chrono::steady_clock::now() < until) {
            read(kSets);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        EXPECT_TRUE(lastHeard()) << "the last set was never reported durable";
        ASSERT_TRUE(engine::UserDefault::flush());
        read(kSets);
        store.setObserver(nullptr);
        EXPECT_EQ(stale, 0) << "after setting " << firstStale << " a read gave " << staleRead;
        engine::UserDefault::closeStore();
        EXPECT_EQ(fileRows(path).at("level"), std::to_string(kSets));
        engine::UserDefault::setStorePath("");
    }
}

}  // namespace
