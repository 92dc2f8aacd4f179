// Groups of asset files that a platform may fetch only when a screen first needs them (the browser);
// everywhere else every group is there from the start, and a wait for one runs at once.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

namespace engine {

class FileGroups {
public:
    static FileGroups* getInstance();

    // Whether the group's files can be read now; when not, the fetcher starts fetching them (once per
    // group until it reports back) and later calls arrived() or failed().
    using Fetcher = std::function<bool(const std::string& group)>;
    // None (the default): every group is always available. Drops the waits and the groups held.
    void setFetcher(Fetcher fetcher);

    // Runs then at once when nothing is waiting and the group is available. Otherwise then waits, in
    // the order asked, until its group has arrived and every wait before it has run; it runs at the start
    // of a frame (runArrived), before the timers.
    void whenAvailable(const std::string& group, std::function<void()> then);
    // The platform's answers. A group that failed drops the waits for it, so the screen that asked stays.
    void arrived(const std::string& group);
    void failed(const std::string& group);

    // Holds a group back as if it were still on its way, whatever the fetcher says, until released: how
    // a run where every group is there from the start waits as the browser does.
    void hold(const std::string& group);
    // Lets a held group arrive (then as the fetcher has it: a fetch it starts now reports back later) or
    // fail (it stays held: a later wait for it waits again). False when the group was not held.
    bool releaseArrived(const std::string& group);
    bool releaseFailed(const std::string& group);

    // Whether a fetcher is set or a group held: some groups may then not be there yet.
    bool fetchesLate() const { return static_cast<bool>(fetcher_) || !held_.empty(); }
    // True while a wait has not run: the running scene takes no input meanwhile, as during a transition.
    bool isWaiting() const { return !waits_.empty(); }
    // Runs the waits whose groups have arrived, front first.
    void runArrived();

private:
    FileGroups() = default;

    struct Wait {
        std::string group;
        std::function<void()> then;
        bool ready = false;
    };
    Fetcher fetcher_;
    std::set<std::string> held_;
    std::deque<Wait> waits_;
};

}  // namespace engine
