// Timers of nodes.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

// Runs the timers of nodes once per frame: schedule() replaces a pending timer of the same key and
// target, and update() adds dt to the timers of running nodes and lets fire() call back. While
// update() walks timers_, updating_ sends new timers to added_ and turns removal into a mark, so
// callbacks can schedule and unschedule without moving elements under the loop. Targets are plain
// pointers that are not retained, so a node's timers must be unscheduled before it is destroyed.
Scheduler::Timer* Scheduler::findPending(const std::string& key, const Node* target) {
    for (std::vector<Timer>* list : {&timers_, &added_}) {
        for (Timer& timer : *list) {
            if (!timer.removed && timer.target == target && timer.key == key) return &timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (target == nullptr || !callback) return;
    // The replacement goes to the end of the order, like any newly scheduled timer.
    unschedule(key, target);
    // Without a delay, delayPassed starts out true and fire() goes straight to the interval.
    Timer timer{callback,      target,
                key,           std::max(0.0, static_cast<double>(interval)),
                repeat,        std::max(0.0, static_cast<double>(delay)),
                0.0,           0,
                delay <= 0.0f, false};
    (updating_ ? added_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    Timer* timer = findPending(key, target);
    if (timer == nullptr) return;
    timer->removed = true;
    purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    bool any = false;
    for (std::vector<Timer>* list : {&timers_, &added_}) {
        for (Timer& timer : *list) {
            if (timer.target == target && !timer.removed) {
                timer.removed = true;
                any = true;
            }
        }
    }
    if (any) purgeRemoved();
}

void Scheduler::purgeRemoved() {
    if (updating_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return const_cast<Scheduler*>(this)->findPending(key, target) != nullptr;
}

bool Scheduler::fire(Timer& timer, float dt) {
    const bool forever = timer.repeat == Node::kRepeatForever;
    if (!timer.delayPassed) {
        if (timer.elapsed < timer.delay) return false;
        timer.delayPassed = true;
        // The rest counts towards the first interval: delay 1.0 with 1.25 elapsed fires once now
        // and carries 0.25 over.
        timer.elapsed -= timer.delay;
        ++timer.timesFired;
        timer.callback(static_cast<float>(timer.delay));
        // The first firing is not a repeat: with repeat 2 the timer is used up when timesFired
        // reaches 3.
        return !forever && timer.timesFired > timer.repeat;
    }
    if (timer.interval <= 0.0) {
        ++timer.timesFired;
        timer.elapsed = 0.0;
        timer.callback(dt);
        return !forever && timer.timesFired > timer.repeat;
    }
    // The excess is kept, so the timer fires every interval on average whatever the frame length.
    while (timer.elapsed >= timer.interval) {
        // With interval 0.5 and 1.25 elapsed, the loop fires twice and keeps 0.25.
        timer.elapsed -= timer.interval;
        ++timer.timesFired;
        timer.callback(static_cast<float>(timer.interval));
        if (!forever && timer.timesFired > timer.repeat) return true;
        // The callback may have unscheduled the timer or destroyed or removed its node.
        if (timer.removed || !timer.target->isRunning()) break;
    }
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // timers_ does not grow during the loop (new timers wait in added_), so the reference holds.
        Timer& timer = timers_[i];
        if (timer.removed || !timer.target->isRunning()) continue;
        timer.elapsed += dt;
        // Marked only after the callback, so inside its last firing the timer still counts as
        // scheduled.
        if (fire(timer, dt)) timer.removed = true;
    }
    // Cleared before the purge, which does nothing while the flag is set.
    updating_ = false;
    purgeRemoved();
    // A timer both scheduled and unscheduled during this update is dropped here without ever
    // firing.
    for (Timer& timer : added_) {
        if (!timer.removed) timers_.push_back(std::move(timer));
    }
    added_.clear();
}

}  // namespace engine
