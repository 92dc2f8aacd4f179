// Scratch folders for tests, under $TMPDIR (or /tmp when it is not set), each removed with what is in it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// Where scratch files go: $TMPDIR, or /tmp.
inline std::string tempRoot() {
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? root : "/tmp";
}

// A new empty folder named NAME-XXXXXX under tempRoot(); empty when none can be made.
inline std::string makeTempDir(const std::string& name) {
    const std::string pattern = tempRoot() + "/" + name + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    return mkdtemp(path.data()) != nullptr ? std::string(path.data()) : std::string();
}

// A folder of makeTempDir's, removed whole when this goes.
class TempDir {
public:
    explicit TempDir(const std::string& name) : path_(makeTempDir(name)) {}
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
