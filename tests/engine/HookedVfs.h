// A SQLite file layer over the default one: every file it opens forwards each call to the default
// layer's file, and its writes and syncs go through hooks a test sets (to count them or make them fail).
#pragma once

#include <functional>
#include <string>

struct sqlite3_vfs;

namespace enginetest {

struct FileHooks {
    // Each gets the file's name and the call to the real file, and returns the SQLite result it wants
    // the caller to see (usually that of the real call).
    std::function<int(const std::string& file, const std::function<int()>& real)> write;
    std::function<int(const std::string& file, const std::function<int()>& real)> sync;
    // A read: real() fills buffer; the hook may change the bytes it got (damage) or the result.
    std::function<int(const std::string& file, void* buffer, int amount, const std::function<int()>& real)>
        read;
    // Told of each write and truncation that reached the real file, with what it changed.
    std::function<void(const std::string& file, const void* data, int amount, long long offset)> wrote;
    std::function<void(const std::string& file, long long size)> truncated;
    // Told of each file the layer deleted.
    std::function<void(const std::string& file)> deleted;
};

class HookedVfs {
public:
    // Becomes the default file layer until destroyed; stores opened meanwhile go through it. One at a
    // time: a second one while the first lives does not register.
    HookedVfs(const char* name, FileHooks hooks);
    ~HookedVfs();
    HookedVfs(const HookedVfs&) = delete;
    HookedVfs& operator=(const HookedVfs&) = delete;

    bool registered() const { return registered_; }

private:
    bool registered_ = false;
};

}  // namespace enginetest
