// The queue of screens waiting for their files.
#include "engine/files/FileGroups.h"

#include <utility>

namespace engine {

FileGroups* FileGroups::getInstance() {
    static FileGroups instance;
    return &instance;
}

void FileGroups::setFetcher(Fetcher fetcher) {
    fetcher_ = std::move(fetcher);
    held_.clear();
    waits_.clear();
}

void FileGroups::whenAvailable(const std::string& group, std::function<void()> then) {
    const bool available = held_.count(group) == 0 && (!fetcher_ || fetcher_(group));
    if (available && waits_.empty()) {
        if (then) then();
        return;
    }
    waits_.push_back(Wait{group, std::move(then), available});
}

void FileGroups::hold(const std::string& group) { held_.insert(group); }

bool FileGroups::releaseArrived(const std::string& group) {
    if (held_.erase(group) == 0) return false;
    if (!fetcher_ || fetcher_(group)) arrived(group);
    return true;
}

bool FileGroups::releaseFailed(const std::string& group) {
    if (held_.count(group) == 0) return false;
    failed(group);
    return true;
}

void FileGroups::arrived(const std::string& group) {
    // A held group has not arrived, whatever the platform says.
    if (held_.count(group) != 0) return;
    for (Wait& wait : waits_) {
        if (wait.group == group) wait.ready = true;
    }
}

void FileGroups::failed(const std::string& group) {
    for (auto it = waits_.begin(); it != waits_.end();) {
        it = it->group == group && !it->ready ? waits_.erase(it) : it + 1;
    }
}

void FileGroups::runArrived() {
    while (!waits_.empty() && waits_.front().ready) {
        // Taken off the queue first: what it runs may ask for another group.
        std::function<void()> then = std::move(waits_.front().then);
        waits_.pop_front();
        if (then) then();
    }
}

}  // namespace engine
