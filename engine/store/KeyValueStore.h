// The SQLite file behind the key-value store, in WAL mode with synchronous=FULL. A file that cannot be
// read is moved aside (never deleted) and a fresh store started; one that cannot be written leaves the
// game running on what it has in memory. Each problem is reported once on standard error.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    struct Entry {
        int type;  // UserDefault::Value::Type as an int
        std::string text;
    };

    // An empty path keeps the store in memory only, without a word (unit tests use that).
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool get(const std::string& key, Entry& out);
    // Durable when it returns true; false when the write failed (the value is kept in memory).
    bool put(const std::string& key, const Entry& entry);
    // Writes every entry in one transaction: after a crash or kill the file holds all of them or none.
    // Durable when it returns true; false when the write failed (the values are kept in memory).
    bool putAll(const std::vector<std::pair<std::string, Entry>>& entries);
    std::map<std::string, Entry> all();
    bool isPersistent() const { return db_ != nullptr; }

private:
    enum class OpenResult { Opened, Damaged, Unwritable };

    bool open();
    OpenResult tryOpen();
    // Reads what an unwritable store holds, so the game starts from it.
    void loadReadOnly();
    // Moves the damaged file (and its journal files) to "<path>.damaged-<n>"; returns the new name.
    std::string moveAside();
    // The file already holds exactly this value for key.
    bool holds(const std::string& key, const Entry& entry) const;
    // The SQLite result of writing one entry.
    int writeEntry(const std::string& key, const Entry& entry);
    bool writeAll();
    // The entries inside BEGIN and COMMIT; rolled back when one of them fails. The SQLite result.
    int writeBatch(const std::vector<std::pair<std::string, Entry>>& entries);
    // What put and putAll do once memory holds the new values: write them, recover from a file that
    // went bad, or keep them for later.
    bool persist(const std::function<int()>& write);
    void close();
    void reportOnce(const std::string& message, bool& reported);
    void reportUnwritable();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putStatement_ = nullptr;
    std::map<std::string, Entry> memory_;
    bool reportedRead_ = false;
    bool reportedWrite_ = false;
    // Some value in memory has not reached the file.
    bool unsaved_ = false;
};

}  // namespace engine
