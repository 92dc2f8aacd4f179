// The writer's queue and thread: memory for the readers, one commit per batch on the writer's thread.
#include "engine/store/StoreWriter.h"

#include <set>
#include <utility>
#include <vector>

#include "engine/core/ErrorLines.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// Reads ask the writer to take in other processes' commits at most this often.
constexpr std::chrono::milliseconds kRefreshInterval{250};

// keepLarger tells a write how to merge and is no part of the value, so the copy kept for readers
// drops it while the queued entry keeps it for the file.
KeyValueStore::Entry plain(KeyValueStore::Entry entry) {
    entry.keepLarger = false;
    return entry;
}

}  // namespace

// The thread starts in the body, once the members run() touches are built. Without threads the
// file is opened here, so opened_ is already true when the constructor returns.
StoreWriter::StoreWriter(const std::string& path, DurableReport report)
    : path_(path), report_(std::move(report)) {
    if (threaded()) {
        thread_ = std::thread([this] { run(); });
    } else {
        open();
    }
}

// finish() must come first: it sets stopping_, without which join() would wait forever. The join
// lets a write in progress end before the members it uses are destroyed.
StoreWriter::~StoreWriter() {
    finish();
    if (thread_.joinable()) thread_.join();
}

bool StoreWriter::threaded() const { return kHasThreads; }

void StoreWriter::open() {
    store_ = std::make_unique<KeyValueStore>(path_);
    // The file is read before mutex_ is taken. Replacing memory_ outright loses nothing, because
    // put() waits for opened_ before it adds a value.
    const std::map<std::string, Entry> known = store_->all();
    std::lock_guard<std::mutex> lock(mutex_);
    memory_ = known;
    opened_ = true;
    done_.notify_all();
}

void StoreWriter::waitOpened() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return opened_; });
}

bool StoreWriter::get(const std::string& key, Entry& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return opened_; });
    // The answer comes from memory_ as it stands; the refresh asked for here serves later reads.
    // While one is already wanted, further reads don't wake the writer again.
    if (threaded() && !refreshWanted_) {
        refreshWanted_ = true;
        wake_.notify_one();
    }
    auto it = memory_.find(key);
    if (it == memory_.end()) return false;
    out = it->second;
    return true;
}

std::map<std::string, StoreWriter::Entry> StoreWriter::all() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return opened_; });
    return memory_;
}

void StoreWriter::put(const Entries& entries) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return opened_; });
        std::set<std::string> keys;
        for (const auto& [key, entry] : entries) {
            auto held = memory_.find(key);
            // With 90 held, a best of 70 leaves memory_ at 90, yet the batch still goes to the
            // file, which makes its own comparison.
            if (held == memory_.end() || !KeyValueStore::keepsHeld(held->second, entry))
                memory_[key] = plain(entry);
            // A key repeated within one batch counts once, to match the single decrement in
            // settleTried().
            if (keys.insert(key).second) ++pending_[key];
        }
        // Queued under the same lock that changed memory_, so batches reach the file in the order
        // readers saw them. It is queued without threads too, since settleTried() pops the front.
        queue_.push_back({entries});
        ++handedOver_;
        if (threaded()) {
            wake_.notify_one();
            return;
        }
    }
    // Without threads the batch is written now, by the caller.
    write(entries);
}

bool StoreWriter::flush(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t batches = handedOver_;
    if (!threaded()) return tried_ >= batches;
    // Other processes' commits are taken in too, so that what is read next is what the file holds.
    const std::uint64_t refresh = ++refreshesAsked_;
    wake_.notify_one();
    // With 7 batches handed over and 5 tried, this waits for tried_ to reach 7; an eighth put
    // meanwhile doesn't prolong it. Once stopping_ is set it returns at once, as the counters may
    // not advance again.
    return done_.wait_for(lock, bound,
                          [&] { return stopping_ || (tried_ >= batches && refreshesDone_ >= refresh); });
}

void StoreWriter::finish() {
    const bool flushed = flush();
    std::lock_guard<std::mutex> lock(mutex_);
    // A batch leaves the queue only after its try, so one being written still counts here. If just
    // the refresh was late, the queue is empty and nothing is said.
    if (!flushed && !queue_.empty()) {
        writeErrorLine("glimmospecial: the store " + path_ + " was still writing after " +
                       std::to_string(kFlushBound.count() / 1000) + " s; the last " +
                       std::to_string(queue_.size()) + " changes set may not be saved");
    }
    stopping_ = true;
    wake_.notify_one();
}

void StoreWriter::takeIn(const std::map<std::string, Entry>& known) {
    for (auto it = memory_.begin(); it != memory_.end();) {
        auto waiting = pending_.find(it->first);
        // A key the file lacks is dropped from memory_, unless a batch still waiting sets it.
        if (known.count(it->first) == 0 && (waiting == pending_.end() || waiting->second == 0)) {
            it = memory_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, entry] : known) {
        // A batch not yet tried sets it: memory keeps that value until the batch is tried.
        if (pending_.count(key) == 0) memory_[key] = entry;
    }
}

void StoreWriter::write(const Entries& entries) {
    Entries written;
    const bool durable = store_->putAll(entries, &written);
    // Reported before settleTried() raises tried_, so when flush() sees this batch as tried, its
    // report has already run. mutex_ is not held during the file work or the report.
    if (durable && report_) report_(written);
    const std::map<std::string, Entry> known = store_->all();
    std::lock_guard<std::mutex> lock(mutex_);
    settleTried(entries, known);
}

void StoreWriter::settleTried(const Entries& entries, const std::map<std::string, Entry>& known) {
    std::set<std::string> keys;
    for (const auto& [key, entry] : entries) {
        // If two waiting batches set a key, its count goes from 2 to 1 after the first and memory_
        // keeps the second's value. At 0 the key is erased, which lets takeIn() below accept the
        // file's value.
        if (keys.insert(key).second && --pending_[key] == 0) pending_.erase(key);
    }
    queue_.pop_front();
    ++tried_;
    takeIn(known);
    done_.notify_all();
}

// These values belong to batches already counted as tried, so neither queue_ nor tried_ changes
// here.
void StoreWriter::retryUnsaved() {
    Entries written;
    if (store_->writeUnsaved(&written) && !written.empty() && report_) report_(written);
    const std::map<std::string, Entry> known = store_->all();
    std::lock_guard<std::mutex> lock(mutex_);
    takeIn(known);
}

void StoreWriter::run() {
    using Clock = std::chrono::steady_clock;
    open();
    Clock::time_point lastRefresh = Clock::now();
    Clock::time_point lastTry = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        const bool retryDue = store_->hasUnsaved() && now - lastTry >= kRetryInterval;
        const bool refreshDue =
            refreshesDone_ < refreshesAsked_ || (refreshWanted_ && now - lastRefresh >= kRefreshInterval);
        // The order of the branches is the priority: batches first, then retries, then refreshes.
        // Once a retry is due, a waiting batch takes the next branch and is written together with
        // the unsaved values.
        if (!queue_.empty() && store_->lockedOut() && !retryDue) {
            // Another process held the file past the lock's timeout: what arrives waits with what
            // failed for the next try, instead of each batch waiting out the timeout in turn.
            const Entries entries = queue_.front().entries;
            lock.unlock();
            // lastTry stays as it was, so held batches don't push the retry back: after a failure
            // at 0 ms, a batch at 200 ms is held and the retry is still due at 1000 ms.
            store_->hold(entries);
            const std::map<std::string, Entry> known = store_->all();
            lock.lock();
            settleTried(entries, known);
        } else if (!queue_.empty()) {
            const Entries entries = queue_.front().entries;
            lock.unlock();
            write(entries);
            lastTry = Clock::now();
            lock.lock();
        } else if (retryDue) {
            lock.unlock();
            retryUnsaved();
            lastTry = Clock::now();
            lock.lock();
        } else if (refreshDue) {
            // Noted before unlocking: a flush() that asks during the read gets a higher number and
            // so another refresh.
            const std::uint64_t asked = refreshesAsked_;
            lock.unlock();
            const std::map<std::string, Entry> known = store_->all();
            lastRefresh = Clock::now();
            lock.lock();
            takeIn(known);
            refreshWanted_ = false;
            refreshesDone_ = asked;
            done_.notify_all();
        } else {
            // Asleep until work arrives, or the next retry or look at the file is due.
            Clock::time_point until = Clock::time_point::max();
            if (store_->hasUnsaved()) until = lastTry + kRetryInterval;
            if (refreshWanted_ && lastRefresh + kRefreshInterval < until)
                until = lastRefresh + kRefreshInterval;
            // refreshWanted_ is left out because it stays set until the refresh is done; testing
            // it in the timed wait would end that wait at once and spin the loop.
            const auto woken = [this] {
                return stopping_ || !queue_.empty() || refreshesDone_ < refreshesAsked_;
            };
            if (until == Clock::time_point::max()) {
                // With no deadline, a read's request must end this wait so that the next pass can
                // set one: 100 ms after the last refresh, it sleeps 150 ms more.
                wake_.wait(lock, [&] { return woken() || refreshWanted_; });
            } else {
                wake_.wait_until(lock, until, woken);
            }
        }
    }
    done_.notify_all();
    lock.unlock();
    // Closed on the thread that used it, after mutex_ is released, so readers aren't held up by
    // the file work of closing.
    store_.reset();
}

}  // namespace engine
