// The faulty file layer: per kind of call a counter and a window of refused calls, or a call to die at.
#include "FaultyVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <mutex>

namespace enginetest {

namespace {

// Makes chosen writes, syncs and reads go wrong, or ends the process at one of them. Each kind of
// call has a global plan, which the hooks consult through one shared function and the public
// methods set under the same lock. Building a layer resets the plans, so two layers alive together
// would share them.
struct Plan {
    int calls = 0;
    int first = 0;  // 0: nothing refused
    int count = 0;
    int exitAt = 0;  // 0: never
};

Plan plans[3];
// The store's writer calls through its own thread while a test arms or heals the layer.
std::mutex plansLock;

Plan& planOf(FaultyVfs::Call call) { return plans[static_cast<int>(call)]; }

constexpr unsigned char kScribble = 0x5a;

int through(FaultyVfs::Call call, const std::function<int()>& real, int error) {
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(plansLock);
        Plan& plan = planOf(call);
        const int n = ++plan.calls;
        // Ends the process before the real call, without running destructors or exit handlers.
        if (plan.exitAt != 0 && n == plan.exitAt) _exit(FaultyVfs::kCrashExitCode);
        // With first 3 and count 2, calls 3 and 4 are refused.
        refused = plan.first != 0 && n >= plan.first &&
                  (plan.count == FaultyVfs::kEvery || n < plan.first + plan.count);
    }
    // The lock is already released here, so slow file work does not block a test that changes the
    // plan.
    return refused ? error : real();
}

FileHooks faultyHooks() {
    std::lock_guard<std::mutex> lock(plansLock);
    for (Plan& plan : plans) plan = Plan();
    FileHooks hooks;
    hooks.write = [](const std::string&, const std::function<int()>& real) {
        return through(FaultyVfs::Call::Write, real, SQLITE_IOERR_WRITE);
    };
    hooks.sync = [](const std::string&, const std::function<int()>& real) {
        return through(FaultyVfs::Call::Sync, real, SQLITE_IOERR_FSYNC);
    };
    hooks.read = [](const std::string&, void* buffer, int amount, const std::function<int()>& real) {
        const int rc = real();
        constexpr int kDamaged = -1;
        // A chosen read still reports success, but with spoilt bytes. Reads that failed by
        // themselves are not counted.
        if (rc != SQLITE_OK || through(
                                   FaultyVfs::Call::Read, [] { return SQLITE_OK; }, kDamaged) != kDamaged)
            return rc;
        auto* bytes = static_cast<unsigned char*>(buffer);
        // XOR with a nonzero value changes every byte.
        for (int i = 0; i < amount; ++i) bytes[i] ^= kScribble;
        return rc;
    };
    return hooks;
}

}  // namespace

FaultyVfs::FaultyVfs() : layer_("faulty", faultyHooks()) {}

void FaultyVfs::refuse(Call call, int first, int count) {
    std::lock_guard<std::mutex> lock(plansLock);
    // The counter restarts, so first counts from this moment.
    planOf(call) = {0, first, count, 0};
}

void FaultyVfs::exitAt(Call call, int n) {
    std::lock_guard<std::mutex> lock(plansLock);
    planOf(call) = {0, 0, 0, n};
}

void FaultyVfs::heal() {
    std::lock_guard<std::mutex> lock(plansLock);
    // The counters stay, so calls can still be read afterwards.
    for (Plan& plan : plans) plan.first = plan.exitAt = 0;
}

int FaultyVfs::calls(Call call) const {
    std::lock_guard<std::mutex> lock(plansLock);
    return planOf(call).calls;
}

}  // namespace enginetest
