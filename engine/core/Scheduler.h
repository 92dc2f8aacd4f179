// Timers of nodes: per frame, per interval and one-shot, keyed per node, run in the order scheduled.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // interval 0 fires every frame; repeat is the number of extra firings (Node::kRepeatForever for
    // ever). A pending timer with the same target and key is replaced, its elapsed time reset.
    void schedule(const Callback& callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    // One frame: every timer whose node is on the stage advances by dt; elapsed time is kept in double
    // precision so that a delay of k frames fires on frame k exactly.
    void update(float dt);

private:
    struct Timer {
        Callback callback;
        Node* target;
        std::string key;
        double interval;
        unsigned repeat;
        double delay;
        double elapsed;
        unsigned timesFired;
        bool delayPassed;
        bool removed;
    };
    // Fires the timer as often as its elapsed time allows; returns whether it is used up.
    static bool fire(Timer& timer, float dt);
    Timer* findPending(const std::string& key, const Node* target);
    // Drops the removed timers, unless update() is walking the list.
    void purgeRemoved();

    std::vector<Timer> timers_;
    // Timers scheduled during update(); they join timers_ after it, so they start with the next frame.
    std::vector<Timer> added_;
    bool updating_ = false;
};

}  // namespace engine
