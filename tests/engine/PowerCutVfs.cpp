// The power-cut layer: writes and truncations are kept per file until the file's sync, which appends
// them to the log in one write; cut() replays the log from empty files.
#include "PowerCutVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace enginetest {

namespace {

namespace fs = std::filesystem;

// One change: data written at offset, or the file cut to offset, or the file deleted.
enum Kind : std::uint8_t { kWrite = 0, kTruncate = 1, kDelete = 2 };
struct Change {
    Kind kind = kWrite;
    std::int64_t offset = 0;
    std::string data;
};

constexpr std::uint32_t kFrameEnd = 0x50435554;  // closes a sync's frame in the log

std::mutex changesLock;
std::map<std::string, std::vector<Change>> unsynced;
std::string logFile;

template <typename T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool take(const std::string& in, size_t& at, T& value) {
    if (at + sizeof value > in.size()) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// A frame: its length, then per change the file's name, the kind, offset and data, then kFrameEnd.
void appendFrame(const std::string& file, const std::vector<Change>& changes) {
    std::string body;
    for (const Change& change : changes) {
        put<std::uint32_t>(body, static_cast<std::uint32_t>(file.size()));
        body += file;
        put<std::uint8_t>(body, change.kind);
        put<std::int64_t>(body, change.offset);
        put<std::uint32_t>(body, static_cast<std::uint32_t>(change.data.size()));
        body += change.data;
    }
    std::string frame;
    put<std::uint64_t>(frame, body.size());
    frame += body;
    put<std::uint32_t>(frame, kFrameEnd);
    const int fd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0) return;
    // One write: a kill lands before or after it; a frame cut short is dropped when replayed.
    const ssize_t written = ::write(fd, frame.data(), frame.size());
    (void)written;
    ::close(fd);
}

FileHooks powerCutHooks(const std::string& logPath) {
    logFile = logPath;
    {
        std::lock_guard<std::mutex> lock(changesLock);
        unsynced.clear();
    }
    FileHooks hooks;
    hooks.wrote = [](const std::string& file, const void* data, int amount, long long offset) {
        std::lock_guard<std::mutex> lock(changesLock);
        unsynced[file].push_back({kWrite, offset, std::string(static_cast<const char*>(data), amount)});
    };
    hooks.truncated = [](const std::string& file, long long size) {
        std::lock_guard<std::mutex> lock(changesLock);
        unsynced[file].push_back({kTruncate, size, {}});
    };
    // Taken as on the disk at once (the journal SQLite deletes after its commit must not come back).
    hooks.deleted = [](const std::string& file) {
        std::lock_guard<std::mutex> lock(changesLock);
        unsynced.erase(file);
        appendFrame(file, {{kDelete, 0, {}}});
    };
    hooks.sync = [](const std::string& file, const std::function<int()>& real) {
        const int rc = real();
        if (rc != SQLITE_OK) return rc;
        std::lock_guard<std::mutex> lock(changesLock);
        // A synced file exists after the cut, even one never written.
        std::vector<Change>& changes = unsynced[file];
        changes.push_back({kWrite, 0, {}});
        appendFrame(file, changes);
        unsynced[file].clear();
        return rc;
    };
    return hooks;
}

}  // namespace

PowerCutVfs::PowerCutVfs(const std::string& logPath) : layer_("power-cut", powerCutHooks(logPath)) {}

void PowerCutVfs::cut(const std::string& logPath, const std::string& storePath) {
    std::ifstream in(logPath, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> files;
    size_t at = 0;
    for (;;) {
        std::uint64_t bodyBytes = 0;
        size_t frameAt = at;
        if (!take(log, frameAt, bodyBytes) || frameAt + bodyBytes + sizeof(std::uint32_t) > log.size()) break;
        std::uint32_t end = 0;
        size_t endAt = frameAt + bodyBytes;
        if (!take(log, endAt, end) || end != kFrameEnd) break;
        while (frameAt < endAt - sizeof end) {
            std::uint32_t nameBytes = 0, dataBytes = 0;
            std::uint8_t kind = 0;
            std::int64_t offset = 0;
            take(log, frameAt, nameBytes);
            const std::string name = log.substr(frameAt, nameBytes);
            frameAt += nameBytes;
            take(log, frameAt, kind);
            take(log, frameAt, offset);
            take(log, frameAt, dataBytes);
            if (kind == kDelete) {
                files.erase(name);
                frameAt += dataBytes;
                continue;
            }
            std::string& content = files[name];
            if (kind == kTruncate) {
                content.resize(static_cast<size_t>(offset));
            } else {
                if (content.size() < static_cast<size_t>(offset) + dataBytes)
                    content.resize(static_cast<size_t>(offset) + dataBytes);
                std::memcpy(&content[static_cast<size_t>(offset)], log.data() + frameAt, dataBytes);
            }
            frameAt += dataBytes;
        }
        at = endAt;
    }
    const fs::path folder = fs::path(storePath).parent_path();
    const std::string stem = fs::path(storePath).filename().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().string();
        if (entry.path().filename().string().rfind(stem, 0) == 0 && files.count(name) == 0)
            fs::remove(entry.path(), ec);
    }
    for (const auto& [name, content] : files) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << content;
    }
}

}  // namespace enginetest
