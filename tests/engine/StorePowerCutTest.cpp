// Power cuts while the store writes batch after batch: a child process writes through the power-cut
// layer and is killed at a moment that varies; the folder is then cut back to what its files' syncs
// left. The store must open without a word of damage and hold the batches in order, each whole, up to
// one at least as late as the last it reported durable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PowerCutVfs.h"
#include "engine/store/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using Type = engine::UserDefault::Value::Type;

std::string tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/gs-power-cut-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

int reportFd = -1;
void reportBatch(const std::string& key, const std::string& value) {
    if (key != "level") return;
    const std::string line = value + "\n";
    const ssize_t written = ::write(reportFd, line.data(), line.size());
    (void)written;
}

// Batch k sets level and score to k and marks done_k, until the process is killed.
[[noreturn]] void writeBatchesForever(const std::string& path, const std::string& log, int fd) {
    enginetest::PowerCutVfs vfs(log);
    if (!vfs.registered()) ::_exit(2);
    reportFd = fd;
    engine::UserDefault::setStorePath(path);
    engine::UserDefault& store = *engine::UserDefault::getInstance();
    store.setObserver(reportBatch);
    for (int k = 1;; ++k) {
        const std::string text = std::to_string(k);
        store.setValues({{"level", {Type::INTEGER, text}},
                         {"score", {Type::INTEGER, text}},
                         {"done_" + text, {Type::BOOL, "true"}}});
        // A few batches wait for the writer at a time, so the cut comes at varied points of a commit.
        if (k % 3 == 0) engine::UserDefault::flush();
    }
}

TEST(StorePowerCut, TheStoreOpensCleanWithEveryBatchInOrderUpToOneAtLeastTheLastReported) {
    // Reports heard before the cut; the later ones reach past the log's first copy into the file.
    for (int reports : {1, 5, 40, 300, 700}) {
        SCOPED_TRACE("cut after " + std::to_string(reports) + " reported batches");
        const std::string dir = tempFolder();
        ASSERT_FALSE(dir.empty());
        const std::string path = dir + "/store.sqlite", log = dir + "/synced.log";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeBatchesForever(path, log, fds[1]);
        }
        ::close(fds[1]);
        int heard = 0, lastReported = 0;
        std::string line;
        char c;
        while (heard < reports && ::read(fds[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            ++heard;
            lastReported = std::stoi(line);
            line.clear();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(heard, reports);
        EXPECT_EQ(lastReported, reports) << "batches were reported out of order";

        enginetest::PowerCutVfs::cut(log, path);
        fs::remove(log);
        testing::internal::CaptureStderr();
        engine::UserDefault::setStorePath(path);
        const std::map<std::string, engine::UserDefault::Value> held =
            engine::UserDefault::getInstance()->getAll();
        engine::UserDefault::closeStore();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "") << "the store did not open clean";
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));

        const auto value = [&](const std::string& key) {
            auto found = held.find(key);
            return found == held.end() ? std::string("<absent>") : found->second.text;
        };
        const std::string level = value("level");
        ASSERT_NE(level, "<absent>");
        const int last = std::stoi(level);
        EXPECT_GE(last, lastReported) << "a batch reported durable was lost";
        EXPECT_EQ(value("score"), level) << "a batch was torn";
        int marks = 0;
        for (const auto& [key, v] : held) marks += key.rfind("done_", 0) == 0 ? 1 : 0;
        EXPECT_EQ(marks, last) << "batches before the last one kept are missing, or later ones are there";
        for (int k = 1; k <= last; ++k) {
            if (value("done_" + std::to_string(k)) != "true") {
                ADD_FAILURE() << "batch " << k << " is missing before batch " << last;
                break;
            }
        }
        engine::UserDefault::setStorePath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (HasFailure()) return;
    }
}

}  // namespace
