// The SQLite file behind the key-value store, in WAL mode with synchronous=FULL (OFF in the browser,
// whose file is in memory). A file that cannot be read is moved aside (never deleted) and a fresh store
// started; one that cannot be written leaves the game running on what it has in memory. Each problem is
// reported once on standard error. Several processes may share the file: each waits for the other's
// commit, and each read sees what the others have committed since. One thread at a time uses it (the
// store's writer).
#pragma once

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
        // For an integer: the file keeps the larger of this and the integer it holds (a best score),
        // decided inside the write's transaction so another process's higher value is never lowered.
        bool keepLarger = false;
    };
    using Entries = std::vector<std::pair<std::string, Entry>>;

    // An empty path keeps the store in memory only, without a word (unit tests use that).
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool get(const std::string& key, Entry& out);
    // Durable when it returns true; false when the write failed (the value is kept in memory).
    bool put(const std::string& key, const Entry& entry, Entries* written = nullptr);
    // Writes every entry in one transaction: after a crash or kill the file holds all of them or none.
    // Durable when it returns true; false when the write failed (the values are kept in memory and go
    // to the file with the next write that succeeds). When durable, `written` gets what the file now
    // holds for each entry, in order, after the values of earlier failed writes that reached it too.
    bool putAll(const Entries& entries, Entries* written = nullptr);
    std::map<std::string, Entry> all();
    // Takes the entries into memory and into the values waiting for the file, without a look at the
    // file (for batches that arrive while it refuses writes: the next try writes them all at once).
    void hold(const Entries& entries);
    // Values whose write failed are waiting for the file.
    bool hasUnsaved() const { return !unsaved_.empty(); }
    // The last write failed because another process held the file past the busy timeout.
    bool lockedOut() const { return lockedOut_ && !unsaved_.empty(); }
    // Tries again to write the values whose write failed (opening the file again if it could not be
    // opened for writing). True when nothing is left waiting; `written` then gets what the file now
    // holds for each value written.
    bool writeUnsaved(Entries* written = nullptr);
    bool isPersistent() const { return db_ != nullptr; }
    // A best offered while `held` is stored leaves `held` there: it is an integer at least as large.
    static bool keepsHeld(const Entry& held, const Entry& offered);

private:
    enum class OpenResult { Opened, Damaged, Unwritable };
    // The two copies of the log index's header at the start of its shared memory.
    static constexpr size_t kWalHeaderBytes = 96;
    // SQLite's own automatic checkpoint size.
    static constexpr int kCheckpointPages = 1000;

    bool open();
    OpenResult tryOpen();
    // Reads what an unwritable store holds, so the game starts from it.
    void loadReadOnly();
    // Moves the damaged file (and its journal files) to "<path>.damaged-<n>"; returns the new name.
    std::string moveAside();
    // The file already holds this value for key (or, for a best, one at least as large).
    bool holds(const std::string& key, const Entry& entry) const;
    // Takes in what other processes committed since the last look.
    void refresh();
    // The header of the write-ahead log's index as it is now (both of its copies); false when there is
    // none to read. Every commit of any connection changes it.
    bool readWalHeader(unsigned char (&header)[kWalHeaderBytes]) const;
    // The SQLite result of writing one entry.
    int writeEntry(const std::string& key, const Entry& entry);
    // Inside a transaction: whether the file's value for key beats the best offered (entry then holds
    // the file's value); the SQLite result.
    int resolveLarger(const std::string& key, Entry& entry, bool& fileWins);
    // The entries inside BEGIN and COMMIT; rolled back when one of them fails. The SQLite result; on
    // success the entries hold what was written.
    int writeBatch(Entries& entries);
    // What putAll does once memory holds the new values: write them with what is unsaved, recover from
    // a file that went bad, or keep them for later.
    bool persist(Entries& batch);
    // After damage met while writing: the file is kept aside and a fresh one gets everything memory
    // holds. False when that could not be written either (the values then wait in memory).
    bool startAfresh();
    // Copies the log into the file and checks the file reads back whole, starting afresh if not: on
    // closing, and after a commit that left the log at kCheckpointPages or more.
    void settle();
    void close();
    void reportOnce(const std::string& message, bool& reported);
    void reportUnwritable();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putStatement_ = nullptr;
    sqlite3_stmt* readStatement_ = nullptr;
    sqlite3_stmt* versionStatement_ = nullptr;
    // PRAGMA data_version when memory last matched the file.
    long long dataVersion_ = -1;
    // The log index's header when memory last matched the file: while it reads the same, nobody has
    // committed since and reads skip asking for the data version.
    bool walMode_ = false;
    // Pages in the log after the last commit.
    int walPages_ = 0;
    bool walHeaderKnown_ = false;
    unsigned char walHeader_[kWalHeaderBytes] = {};
    std::map<std::string, Entry> memory_;
    bool lockedOut_ = false;
    bool reportedRead_ = false;
    bool reportedWrite_ = false;
    // Values whose write failed, in the order set: they go to the file with the next write.
    Entries unsaved_;
};

}  // namespace engine
