// The store's own writer: values set are in memory at once, and their batches are committed to the file
// in order on a thread of the writer's own, so the thread that sets them never waits for a sync or for
// another process's lock. Without threads (the browser build) each batch is committed as it is handed
// over, to a file that lives in memory there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"

namespace engine {

class StoreWriter {
public:
    using Entry = KeyValueStore::Entry;
    using Entries = KeyValueStore::Entries;
    // Hears each batch once it is durable, with what the file now holds for each of its values. Called
    // on the writer's thread, one batch after another in the order they were handed over.
    using DurableReport = std::function<void(const Entries& written)>;

    // How long finish() and flush() wait for the batches handed over so far.
    static constexpr std::chrono::milliseconds kFlushBound{3000};
    // How soon a write that failed (a locked file, a full disk, a folder that takes no writes) is tried
    // again when nothing new arrives meanwhile.
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    // Opens the file at path (the empty path: memory only) on the writer's thread.
    StoreWriter(const std::string& path, DurableReport report);
    // finish(), then the writer's thread ends and the file is closed.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Waits until the file is open and its values read (only the first call can wait).
    void waitOpened();
    bool get(const std::string& key, Entry& out);
    std::map<std::string, Entry> all();
    // Memory takes the values at once (a best keeps the larger); the batch goes to the writer, which
    // commits it whole, after every batch handed over before it.
    void put(const Entries& entries);
    // Waits until every batch handed over so far has been tried once (durable, or kept in memory when
    // the file refused it) and other processes' commits are taken in, at most `bound`; false when the
    // bound passed first.
    bool flush(std::chrono::milliseconds bound = kFlushBound);
    // flush(), then the writer stops: what it has not written by then is said in one line.
    void finish();

private:
    struct Batch {
        Entries entries;
    };

    void run();
    void open();
    // Commits one batch (or retries the values a failed write left); reports it when durable.
    void write(const Entries& entries);
    void retryUnsaved();
    // The front batch has been tried: memory takes in what the file knows. Called with mutex_ held.
    void settleTried(const Entries& entries, const std::map<std::string, Entry>& known);
    // Memory as the file now has it, under the values of batches not yet tried. Called with mutex_
    // held; `known` was read from the file before.
    void takeIn(const std::map<std::string, Entry>& known);
    bool threaded() const;

    const std::string path_;
    const DurableReport report_;

    std::mutex mutex_;
    std::condition_variable wake_;  // the writer: work arrived, or stop
    std::condition_variable done_;  // the others: opened, or a batch tried
    bool opened_ = false;
    bool stopping_ = false;
    // A read asked for other processes' commits (taken in at most once per interval)...
    bool refreshWanted_ = false;
    // ... and flush() for them at once.
    std::uint64_t refreshesAsked_ = 0;
    std::uint64_t refreshesDone_ = 0;
    std::deque<Batch> queue_;
    std::uint64_t handedOver_ = 0;
    std::uint64_t tried_ = 0;
    std::map<std::string, Entry> memory_;
    // For each key, how many batches not yet tried set it: the file's view does not replace those.
    std::map<std::string, int> pending_;

    // Used only by the writer's thread (or, without threads, by the caller's).
    std::unique_ptr<KeyValueStore> store_;
    std::thread thread_;
};

}  // namespace engine
