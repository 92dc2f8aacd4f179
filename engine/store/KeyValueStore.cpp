// The SQLite key-value file: opening with recovery from damaged files, durable writes, the in-memory copy.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/DecimalText.h"
#include "engine/core/ErrorLines.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
const char* const kSchemaSql =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT "
    "NULL)";
const char* const kPutSql = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";
const char* const kSelectSql = "SELECT key, type, value FROM kv";
const char* const kReadOneSql = "SELECT type, value FROM kv WHERE key = ?1";
#ifdef __EMSCRIPTEN__
// The browser's file lives in the tab's memory, where a sync does nothing: the page's copy to IndexedDB
// after each durable write is what keeps it.
const char* const kSynchronousSql = "PRAGMA synchronous=OFF";
#else
const char* const kSynchronousSql = "PRAGMA synchronous=FULL";
#endif
// Changes whenever another connection commits to the file.
const char* const kVersionSql = "PRAGMA data_version";

// The row of PRAGMA journal_mode: whether the file is in WAL mode now.
int journalModeIsWal(void* isWal, int columns, char** values, char**) {
    *static_cast<bool*>(isWal) =
        columns == 1 && values[0] != nullptr && sqlite3_stricmp(values[0], "wal") == 0;
    return 0;
}

// The first region of the log index's shared memory, where its header is.
constexpr int kWalIndexRegionBytes = 32768;

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// Reads every row of kv; returns the SQLite result of the read.
int readRows(sqlite3* db, std::map<std::string, KeyValueStore::Entry>& out) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        out[columnText(select, 0)] = {sqlite3_column_int(select, 1), columnText(select, 2)};
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "ok" from the full integrity check, or the SQLite error that stopped it. The quick check misses
// damage between the table and its key index, which the next writes then spread until the file no
// longer opens, taking with it everything the player did on the way.
int integrityCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) rc = columnText(check, 0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    sqlite3_finalize(check);
    return rc;
}

// The entry as memory keeps it: what it holds, not how it was offered.
KeyValueStore::Entry plain(KeyValueStore::Entry entry) {
    entry.keepLarger = false;
    return entry;
}

}  // namespace

bool KeyValueStore::keepsHeld(const Entry& held, const Entry& offered) {
    int heldNumber = 0, offeredNumber = 0;
    return offered.keepLarger && held.type == offered.type && DecimalText::readInt(held.text, heldNumber) &&
           DecimalText::readInt(offered.text, offeredNumber) && heldNumber >= offeredNumber;
}

namespace {

bool directoryWritable(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// A file URI for opening read-only without touching the journal files. Every byte but the few a URI
// path may hold as they are is written %HH, so a folder named with '#', '?', '%' or spaces reaches
// the file it names.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    for (char c : absolute.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// The name the file is opened by: absolute, so that a relative folder whose name starts "file:" is not
// taken for a URI (this SQLite reads those even without SQLITE_OPEN_URI).
std::string openName(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    if (!path_.empty()) open();
}

KeyValueStore::~KeyValueStore() {
    settle();
    close();
}

void KeyValueStore::close() {
    walMode_ = false;
    walPages_ = 0;
    walHeaderKnown_ = false;
    for (sqlite3_stmt** statement : {&putStatement_, &readStatement_, &versionStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::open() {
    OpenResult result = tryOpen();
    if (result == OpenResult::Damaged) {
        close();
        std::string movedTo = moveAside();
        memory_.clear();
        reportOnce("the store " + path_ + " could not be read; it was kept as " + movedTo +
                       " and a fresh store started",
                   reportedRead_);
        result = tryOpen();
    }
    if (result != OpenResult::Opened) {
        close();
        loadReadOnly();
        reportUnwritable();
        return false;
    }
    return true;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen() {
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    const bool existed = fs::exists(path_, ec);

    int rc =
        sqlite3_open_v2(openName(path_).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Everything is checked before the switch to WAL rewrites the header, so a file moved aside is
    // exactly what was found.
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = integrityCheck(db_);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = readRows(db_, memory_);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kPutSql, -1, &putStatement_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kReadOneSql, -1, &readStatement_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kVersionSql, -1, &versionStatement_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", journalModeIsWal, &walMode_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSynchronousSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && walMode_) {
        // The store copies its log into the file itself (settle), instead of SQLite's automatic
        // checkpoint, so that what lands in the file is read back while memory can still mend it.
        walPages_ = 0;
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<KeyValueStore*>(self)->walPages_ = pages;
                return SQLITE_OK;
            },
            this);
    }
    if (rc == SQLITE_OK) {
        if (sqlite3_step(versionStatement_) == SQLITE_ROW)
            dataVersion_ = sqlite3_column_int64(versionStatement_, 0);
        sqlite3_reset(versionStatement_);
        return OpenResult::Opened;
    }

    // A table of another shape fails the read with a plain error: that file is not ours to use either.
    const bool foreign = (rc & 0xff) == SQLITE_ERROR;
    if (existed && directoryWritable(path_) &&
        (isDamageCode(rc) || foreign || (rc & 0xff) == SQLITE_CANTOPEN)) {
        return OpenResult::Damaged;
    }
    return OpenResult::Unwritable;
}

void KeyValueStore::loadReadOnly() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(immutableUri(path_).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        std::map<std::string, Entry> rows;
        if (readRows(db, rows) == SQLITE_OK) memory_ = std::move(rows);
    }
    sqlite3_close(db);
}

std::string KeyValueStore::moveAside() {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path_ + ".damaged-" + std::to_string(n);
        if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec)) break;
    }
    fs::rename(path_, target, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    return target;
}

bool KeyValueStore::get(const std::string& key, Entry& out) {
    refresh();
    auto it = memory_.find(key);
    if (it == memory_.end()) return false;
    out = it->second;
    return true;
}

std::map<std::string, KeyValueStore::Entry> KeyValueStore::all() {
    refresh();
    return memory_;
}

bool KeyValueStore::readWalHeader(unsigned char (&header)[kWalHeaderBytes]) const {
    if (!walMode_) return false;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
        return false;
    // The region SQLite itself has mapped for this connection (none is made here: extend is 0).
    void volatile* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kWalIndexRegionBytes, 0, &region) != SQLITE_OK || region == nullptr)
        return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    const auto* bytes = static_cast<const volatile unsigned char*>(region);
    for (size_t i = 0; i < kWalHeaderBytes; ++i) header[i] = bytes[i];
    // A writer updates the second copy, then the first: copies that differ are a commit on its way.
    return std::memcmp(header, header + kWalHeaderBytes / 2, kWalHeaderBytes / 2) == 0;
}

void KeyValueStore::refresh() {
    if (db_ == nullptr) return;
    // Looked at before the data version, so a commit in between shows as a change next time.
    unsigned char header[kWalHeaderBytes];
    const bool headerRead = readWalHeader(header);
    if (headerRead && walHeaderKnown_ && std::memcmp(header, walHeader_, kWalHeaderBytes) == 0) return;
    long long version = -1;
    if (sqlite3_step(versionStatement_) == SQLITE_ROW) version = sqlite3_column_int64(versionStatement_, 0);
    sqlite3_reset(versionStatement_);
    if (version < 0) return;
    // The version moves only with commits of other connections: our own writes are in memory already.
    if (version != dataVersion_) {
        std::map<std::string, Entry> rows;
        if (readRows(db_, rows) != SQLITE_OK) return;
        for (const auto& [key, entry] : unsaved_) {
            auto found = rows.find(key);
            if (found == rows.end() || !keepsHeld(found->second, entry)) rows[key] = plain(entry);
        }
        memory_ = std::move(rows);
        dataVersion_ = version;
    }
    // Memory matches the file as it was when the header was read.
    walHeaderKnown_ = headerRead;
    if (headerRead) std::memcpy(walHeader_, header, kWalHeaderBytes);
}

int KeyValueStore::writeEntry(const std::string& key, const Entry& entry) {
    sqlite3_bind_text(putStatement_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(putStatement_, 2, entry.type);
    sqlite3_bind_text(putStatement_, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                      SQLITE_TRANSIENT);
    int rc = sqlite3_step(putStatement_);
    sqlite3_reset(putStatement_);
    sqlite3_clear_bindings(putStatement_);
    return rc;
}

int KeyValueStore::resolveLarger(const std::string& key, Entry& entry, bool& fileWins) {
    sqlite3_bind_text(readStatement_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(readStatement_);
    if (rc == SQLITE_ROW) {
        const Entry held{sqlite3_column_int(readStatement_, 0), columnText(readStatement_, 1)};
        fileWins = keepsHeld(held, entry);
        if (fileWins) entry = held;
        rc = SQLITE_DONE;
    }
    sqlite3_reset(readStatement_);
    sqlite3_clear_bindings(readStatement_);
    return rc;
}

bool KeyValueStore::holds(const std::string& key, const Entry& entry) const {
    // The memory mirrors the file, but for values whose write failed: a value that is already there
    // needs no write to be durable.
    if (db_ == nullptr) return false;
    for (const auto& [name, waiting] : unsaved_) {
        if (name == key) return false;
    }
    auto stored = memory_.find(key);
    if (stored == memory_.end()) return false;
    return keepsHeld(stored->second, entry) ||
           (stored->second.type == entry.type && stored->second.text == entry.text);
}

bool KeyValueStore::put(const std::string& key, const Entry& entry, Entries* written) {
    return putAll({{key, entry}}, written);
}

bool KeyValueStore::putAll(const Entries& entries, Entries* written) {
    refresh();
    std::vector<std::string> changedKeys;
    for (const auto& [key, entry] : entries) {
        if (holds(key, entry)) continue;
        auto held = memory_.find(key);
        if (held == memory_.end() || !keepsHeld(held->second, entry)) memory_[key] = plain(entry);
        if (std::find(changedKeys.begin(), changedKeys.end(), key) == changedKeys.end())
            changedKeys.push_back(key);
    }
    // What failed before goes first, unless this batch sets it again; then what changed, as memory
    // now holds it (for a best, the larger of what was offered and what this process knew).
    Entries batch;
    for (const auto& [key, entry] : unsaved_) {
        if (std::find(changedKeys.begin(), changedKeys.end(), key) == changedKeys.end())
            batch.emplace_back(key, entry);
    }
    const size_t recovered = batch.size();
    for (const std::string& key : changedKeys) {
        Entry entry = memory_[key];
        for (const auto& [name, offered] : entries) {
            if (name == key) entry.keepLarger = offered.keepLarger;
        }
        batch.emplace_back(key, entry);
    }
    if (!changedKeys.empty() && !persist(batch)) return false;
    if (written != nullptr) {
        written->clear();
        if (!changedKeys.empty()) {
            for (size_t i = 0; i < recovered; ++i)
                written->emplace_back(batch[i].first, memory_[batch[i].first]);
        }
        for (const auto& [key, entry] : entries) written->emplace_back(key, memory_[key]);
    }
    return true;
}

int KeyValueStore::writeBatch(Entries& entries) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (auto& [key, entry] : entries) {
        bool fileWins = false;
        rc = entry.keepLarger ? resolveLarger(key, entry, fileWins) : SQLITE_DONE;
        // A best the file already beats stays as the file has it.
        if (rc == SQLITE_DONE && !fileWins) rc = writeEntry(key, entry);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return SQLITE_DONE;
}

bool KeyValueStore::persist(Entries& batch) {
    if (db_ == nullptr) {
        // Kept for a later try (writeUnsaved opens the file again), unless there is no file at all.
        if (!path_.empty()) unsaved_ = batch;
        return false;
    }
    Entries attempt = batch;
    int rc = writeBatch(attempt);
    lockedOut_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (rc == SQLITE_DONE) {
        unsaved_.clear();
        for (auto& [key, entry] : attempt) memory_[key] = plain(entry);
        batch = std::move(attempt);
        if (walPages_ >= kCheckpointPages) settle();
        return true;
    }
    if (isDamageCode(rc)) return startAfresh();
    unsaved_ = batch;
    reportUnwritable();
    return false;
}

void KeyValueStore::hold(const Entries& entries) {
    for (const auto& [key, entry] : entries) {
        auto held = memory_.find(key);
        if (held == memory_.end() || !keepsHeld(held->second, entry)) memory_[key] = plain(entry);
        unsaved_.erase(std::remove_if(unsaved_.begin(), unsaved_.end(),
                                      [&key = key](const auto& waiting) { return waiting.first == key; }),
                       unsaved_.end());
        Entry waiting = memory_[key];
        waiting.keepLarger = entry.keepLarger;
        unsaved_.emplace_back(key, waiting);
    }
}

bool KeyValueStore::writeUnsaved(Entries* written) {
    if (written != nullptr) written->clear();
    if (unsaved_.empty()) return true;
    if (db_ == nullptr) {
        // The file could not be opened for writing before: it may take writes now. The values waiting
        // go over what the file holds, as when another copy's commit is read.
        std::map<std::string, Entry> known = std::move(memory_);
        memory_.clear();
        if (tryOpen() != OpenResult::Opened) {
            close();
            memory_ = std::move(known);
            return false;
        }
        for (const auto& [key, entry] : unsaved_) {
            auto found = memory_.find(key);
            if (found == memory_.end() || !keepsHeld(found->second, entry)) memory_[key] = plain(entry);
        }
    }
    refresh();
    Entries batch = unsaved_;
    if (!persist(batch)) return false;
    if (written != nullptr) {
        for (const auto& [key, entry] : batch) written->emplace_back(key, memory_[key]);
    }
    return true;
}

bool KeyValueStore::startAfresh() {
    // The file went bad under us: keep it aside and go on in a fresh file with everything we know.
    std::map<std::string, Entry> known = memory_;
    close();
    const bool reopened = open();
    memory_ = std::move(known);
    Entries everything(memory_.begin(), memory_.end());
    if (reopened && writeBatch(everything) == SQLITE_DONE) {
        unsaved_.clear();
        return true;
    }
    unsaved_ = std::move(everything);
    reportUnwritable();
    return false;
}

void KeyValueStore::settle() {
    if (db_ == nullptr || !walMode_) return;
    walPages_ = 0;
    int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = integrityCheck(db_);
    // A log page that went bad on its way into the file is found here, while memory still holds
    // everything the file should: the file is kept aside and a fresh one written.
    if (isDamageCode(rc)) startAfresh();
}

void KeyValueStore::reportUnwritable() {
    reportOnce("the store " + path_ + " cannot be written; this run keeps its progress in memory",
               reportedWrite_);
}

void KeyValueStore::reportOnce(const std::string& message, bool& reported) {
    if (reported) return;
    reported = true;
    writeErrorLine("glimmospecial: " + message);
}

}  // namespace engine
