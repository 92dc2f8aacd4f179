// Power cuts while the store writes batch after batch, and a close that cannot wait for all of them: a child
// process writes through the power-cut layer and is killed at a moment that varies; the folder is then cut
// back to what its files' syncs left. The store must open without a word of damage and hold the batches in
// order, each whole, up to one at least as late as the last it reported durable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "HookedVfs.h"
#include "PowerCutVfs.h"
#include "TempDir.h"
#include "engine/store/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using Type = engine::UserDefault::Value::Type;

std::string tempFolder() { return testsupport::makeTempDir("gs-power-cut"); }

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

namespace {

// Closing waits for the writer at most its bound: with syncs far slower than any disk, what could not
// be written by then is said in one line, and the file holds the batches in order up to some point.
TEST(StoreClosing, AWriterStillBusyAfterTheBoundIsSaidAndLeavesTheBatchesInOrder) {
    enginetest::FileHooks hooks;
    hooks.sync = [](const std::string&, const std::function<int()>& real) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return real();
    };
    const std::string dir = tempFolder();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/store.sqlite";
    constexpr int kBatches = 30;  // 30 syncs of 0.4 s: far past the bound
    testing::internal::CaptureStderr();
    {
        enginetest::HookedVfs slow("slow-sync", hooks);
        ASSERT_TRUE(slow.registered());
        engine::UserDefault::setStorePath(path);
        engine::UserDefault& store = *engine::UserDefault::getInstance();
        for (int k = 1; k <= kBatches; ++k) {
            const std::string text = std::to_string(k);
            store.setValues({{"level", {Type::INTEGER, text}}, {"score", {Type::INTEGER, text}}});
        }
        engine::UserDefault::closeStore();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("was still writing after 3 s"), std::string::npos) << errors;
    engine::UserDefault::setStorePath(path);
    engine::UserDefault& reopened = *engine::UserDefault::getInstance();
    const int level = reopened.getIntegerForKey("level", 0);
    EXPECT_EQ(reopened.getIntegerForKey("score", -1), level) << "a batch was torn";
    EXPECT_GT(level, 0);
    EXPECT_LT(level, kBatches) << "the bound did not hold: every batch was waited for";
    engine::UserDefault::setStorePath("");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
