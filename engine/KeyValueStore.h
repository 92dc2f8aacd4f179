// The SQLite file behind the key-value store, in WAL mode with synchronous=FULL. A file that cannot be
// read is moved aside (never deleted) and a fresh store started; one that cannot be written leaves the
// game running on what it has in memory. Each problem is reported once on standard error.
#pragma once

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    struct Entry {
        int type;  // UserDefault::Value::Type as an int
        std::string text;
    };

    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool get(const std::string& key, Entry& out);
    // Durable when it returns true; false when the write failed (the value is kept in memory).
    bool put(const std::string& key, const Entry& entry);
    std::map<std::string, Entry> all();
    bool isPersistent() const { return db_ != nullptr; }

private:
    bool open();
    void reportOnce(const std::string& message);

    std::string path_;
    void* db_ = nullptr;
    std::map<std::string, Entry> memory_;
    bool reportedRead_ = false;
    bool reportedWrite_ = false;
};

}  // namespace engine
